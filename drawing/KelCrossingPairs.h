#pragma once
// Pairing crossing points into inside intervals, shared by the crossings of
// a line with a face and with a solid: the unpaired point nearest the line's
// start for the role wins; of equal distances the later one in the list.

#include <cstdint>

template <class Point, class Points>
Point* NearestUnpairedCrossing(const Points& points, std::uint8_t role, const Point* except) {
  Point* nearest = nullptr;
  double nearestDistance = 0;
  for (int i = 0; i < points.Count(); ++i) {
    Point* point = points.Point(i);
    if (point == except || point->Role() != 0) continue;
    const double d = point->DistanceFor(role);
    if (!nearest || d <= nearestDistance) {
      nearest = point;
      nearestDistance = d;
    }
  }
  return nearest;
}
