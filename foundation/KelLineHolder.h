#pragma once
// Holders of a segment value, so that a segment can be handed around,
// replaced or made to follow another holder.

#include "foundation/KelLine.h"

#include <memory>

class TqmLine {
 public:
  TqmLine() = default;
  TqmLine(const TqmLine&) = delete;
  TqmLine& operator=(const TqmLine&) = delete;
  virtual ~TqmLine() = default;

  virtual TqmLineRec GetValue() const = 0;
  // A new holder of a copy of Value; holders with their own class return it.
  virtual std::unique_ptr<TqmLine> CreateHolder(const TqmLineRec& value) const;
  // From the origin along +X with length 1.
  virtual TqmLineRec DefaultValue() const;
  virtual TqmLineRec ValueFromCoordinates(double x1, double y1, double z1, double x2, double y2, double z2) const;
  virtual TqmLineRec ValueFromPoints(const TqmPointRec& start, const TqmPointRec& end) const;
  virtual TqmLineRec ValueFrom2DPoints(const Tqm2DPointRec& start, const Tqm2DPointRec& end) const;
  virtual TqmLineRec ValueFromVector(const TqmPointRec& start, const TqmVectorRec& span) const;
  virtual TqmLineRec ValueFromDirection(const TqmPointRec& start, const TqmVectorRec& direction,
                                        double length) const;
  virtual TqmLineRec CopyValue(const TqmLineRec& value) const;
};

// Holds its own value and, optionally, a source holder it follows. The
// linked source is owned: it is freed with this holder. Unlinking or
// replacing it hands it back to the caller.
class TqmContainedLine : public TqmLine {
 public:
  // Own value: the default segment.
  TqmContainedLine();
  explicit TqmContainedLine(const TqmLineRec& value);

  // The source's value while one is linked, else the own value.
  TqmLineRec GetValue() const override;
  void SetValue(const TqmLineRec& value);
  // Links Source (none unlinks) and returns the source linked before.
  std::unique_ptr<TqmLine> SetSource(std::unique_ptr<TqmLine> source);

 private:
  TqmLineRec value_;
  std::unique_ptr<TqmLine> source_;
};
