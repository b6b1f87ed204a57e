#include "drawing/KelHLRCrossings.h"

#include "drawing/KelFilletPolygon.h"
#include "foundation/KelFrameInverse.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int kBackwardSide = 1;
constexpr int kForwardSide = 2;

}  // namespace

TklHLRFaceCrossings::TklHLRFaceCrossings(const TklFilletPolygon& face, const TqmMatrixRec& planeFrame) {
  Read(face, planeFrame);
}

void TklHLRFaceCrossings::Read(const TklFilletPolygon& face, const TqmMatrixRec& planeFrame) {
  frame_ = planeFrame;
  // Read through transforms alone.
  toLocal_ = FrameInverseForTransforms(planeFrame);
  vertices_.clear();
  edges_.clear();
  incoming_.clear();
  outgoing_.clear();
  angleMade_.clear();
  const int n = face.VertexCount();
  if (n < 3) return;
  // The face's vertices taken into its plane frame as a transformed clone
  // has them, and its edges and their directions as the clone gives them.
  for (int i = 0; i < n; ++i) vertices_.push_back(toLocal_.TransformPoint(face.VertexPoint(i)));
  auto at = [&](int i) { return vertices_[static_cast<std::size_t>(i % n)]; };
  for (int i = 0; i < n; ++i) edges_.push_back(TqmLineRec().MakeFromPoints(at(i), at(i + 1)));
  // The corner angles are made when a walk first asks for them: most lines
  // cross a face inside its edges.
  incoming_.resize(static_cast<std::size_t>(n));
  outgoing_.resize(static_cast<std::size_t>(n));
  angleMade_.assign(static_cast<std::size_t>(n), 0);
  // A side per vertex for every walk over the face; a walk finds a place
  // for each edge it crosses inside and at most two for each run of
  // vertices on the line, which starts at a vertex of its own.
  sides_.resize(static_cast<std::size_t>(n));
  places_.resize(2 * static_cast<std::size_t>(n));
}

void TklHLRFaceCrossings::MakeCornerAngles(int index) const {
  const auto n = edges_.size();
  const auto k = static_cast<std::size_t>(index);
  // An edge's direction is that of its vertices' difference, normalized.
  const double d = edges_[(k + n - 1) % n].Direction.Negated().AngleXY();
  incoming_[k] = d;
  outgoing_[k] = NormalizeAngleNear(d + std::numbers::pi, edges_[k].Direction.AngleXY());
  angleMade_[k] = 1;
}

TklHLRFaceCrossings::Place TklHLRFaceCrossings::MakePlace(const TqmLineRec& line, const TqmPointRec& localPoint,
                                                          int index) const {
  Place place;
  place.Position = frame_.TransformPoint(localPoint);
  place.Distance = line.DistanceAlong(place.Position);
  place.Index = index;
  return place;
}

bool TklHLRFaceCrossings::LeavesAtVertex(int index, double sideAngle) const {
  const double pi = std::numbers::pi;
  if (!angleMade_[static_cast<std::size_t>(index)]) MakeCornerAngles(index);
  const double d = incoming_[static_cast<std::size_t>(index)];
  const double c = outgoing_[static_cast<std::size_t>(index)];
  const double g = NormalizeAngleNear(d + pi, sideAngle);
  return FloatGreater(g, d) && FloatLess(g, c);
}

int TklHLRFaceCrossings::NearestUnpaired(int except) const {
  int nearest = -1;
  for (int i = 0; i < static_cast<int>(placeCount_); ++i) {
    const Place& p = places_[static_cast<std::size_t>(i)];
    if (i == except || p.Paired) continue;
    if (nearest < 0 || p.Distance <= places_[static_cast<std::size_t>(nearest)].Distance) nearest = i;
  }
  return nearest;
}

bool TklHLRFaceCrossings::OutsidePlace(const TqmLineRec& local, double distance, double margin, int index,
                                       Place& place) {
  if (distance < -margin) {
    place.Distance = -HUGE_VAL;
  } else if (distance > local.Length + margin) {
    place.Distance = HUGE_VAL;
  } else {
    return false;
  }
  place.Index = index;
  return true;
}

void TklHLRFaceCrossings::Intervals(const TqmLineRec& line, std::vector<TklHLRInterval>& intervals) const {
  Walk(line, intervals, false);
}

void TklHLRFaceCrossings::SegmentIntervals(const TqmLineRec& line, std::vector<TklHLRInterval>& intervals) const {
  Walk(line, intervals, true);
}

