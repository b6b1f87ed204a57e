#include "dxf/KelCTLPairFacts.h"

#include "foundation/KelLineConnector.h"
#include "foundation/KelMath.h"

#include <algorithm>

TklCTLPairFacts TklCTLPairFacts::Of(const TqmLineRec& mine, const TqmLineRec& theirs, bool askClear) {
  TklCTLPairFacts facts;
  if (askClear && mine.PassesClearOf(theirs, FineTolerance)) {
    facts.Clear = true;
    return facts;
  }
  // The ends' places as the end nodes give them.
  const TqmPointRec a[2] = {mine.EndpointAt(false), mine.EndpointAt(true)};
  const TqmPointRec b[2] = {theirs.EndpointAt(false), theirs.EndpointAt(true)};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      if (a[i].SameAs(b[j])) facts.EndsMeet |= static_cast<std::uint8_t>(1u << (2 * i + j));
    }
  }
  if (facts.EndsMeet) return facts;
  facts.FindOnLine(mine, theirs);
  if (facts.MineOnTheirs || facts.TheirsOnMine) return facts;
  facts.FindCrossing(mine, theirs, askClear);
  return facts;
}

void TklCTLPairFacts::FindOnLine(const TqmLineRec& mine, const TqmLineRec& theirs) {
  OnLineKnown = true;
  const TqmPointRec a[2] = {mine.EndpointAt(false), mine.EndpointAt(true)};
  const TqmPointRec b[2] = {theirs.EndpointAt(false), theirs.EndpointAt(true)};
  // An end out of reach of the other line's box does not lie on it.
  const TklCTLSegmentGrid::Box mineReach = ReachOf(a);
  const TklCTLSegmentGrid::Box theirReach = ReachOf(b);
  for (int i = 0; i < 2; ++i) {
    if (Reaches(theirReach, a[i]) && theirs.NearestPointOnSegment(a[i]).SameAs(a[i])) {
      MineOnTheirs |= static_cast<std::uint8_t>(1u << i);
    }
  }
  for (int j = 0; j < 2; ++j) {
    if (Reaches(mineReach, b[j]) && mine.NearestPointOnSegment(b[j]).SameAs(b[j])) {
      TheirsOnMine |= static_cast<std::uint8_t>(1u << j);
    }
  }
}

void TklCTLPairFacts::FindCrossing(const TqmLineRec& mine, const TqmLineRec& theirs, bool knownNotClear) {
  CrossingKnown = true;
  Crosses = CrossingOf(mine, theirs, knownNotClear, Crossing);
}

bool TklCTLPairFacts::CrossingOf(const TqmLineRec& a, const TqmLineRec& b, bool knownNotClear,
                                 TklCTLCrossing& crossing) {
  // A line of length 0 has no direction to cross with; its ends have been
  // related already.
  if (a.Direction.IsZero() || b.Direction.IsZero()) return false;
  // Most pairs pass well apart: that is told without the connector's frame.
  if (!knownNotClear && a.PassesClearOf(b, FineTolerance)) return false;
  double length = 0;
  TqmConnectorStartAndLength(a, b, crossing.Place, length);
  if (!SameFloat(length, 0)) return false;
  double mine = 0, theirs = 0;
  if (!TqmSegmentContains(a, crossing.Place, mine) || !TqmSegmentContains(b, crossing.Place, theirs)) return false;
  crossing.Mine = SameFloat(a.Length, 0) ? 0 : mine / a.Length;
  crossing.Theirs = SameFloat(b.Length, 0) ? 0 : theirs / b.Length;
  return true;
}

TklCTLSegmentGrid::Box TklCTLPairFacts::ReachOf(const TqmPointRec (&ends)[2]) {
  // A point within the tolerance of the segment lies within it of the
  // segment's box; the nearest point found on the segment may stray from
  // the box by the rounding of its coordinates. The reach is that of the
  // graph's contacts, ten times the tolerance, and more than any rounding.
  const TklCTLSegmentGrid::Box box{
      TqmPointRec{}.Make(std::min(ends[0].X, ends[1].X), std::min(ends[0].Y, ends[1].Y),
                         std::min(ends[0].Z, ends[1].Z)),
      TqmPointRec{}.Make(std::max(ends[0].X, ends[1].X), std::max(ends[0].Y, ends[1].Y),
                         std::max(ends[0].Z, ends[1].Z))};
  return TklCTLSegmentGrid::Reached(box, 10 * FineTolerance);
}

bool TklCTLPairFacts::Reaches(const TklCTLSegmentGrid::Box& reach, const TqmPointRec& point) {
  // A coordinate that is not a number is never told out of reach.
  return !(point.X < reach.Low.X || point.X > reach.High.X || point.Y < reach.Low.Y || point.Y > reach.High.Y ||
           point.Z < reach.Low.Z || point.Z > reach.High.Z);
}
