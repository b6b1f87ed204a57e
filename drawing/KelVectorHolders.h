#pragma once
// Holders of a vector or a point, so that a property or a command can bind
// to a value without knowing where it lives. As with the other value holders,
// Clone gives an independent holder answering the same value, so that a
// copied source still has exactly one owner.

#include "foundation/KelGeometry.h"
#include "foundation/KelPrimitive.h"

#include <memory>

class TqmVector : public TqmPrimitive {
 public:
  virtual TqmVectorRec GetValue() const = 0;
  virtual std::unique_ptr<TqmVector> Clone() const = 0;

  static TqmVectorRec VectorFromPoint(const TqmPointRec& p);
  static TqmVectorRec ZeroVector();
  static TqmVectorRec MakeVector(double x, double y, double z);
  static TqmVectorRec CopyVector(const TqmVectorRec& v);
  static TqmVectorRec VectorFromXYZTriple(const TqmXYZArray& xyz);
  static TqmVectorRec VectorFromXYZ(double x, double y, double z);
  static TqmVectorRec VectorFrom2D(double x, double y);
  static TqmVectorRec VectorBetweenAxes(const TqmXYZArray& from, const TqmXYZArray& to);
  static TqmVectorRec VectorBetween(const TqmPointRec& from, const TqmPointRec& to);
  static TqmVectorRec XYUnitVectorAtAngle(double angle);
  static TqmVectorRec YZUnitVectorAtAngle(double angle);
};

class TqmPoint : public TqmPrimitive {
 public:
  virtual TqmPointRec GetValue() const = 0;
  virtual std::unique_ptr<TqmPoint> Clone() const = 0;

  static TqmPointRec PointFromVector(const TqmVectorRec& v);
  static TqmPointRec ZeroPoint();
  static TqmPointRec MakePoint(double x, double y, double z);
  static TqmPointRec CopyPoint(const TqmPointRec& p);
  static TqmPointRec PointFromXYZTriple(const TqmXYZArray& xyz);
  static TqmPointRec PointFromXYZ(double x, double y, double z);
  static TqmPointRec PointFrom2D(double x, double y);
  static TqmXYZArray ZeroTriple();
  static TqmXYZArray TripleFromXYZ(double x, double y, double z);
  static TqmXYZArray CopyTriple(const TqmXYZArray& xyz);
  static TqmXYZArray PointToTriple(const TqmPointRec& p);
};

// Holds its own vector and optionally follows a source holder, which it owns.
class TqmContainedVector : public TqmVector {
 public:
  explicit TqmContainedVector(const TqmVectorRec& value);

  TqmVectorRec GetValue() const override;
  void SetValue(const TqmVectorRec& value);
  // Follows the given holder (or none) from now on and owns it. The holder
  // followed before is handed back to the caller, not freed.
  std::unique_ptr<TqmVector> SetSource(std::unique_ptr<TqmVector> source);
  const TqmVector* Source() const { return source_.get(); }
  std::unique_ptr<TqmVector> Clone() const override;

 private:
  TqmVectorRec value_;
  std::unique_ptr<TqmVector> source_;
};

// Holds its own point and optionally follows a source holder, which it owns.
class TqmContainedPoint : public TqmPoint {
 public:
  TqmContainedPoint();
  explicit TqmContainedPoint(const TqmPointRec& value);

  TqmPointRec GetValue() const override;
  void SetValue(const TqmPointRec& value);
  // Follows the given holder (or none) from now on and owns it. The holder
  // followed before is handed back to the caller, not freed.
  std::unique_ptr<TqmPoint> SetSource(std::unique_ptr<TqmPoint> source);
  const TqmPoint* Source() const { return source_.get(); }
  std::unique_ptr<TqmPoint> Clone() const override;
  // Copies the other contained point's own value and gives this holder its
  // own copy of the other's source, never a share of it, so every source has
  // exactly one owner and is freed once. Anything else is ignored.
  void Assign(const TqmPrimitive& other) override;

 private:
  TqmPointRec value_;
  std::unique_ptr<TqmPoint> source_;
};
