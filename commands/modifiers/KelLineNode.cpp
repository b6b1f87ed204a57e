/*
 * Turns a node's stored distance or ratio into a place on the line passed in. Subclasses supply
 * DistanceFromStart, and the base class builds the node's point and both position tests on it, so
 * a new kind of node needs only the two distance methods.
 */
#include "commands/modifiers/KelLineNode.h"

#include "foundation/KelMath.h"

TqmPointRec TklLineNode::NodePoint(const TqmLineRec& line) const {
  return line.StartPoint().Plus(line.UnitDirection().Scaled(DistanceFromStart(line)));
}

bool TklLineNode::IsAtPoint(const TqmLineRec& line, const TqmPointRec& point) const {
  return SameFloat(NodePoint(line).DistanceTo(point), 0.0);
}

bool TklLineNode::LiesBeyond(const TqmLineRec& line, const TqmPointRec& point) const {
  const TqmPointRec start = line.StartPoint();
  // Strictly greater: a point at the node's own distance does not have the node beyond it.
  return start.DistanceTo(NodePoint(line)) > start.DistanceTo(point);
}

std::unique_ptr<TklDistanceLineNode> TklDistanceLineNode::CreateFromStart(double distance) {
  return std::make_unique<TklDistanceLineNode>(distance, true);
}

std::unique_ptr<TklDistanceLineNode> TklDistanceLineNode::CreateFromEnd(double distance) {
  return std::make_unique<TklDistanceLineNode>(distance, false);
}

double TklDistanceLineNode::DistanceFromStart(const TqmLineRec& line) const {
  // On a line of length 100, 30 from the end gives 70 from the start. Nothing is clamped: 120 from
  // the end gives -20, a place before the start.
  return fromStart_ ? distance_ : line.Length - distance_;
}

double TklDistanceLineNode::DistanceFromEnd(const TqmLineRec& line) const {
  return fromStart_ ? line.Length - distance_ : distance_;
}

std::unique_ptr<TklRatioLineNode> TklRatioLineNode::CreateFromStart(double ratio) {
  return std::make_unique<TklRatioLineNode>(ratio, true);
}

std::unique_ptr<TklRatioLineNode> TklRatioLineNode::CreateFromEnd(double ratio) {
  return std::make_unique<TklRatioLineNode>(ratio, false);
}

double TklRatioLineNode::DistanceFromStart(const TqmLineRec& line) const {
  // On a line of length 200, a ratio of 0.25 from the end gives 200 - 50 = 150.
  return fromStart_ ? line.Length * ratio_ : line.Length - line.Length * ratio_;
}

double TklRatioLineNode::DistanceFromEnd(const TqmLineRec& line) const {
  return fromStart_ ? line.Length - line.Length * ratio_ : line.Length * ratio_;
}