// In a segment's walk, a place's distance is first computed directly in the
// plane frame (along Local, whose length is the line's); the frame's
// transforms and DistanceAlong round by some units in the last places of
// the coordinates, far inside the margins taken.
// Every line behind a face walks it: the steps on lines, points and
// transforms inline.
[[gnu::flatten]] void TklHLRFaceCrossings::Walk(const TqmLineRec& line, std::vector<TklHLRInterval>& intervals,
                                                bool segment) const {
  intervals.clear();
  placeCount_ = 0;
  const int n = static_cast<int>(vertices_.size());
  if (n < 3) return;
  // Room for every place a walk finds, made when the face was read.
  auto addPlace = [this](const Place& place) { places_[placeCount_++] = place; };
  const TqmLineRec local = line.Transformed(toLocal_);
  const TklLineSides sides(local);
  int first = -1;
  for (int i = 0; i < n; ++i) {
    sides_[static_cast<std::size_t>(i)] = sides.Side(vertices_[static_cast<std::size_t>(i)]);
    if (first < 0 && sides_[static_cast<std::size_t>(i)] != 0) first = i;
  }
  // The whole outline on the line: no crossings.
  if (first < 0) return;
  // The walk reads indices below 2n: wrapped by a subtraction, not a
  // division, several times a walk.
  auto wrap = [n](int i) { return i >= n ? i - n : i; };
  auto sideAt = [&](int i) { return sides_[static_cast<std::size_t>(wrap(i))]; };
  auto vertex = [&](int i) { return vertices_[static_cast<std::size_t>(wrap(i))]; };
  const TqmVectorRec along = local.UnitDirection();
  const double unit = std::sqrt(along.X * along.X + along.Y * along.Y + along.Z * along.Z);
  const TqmPointRec& start = local.Point;
  // The angles of the line's direction and of its reverse, for the runs
  // that end at vertices: made once a walk, when first asked for.
  double sideAngles[3] = {0, 0, 0};
  bool sideAngleMade[3] = {false, false, false};
  auto sideAngle = [&](int side) {
    if (!sideAngleMade[side]) {
      sideAngles[side] = (side == kForwardSide ? along : along.Negated()).AngleXY();
      sideAngleMade[side] = true;
    }
    return sideAngles[side];
  };
  auto vertexPlace = [&](int index) {
    const TqmPointRec& v = vertices_[static_cast<std::size_t>(index)];
    if (segment && start.W == 1 && v.W == 1 && unit >= 0.5 && unit <= 2) {
      const double distance =
          ((v.X - start.X) * along.X + (v.Y - start.Y) * along.Y + (v.Z - start.Z) * along.Z) / unit;
      const double size = std::abs(start.X) + std::abs(start.Y) + std::abs(start.Z) + std::abs(v.X) + std::abs(v.Y) +
                          std::abs(v.Z) + std::abs(local.Length) + 1;
      Place place;
      if (std::isfinite(distance) && OutsidePlace(local, distance, 1e-7 * size + 1e-8, index, place)) return place;
    }
    return MakePlace(line, v, index);
  };
  auto crossingPlace = [&](int index) {
    double distance = 0;
    double margin = 0;
    Place place;
    if (segment &&
        DistanceToNearestWithin(local, vertices_[static_cast<std::size_t>(index)],
                                vertices_[static_cast<std::size_t>(wrap(index + 1))], distance, margin) &&
        OutsidePlace(local, distance, margin, index, place)) {
      return place;
    }
    return MakePlace(line, connector_.StartTo(local, edges_[static_cast<std::size_t>(index)]), index);
  };
  // The places bounding inside intervals, in the order of the walk: each
  // crossing inside an edge and each single vertex on the line; of a run
  // along the line, its ends where the line comes from or goes outside.
  int side = sideAt(first);
  int i = first + 1;
  while (i <= first + n) {
    const int d = sideAt(i);
    if (d == side) {
      ++i;
    } else if (d == 0) {
      int nextSide = 0;
      int last = i;
      for (int k = i + 1; k <= first + n; ++k) {
        if (sideAt(k) != 0) {
          nextSide = sideAt(k);
          break;
        }
        last = k;
      }
      if (nextSide != side && last == i) {
        addPlace(vertexPlace(wrap(i)));
      } else {
        // A vertex the line only touches is both ends of its run: its place
        // is made once.
        Place a = MakePlace(line, vertex(i), wrap(i));
        Place b = last == i ? a : MakePlace(line, vertex(last), wrap(last));
        if (b.Distance < a.Distance) std::swap(a, b);
        if (LeavesAtVertex(a.Index, sideAngle(kBackwardSide))) addPlace(a);
        if (LeavesAtVertex(b.Index, sideAngle(kForwardSide))) addPlace(b);
      }
      side = nextSide;
      i = last + 1;
    } else {
      side = d;
      addPlace(crossingPlace(wrap(i - 1)));
      ++i;
    }
  }
  // FractionAlong, from the distances already found.
  const bool empty = SameFloat(line.Length, 0);
  auto pair = [&](const Place& s, const Place& e) {
    intervals.push_back({empty ? 0 : s.Distance / line.Length, empty ? 0 : e.Distance / line.Length});
  };
  // Two places, as a convex outline gives: the nearest starts, of equal
  // distances the later, as the search below picks them.
  if (placeCount_ == 2) {
    const bool laterFirst = places_[1].Distance <= places_[0].Distance;
    pair(places_[laterFirst ? 1 : 0], places_[laterFirst ? 0 : 1]);
    return;
  }
  for (;;) {
    const int start = NearestUnpaired(-1);
    if (start < 0) break;
    const int end = NearestUnpaired(start);
    if (end < 0) break;
    Place& s = places_[static_cast<std::size_t>(start)];
    Place& e = places_[static_cast<std::size_t>(end)];
    s.Paired = true;
    e.Paired = true;
    pair(s, e);
  }
}
