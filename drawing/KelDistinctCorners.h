#pragma once
// What a cutter can follow: points closer than 1e-9 of the drawing's unit
// are one, since a segment between them has no length, and readers flag it.
// The writers of outlines (DXF, X-Y) keep only the distinct corners of a
// closed outline, the same way.

#include "foundation/KelVector.h"

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// Points closer than this (in the drawing's unit) are one.
inline constexpr double kDistinctCornerDistance = 1e-9;

bool SameCorner(const TqmPointRec& a, const TqmPointRec& b);

// Leaves the corners of a closed outline without a corner that repeats the
// one before it, the last not repeating the first; same tells when two
// repeat. The first of a repeating run is kept.
template <class Corner, class Same>
void KeepDistinctCorners(std::vector<Corner>& corners, Same same) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (kept == 0 || !same(corners[kept - 1], corners[i])) {
      if (kept != i) corners[kept] = std::move(corners[i]);
      ++kept;
    }
  }
  while (kept >= 2 && same(corners[kept - 1], corners[0])) --kept;
  corners.erase(std::next(corners.begin(), static_cast<std::ptrdiff_t>(kept)), corners.end());
}

inline void KeepDistinctCorners(std::vector<TqmPointRec>& corners) { KeepDistinctCorners(corners, SameCorner); }
