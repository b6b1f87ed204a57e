#pragma once
// A place on a line, told by its distance from either end. A node is
// defined against whatever line it is asked about, so the same node follows
// a line whose length changes.

#include "foundation/KelLine.h"
#include "foundation/KelObject.h"

#include <memory>

class TklLineNode : public TklEventObject {
 public:
  // The line's start plus its unit direction times DistanceFromStart.
  virtual TqmPointRec NodePoint(const TqmLineRec& line) const;
  virtual double DistanceFromStart(const TqmLineRec& line) const = 0;
  virtual double DistanceFromEnd(const TqmLineRec& line) const = 0;
  // The node's point and the point coincide (1e-9).
  virtual bool IsAtPoint(const TqmLineRec& line, const TqmPointRec& point) const;
  // The node's point is farther from the line's start than the point.
  virtual bool LiesBeyond(const TqmLineRec& line, const TqmPointRec& point) const;
};

// A distance in model units, from the start or from the end.
class TklDistanceLineNode : public TklLineNode {
 public:
  TklDistanceLineNode(double distance, bool fromStart) : distance_(distance), fromStart_(fromStart) {}
  static std::unique_ptr<TklDistanceLineNode> CreateFromStart(double distance);
  static std::unique_ptr<TklDistanceLineNode> CreateFromEnd(double distance);

  double DistanceFromStart(const TqmLineRec& line) const override;
  double DistanceFromEnd(const TqmLineRec& line) const override;

 private:
  double distance_;
  bool fromStart_;
};

// A fraction of the line's length, from the start or from the end.
class TklRatioLineNode : public TklLineNode {
 public:
  TklRatioLineNode(double ratio, bool fromStart) : ratio_(ratio), fromStart_(fromStart) {}
  static std::unique_ptr<TklRatioLineNode> CreateFromStart(double ratio);
  static std::unique_ptr<TklRatioLineNode> CreateFromEnd(double ratio);

  double DistanceFromStart(const TqmLineRec& line) const override;
  double DistanceFromEnd(const TqmLineRec& line) const override;

 private:
  double ratio_;
  bool fromStart_;
};
