#pragma once
// What relating two lines of the centre-line graph learns from their two
// segments alone: whether they pass clear of each other, which ends meet,
// which end lies on the other line, and where they cross. None of it
// depends on the graph, so a large drawing's build finds it for all its
// pairs side by side before it relates them one after another; relating
// then only joins what the facts say meets, in the order it always has.
//
// The tests are taken in the order relating needs them and stop where
// relating would: ends that meet connect the lines, so their ends on lines
// and their crossing are not looked for; an end on a line likewise ends
// the search before the crossing.

#include "dxf/KelCTLSegmentGrid.h"
#include "foundation/KelLine.h"

#include <cstdint>

// Where two lines cross, and the fraction of each line there.
struct TklCTLCrossing {
  TqmPointRec Place;
  double Mine = 0, Theirs = 0;
};

struct TklCTLPairFacts {
  // The lines pass so far apart that nothing of them meets: nothing else
  // was looked for.
  bool Clear = false;
  // Bit 2i + j: my end i (0 the start, 1 the end) at their end j.
  std::uint8_t EndsMeet = 0;
  // Whether the ends on the other line were looked for, and bit i of each:
  // my end i on their segment, their end j on mine.
  bool OnLineKnown = false;
  std::uint8_t MineOnTheirs = 0;
  std::uint8_t TheirsOnMine = 0;
  // Whether the crossing was looked for, and whether they cross there.
  bool CrossingKnown = false;
  bool Crosses = false;
  TklCTLCrossing Crossing;

  // The facts of the pair, mine the first; `askClear` asks first whether
  // the lines pass clear, and leaves the rest unasked when they do.
  static TklCTLPairFacts Of(const TqmLineRec& mine, const TqmLineRec& theirs, bool askClear);
  // The ends on lines and the crossing, where Of stopped before them.
  void FindOnLine(const TqmLineRec& mine, const TqmLineRec& theirs);
  // `knownNotClear` where the lines were asked already.
  void FindCrossing(const TqmLineRec& mine, const TqmLineRec& theirs, bool knownNotClear);

  // Whether the segments cross, the crossing computed in the frame of the
  // first: what the first line's Intersect finds. `knownNotClear` skips
  // asking whether they pass clear.
  static bool CrossingOf(const TqmLineRec& mine, const TqmLineRec& theirs, bool knownNotClear,
                         TklCTLCrossing& crossing);

  // How far from the segment between the ends a point can be found on it:
  // a point out of this reach of its box is not on it.
  static TklCTLSegmentGrid::Box ReachOf(const TqmPointRec (&ends)[2]);
  static bool Reaches(const TklCTLSegmentGrid::Box& reach, const TqmPointRec& point);
};
