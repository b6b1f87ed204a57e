/*
 * Finds where a line meets a face polygon's outline and turns those places into inside intervals
 * along the line. Sides and angles are tested on a copy of the polygon and line in the plane
 * frame, while stored positions and distances use the original coordinates. FindCrossings walks
 * the vertices by their side of the line and fills points_; MakePairs then takes unpaired points
 * two at a time from the list that EffectivePoints rebuilds. A point's role is the shared mark:
 * the pair's constructor sets it, and it keeps the point out of later searches. Reports and
 * LeavesPolygon read the result, so they need Compute first.
 */
#include "drawing/KelPLCrossings.h"

#include "drawing/KelCrossingPairs.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Crossings are made on hidden-line threads too; the numbers only label them.
std::atomic<std::int32_t> crossingSerials{0};

}  // namespace

// ---- TklPLCrossingBase

TklPLCrossingBase::TklPLCrossingBase() : serial_(crossingSerials.fetch_add(1) + 1) {}

std::string TklPLCrossingBase::ReportText() const {
  return TklVertexPolygon::CaptureText([this](TklStream& stream) { WriteReport(stream); });
}

// ---- TklPLCrossingPoint

TklPLCrossingPoint::TklPLCrossingPoint(TklPLCrossings* crossings) : crossings_(crossings) {}

TklPLCrossingPoint::~TklPLCrossingPoint() = default;

const TklFacePolygon* TklPLCrossingPoint::Polygon() const { return crossings_->Polygon(); }

TklSurfaceModel* TklPLCrossingPoint::PolygonModel() const { return Polygon()->SurfaceModel(); }

TklFacePolygon* TklPLCrossingPoint::NeighbourAtIndex() const { return Polygon()->Neighbour(VertexIndex()); }

TklFacePolygon* TklPLCrossingPoint::NeighbourBefore() const { return Polygon()->Neighbour(VertexIndex() - 1); }

TklFacePolygon* TklPLCrossingPoint::NeighbourAfter() const { return Polygon()->Neighbour(VertexIndex() + 1); }

// One list per point, made on first use and refilled by later calls, so a reference returned by
// AdjacentFaces changes when that point is asked again.
TklFaces& TklPLCrossingPoint::ClearedFaces() {
  if (!faces_) {
    faces_ = std::make_unique<TklFaces>();
    // The faces belong to another thread's model: refer to them without
    // connecting to them.
    faces_->SetWatchesItems(false);
  }
  faces_->Clear();
  return *faces_;
}

const TklFaces& TklPLCrossingPoint::AdjacentFaces() { return ClearedFaces(); }

// Not symmetric: the other polygon must be among this point's neighbours, and the reverse is not
// checked. The position comes first, so the face list is not refilled for points that lie apart.
bool TklPLCrossingPoint::SamePlaceAs(TklPLCrossingPoint& other) {
  return other.Position().SameAs(Position()) && AdjacentFaces().Contains(other.Polygon());
}

// ---- TklPLCrossingSinglePoint

TklPLCrossingSinglePoint::TklPLCrossingSinglePoint(TklPLCrossings* crossings, std::uint8_t kind, int index,
                                                   const TqmPointRec& position)
    : TklPLCrossingPoint(crossings), position_(position), index_(index), kind_(kind) {}

void TklPLCrossingSinglePoint::WriteReport(TklStream& stream) const {
  stream.Write("FACE:" + Polygon()->Name());
  stream.NewLine();
  stream.WriteLabelledPoint(TklPolygonVertex::PointText() + ":", position_, true);
  stream.WriteLabelledFloat("Distance:", false, Distance());
}

// Inside an edge only the neighbour at the index counts. At a vertex two edges meet, so the one
// before is added as well. Edges without a neighbour are skipped.
const TklFaces& TklPLCrossingSinglePoint::AdjacentFaces() {
  TklFaces& faces = ClearedFaces();
  if (TklFacePolygon* at = NeighbourAtIndex()) faces.AddFace(at);
  if (kind_ == kAtVertex) {
    if (TklFacePolygon* before = NeighbourBefore()) faces.AddFace(before);
  }
  return faces;
}

// Measured on the original line, to match position_, which is not in plane coordinates. The role
// makes no difference for a single point.
double TklPLCrossingSinglePoint::DistanceFor(std::uint8_t) const {
  return Crossings()->Line().DistanceAlong(position_);
}

double TklPLCrossingSinglePoint::FractionFor(std::uint8_t) const {
  return Crossings()->Line().FractionAlong(position_);
}

// Crossing the inside of an edge separates inside from outside, so the side need not be examined.
// At a vertex the answer depends on the angles of the two edges there.
bool TklPLCrossingSinglePoint::LeadsOutside(std::uint8_t side) const {
  if (kind_ == kInsideEdge) return true;
  return Crossings()->LeavesAtVertex(index_, side);
}

// No test is needed: FindCrossings adds a single point by itself only where the boundary changes
// sides, so it bounds an interval.
void TklPLCrossingSinglePoint::AddEffectiveTo(TklPLCrossingPoints& list) { list.AddPoint(this); }

// ---- TklPLCrossingLinePoint

TklPLCrossingLinePoint::TklPLCrossingLinePoint(TklPLCrossings* crossings,
                                               std::unique_ptr<TklPLCrossingSinglePoint> first,
                                               std::unique_ptr<TklPLCrossingSinglePoint> second)
    : TklPLCrossingPoint(crossings), first_(std::move(first)), second_(std::move(second)) {}

// Pairing gives roles to the two end points, not to the stretch, so the stretch stays unpaired and
// Of then picks Second.
void TklPLCrossingLinePoint::WriteReport(TklStream& stream) const {
  stream.Write("Line");
  stream.NewLine();
  Of(Role()).WriteReport(stream);
}

const TklFaces& TklPLCrossingLinePoint::AdjacentFaces() { return Of(Role()).AdjacentFaces(); }

// Gives 0, 1 or 2 points. A corner touched from outside gives both, at one place, hence an
// interval of length zero. A reflex corner touched from inside gives none, so the interval runs on
// through it. An edge between two convex corners gives both of its ends.
void TklPLCrossingLinePoint::AddEffectiveTo(TklPLCrossingPoints& list) {
  if (first_->LeadsOutside(kBackward)) list.AddPoint(first_.get());
  if (second_->LeadsOutside(kForward)) list.AddPoint(second_.get());
}

// Uses the same two tests as AddEffectiveTo, so the count equals the number of points added there;
// keep them in step.
int TklPLCrossingLinePoint::OutsideCount() const {
  return (first_->LeadsOutside(kBackward) ? 1 : 0) + (second_->LeadsOutside(kForward) ? 1 : 0);
}

// ---- TklPLCrossingPair

TklPLCrossingPair::TklPLCrossingPair(TklPLCrossings* crossings, TklPLCrossingPoint* start, TklPLCrossingPoint* end)
    : crossings_(crossings), start_(start), end_(end) {
  // The roles take both points out of the search for the next pair. Start and end must be
  // different points, or the second role would overwrite the first.
  start_->SetRole(kPairStart);
  end_->SetRole(kPairEnd);
}

void TklPLCrossingPair::WriteReport(TklStream& stream) const {
  stream.Write("Pair");
  stream.NewLine();
  start_->WriteReport(stream);
  stream.NewLine();
  end_->WriteReport(stream);
}

const TqmLineRec& TklPLCrossingPair::Line() const { return crossings_->Line(); }

TqmVectorRec TklPLCrossingPair::LineDirection() const { return crossings_->LineDirection(); }

// ---- TklPLCrossingPoints

bool TklPLCrossingPoints::AllAtOnePlace() const {
  for (int i = 1; i < Count(); ++i) {
    if (!Point(i)->Position().SameAs(Point(i - 1)->Position())) return false;
  }
  return true;
}

// ---- TklOutlineBoxes

TklOutlineBoxes::TklOutlineBoxes(const TklFacePolygon& planeClone) : count_(planeClone.VertexCount()) {
  while (leaves_ < count_) leaves_ *= 2;
  // An empty box (low above high) for the nodes past the last vertex.
  constexpr double inf = std::numeric_limits<double>::infinity();
  // The leaf count is a power of two, so a node's halves are found by index alone. With 5 vertices
  // there are 8 leaves and 16 entries: entry 0 is unused, the vertices take 8 to 12, and 13 to 15
  // stay empty.
  low_.assign(static_cast<std::size_t>(2 * leaves_), TqmCoords4{inf, inf, inf, inf});
  high_.assign(static_cast<std::size_t>(2 * leaves_), TqmCoords4{-inf, -inf, -inf, -inf});
  for (int i = 0; i < count_; ++i) {
    const TqmPointRec p = planeClone.VertexPoint(i);
    const auto leaf = static_cast<std::size_t>(leaves_ + i);
    low_[leaf] = high_[leaf] = TqmCoords4{p.X, p.Y, p.Z, p.W};
    // A coordinate that is not a number would drop out of the boxes above
    // it (min and max pass it by); the whole space is never surely on a side.
    if (std::isnan(p.X) || std::isnan(p.Y) || std::isnan(p.Z) || std::isnan(p.W)) {
      low_[leaf] = TqmCoords4{-inf, -inf, -inf, -inf};
      high_[leaf] = TqmCoords4{inf, inf, inf, inf};
    }
  }
  // Runs downwards so that both halves are complete before their parent is formed. With a single
  // leaf the loop does not run, because that leaf is already the root.
  for (std::size_t node = static_cast<std::size_t>(leaves_) - 1; node >= 1; --node) {
    for (std::size_t k = 0; k < 4; ++k) {
      low_[node][k] = std::min(low_[2 * node][k], low_[2 * node + 1][k]);
      high_[node][k] = std::max(high_[2 * node][k], high_[2 * node + 1][k]);
    }
  }
}

int TklOutlineBoxes::FirstNotSurelyOn(int from, int to, int side, const TklLineSides& sides) const {
  if ((side != 1 && side != 2) || count_ < 1) return from;
  if (from > to) return to + 1;
  // Positions wrap round the outline either way: one round at a time, from
  // the round that holds From.
  const int round = from >= 0 ? from / count_ : -((count_ - 1 - from) / count_);
  // With 5 vertices, From 7 and To 11 start in round 1: offset 5 searches vertices 2 to 4, then
  // offset 10 searches 0 and 1, and a hit at vertex 1 returns 11. From -1 starts in round -1, at
  // vertex 4.
  for (int offset = round * count_; offset <= to; offset += count_) {
    const int first = std::max(from, offset) - offset;
    const int last = std::min(to - offset, count_ - 1);
    const int found = FirstNotSurelyIn(1, 0, leaves_ - 1, first, last, side, sides);
    if (found >= 0) return found + offset;
  }
  return to + 1;
}

// Returns a vertex index, or -1 when every vertex of the node within the range is surely on the
// side. The left half is searched first, so the hit is the lowest index.
int TklOutlineBoxes::FirstNotSurelyIn(int node, int nodeFirst, int nodeLast, int from, int to, int side,
                                      const TklLineSides& sides) const {
  if (nodeLast < from || nodeFirst > to || nodeFirst >= count_) return -1;
  const auto at = static_cast<std::size_t>(node);
  // A sure answer for the box holds for all vertices under it, so the whole subtree is passed. An
  // unsure box proves nothing about its vertices, so the search goes down to single leaves.
  if (sides.SureSideOfBox(low_[at], high_[at]) == side) return -1;
  if (nodeFirst == nodeLast) return nodeFirst;
  const int middle = nodeFirst + (nodeLast - nodeFirst) / 2;
  const int found = FirstNotSurelyIn(2 * node, nodeFirst, middle, from, to, side, sides);
  return found >= 0 ? found : FirstNotSurelyIn(2 * node + 1, middle + 1, nodeLast, from, to, side, sides);
}

// ---- TklPLCrossings

TklPLCrossings::TklPLCrossings(const TklFacePolygon* polygon, const TqmLineRec& line)
    : polygon_(polygon),
      line_(line),
      ownClone_(polygon->CloneFace()),
      clone_(ownClone_.get()),
      frame_(polygon->PlaneFrame()),
      effective_(std::make_unique<TklPLCrossingPoints>()) {
  // The caller's polygon stays untouched: the copy is transformed, and the line with the same
  // matrix, so both share one plane. MakeSinglePoint takes results back through frame_.
  const TqmMatrixRec toLocal = frame_.Inverse();
  ownClone_->Transform(toLocal);
  localLine_ = line.Transformed(toLocal);
}

TklPLCrossings::TklPLCrossings(const TklFacePolygon* polygon, const TqmLineRec& line,
                               const TklFacePolygon& planeClone, const TqmMatrixRec& planeFrame)
    : polygon_(polygon),
      line_(line),
      clone_(&planeClone),
      frame_(planeFrame),
      localLine_(line.Transformed(planeFrame.Inverse())),
      effective_(std::make_unique<TklPLCrossingPoints>()) {}

// The list refers to points owned by points_ or by the stretches in it, so it is emptied while
// they still exist.
TklPLCrossings::~TklPLCrossings() { effective_->Clear(); }

void TklPLCrossings::WriteReport(TklStream& stream) const {
  stream.WriteLine("Crossing");
  WritePoints(stream);
  stream.NewLine();
  WritePairs(stream);
}

// True means the walk could be made, not that the line was met: a line passing beside the polygon
// gives true with no points and no pairs. Call it once per object, since points and pairs are
// appended to what is already there.
bool TklPLCrossings::Compute() {
  const bool found = FindCrossings();
  if (found) MakePairs();
  return found;
}

// Each call empties and refills the same list, so a reference kept from an earlier call sees the
// new contents. Pairing calls this for every search.
TklPLCrossingPoints& TklPLCrossings::EffectivePoints() {
  effective_->Clear();
  for (const auto& point : points_) point->AddEffectiveTo(*effective_);
  return *effective_;
}

// The walk counts on past the last vertex, so the index is wrapped before it is stored.
std::unique_ptr<TklPLCrossingSinglePoint> TklPLCrossings::MakeSinglePoint(const TqmPointRec& localPoint, int index,
                                                                          std::uint8_t kind) {
  return std::make_unique<TklPLCrossingSinglePoint>(this, kind, clone_->WrapIndex(index),
                                                    frame_.TransformPoint(localPoint));
}

std::unique_ptr<TklPLCrossingLinePoint> TklPLCrossings::MakeLinePoint(std::unique_ptr<TklPLCrossingSinglePoint> first,
                                                                      std::unique_ptr<TklPLCrossingSinglePoint> second) {
  return std::make_unique<TklPLCrossingLinePoint>(this, std::move(first), std::move(second));
}

TklPLCrossingSinglePoint* TklPLCrossings::AddSinglePoint(const TqmPointRec& localPoint, int index, std::uint8_t kind) {
  return static_cast<TklPLCrossingSinglePoint*>(AddPoint(MakeSinglePoint(localPoint, index, kind)));
}

// The walk may follow the stretch against the line's direction, reaching distance 7 before
// distance 3. The swap makes 3 First, which AddEffectiveTo relies on when it tests First backwards
// and Second forwards. Neither point may be null.
TklPLCrossingLinePoint* TklPLCrossings::AddLinePoint(std::unique_ptr<TklPLCrossingSinglePoint> a,
                                                     std::unique_ptr<TklPLCrossingSinglePoint> b) {
  if (b->Distance() < a->Distance()) std::swap(a, b);
  return AddLinePointEntry(MakeLinePoint(std::move(a), std::move(b)));
}

TklPLCrossingPoint* TklPLCrossings::AddPoint(std::unique_ptr<TklPLCrossingPoint> point) {
  points_.push_back(std::move(point));
  return points_.back().get();
}

// points_ owns the stretch; linePoints_ keeps a plain pointer to it, taken before the ownership
// moves.
TklPLCrossingLinePoint* TklPLCrossings::AddLinePointEntry(std::unique_ptr<TklPLCrossingLinePoint> linePoint) {
  TklPLCrossingLinePoint* added = linePoint.get();
  linePoints_.push_back(added);
  AddPoint(std::move(linePoint));
  return added;
}

TklPLCrossingPair* TklPLCrossings::AddPair(std::unique_ptr<TklPLCrossingPair> pair) {
  pairs_.push_back(std::move(pair));
  return pairs_.back().get();
}

// Wraps either way: with 5 vertices, -1 gives 4 and 6 gives 1. Usable once FindCrossings has set
// up either lineSides_ or the sides_ table.
int TklPLCrossings::SideAt(int index) const {
  const int n = clone_->VertexCount();
  const int wrapped = ((index % n) + n) % n;
  if (lineSides_) return lineSides_->Side(clone_->VertexPoint(wrapped));
  return sides_[static_cast<std::size_t>(wrapped)];
}

// For a square (0,0), (4,0), (4,4), (0,4) and a line from (-1,2) along +X, the walk starts at
// vertex 0, crosses edge 1 at distance 5 and edge 3 at distance 1. The points are thus stored in
// outline order; MakePairs puts them in order along the line.
bool TklPLCrossings::FindCrossings() {
  const int n = clone_->VertexCount();
  if (n < 3) return false;
  sides_.clear();
  lineSides_.reset();
  const TklLineSides sides(localLine_);
  // Boxes for a different number of vertices are ignored, and every side is then worked out in
  // advance.
  const bool boxed = boxes_ && boxes_->VertexCount() == n;
  if (boxed) {
    lineSides_.emplace(sides);
  } else {
    for (int i = 0; i < n; ++i) sides_.push_back(sides.Side(clone_->VertexPoint(i)));
  }
  int side = 0;
  int first = 0;
  TqmPointRec firstPoint;
  if (!FirstOffLineVertex(side, first, firstPoint)) return false;
  int i = first + 1;
  // Ends on the starting vertex, so the closing edge is examined too. With 4 vertices and first 1,
  // i runs from 2 to 5, and 5 is vertex 1 again. That vertex is off the line, so a run on the line
  // always ends within the round.
  while (i <= first + n) {
    const int d = SideAt(i);
    if (d == side) {
      // The vertices up to the next one the line may reach keep the side.
      i = boxed ? boxes_->FirstNotSurelyOn(i + 1, first + n, side, sides) : i + 1;
    } else if (d == 0) {
      // The boundary reaches the line at vertex i.
      int nextSide = 0;
      int last = i;
      RunEnd(first, i, nextSide, last);
      // One vertex with different sides before and after is a plain crossing. A longer run, or a
      // return to the same side, becomes a stretch; for a mere touch both its ends are vertex i.
      if (nextSide != side && last == i) {
        AddSinglePoint(clone_->VertexPoint(i), i, kAtVertex);
      } else {
        AddLinePoint(MakeSinglePoint(clone_->VertexPoint(i), i, kAtVertex),
                     MakeSinglePoint(clone_->VertexPoint(last), last, kAtVertex));
      }
      side = nextSide;
      i = last + 1;
    } else {
      // The edge from vertex i - 1 to vertex i crosses the line.
      side = d;
      const TqmPointRec crossing = localLine_.ConnectorTo(clone_->EdgeLine(i - 1)).StartPoint();
      // The index is that of the vertex where the edge begins, which also selects the neighbour
      // face across it.
      AddSinglePoint(crossing, i - 1, kInsideEdge);
      ++i;
    }
  }
  return true;
}

bool TklPLCrossings::FirstOffLineVertex(int& side, int& index, TqmPointRec& point) const {
  for (int i = 0; i < clone_->VertexCount(); ++i) {
    // Before FindCrossings has prepared the sides, the line is asked directly, so this method also
    // works on its own.
    const int s = sides_.empty() && !lineSides_ ? localLine_.SideOf(clone_->VertexPoint(i)) : SideAt(i);
    if (s != 0) {
      side = s;
      index = i;
      point = clone_->VertexPoint(i);
      return true;
    }
  }
  return false;
}

bool TklPLCrossings::ExtremeVertices(int& minIndex, TqmPointRec& minPoint, double& minDistance, int& maxIndex,
                                     TqmPointRec& maxPoint, double& maxDistance) const {
  const int n = clone_->VertexCount();
  if (n == 0) return false;
  // Vertex 0 sets both extremes, so the caller need not initialise them. Of equal distances the
  // first vertex is kept. Without vertices the outputs stay unchanged.
  for (int i = 0; i < n; ++i) {
    const TqmPointRec p = clone_->VertexPoint(i);
    const double d = localLine_.DistanceAlong(p);
    if (i == 0 || d < minDistance) {
      minIndex = i;
      minPoint = p;
      minDistance = d;
    }
    if (i == 0 || d > maxDistance) {
      maxIndex = i;
      maxPoint = p;
      maxDistance = d;
    }
  }
  return true;
}

// lastIndex is not wrapped, so the walk can go on from it. For a run at vertices 2 and 3, index 2
// gives lastIndex 3 and the side of vertex 4. If no vertex off the line follows within the round,
// the result is false and side is unchanged.
bool TklPLCrossings::RunEnd(int startIndex, int index, int& side, int& lastIndex) const {
  const int n = clone_->VertexCount();
  lastIndex = index;
  for (int k = index + 1; k <= startIndex + n; ++k) {
    if (SideAt(k) != 0) {
      side = SideAt(k);
      return true;
    }
    lastIndex = k;
  }
  return false;
}

// The start gets its role only when the pair is made, so it must be excluded by hand from the
// search for the end. Each pair uses up two points, which ends the loop; a last point without a
// partner stays unpaired.
void TklPLCrossings::MakePairs() {
  for (;;) {
    TklPLCrossingPoint* start = NearestUnpaired(kPairStart, nullptr);
    if (!start) return;
    TklPLCrossingPoint* end = NearestUnpaired(kPairEnd, start);
    if (!end) return;
    AddPair(std::make_unique<TklPLCrossingPair>(this, start, end));
  }
}

TklPLCrossingPoint* TklPLCrossings::NearestUnpaired(std::uint8_t role, const TklPLCrossingPoint* except) {
  return NearestUnpairedCrossing<TklPLCrossingPoint>(EffectivePoints(), role, except);
}

// Only pairing gives a point a role.
bool TklPLCrossings::IsPaired(const TklPLCrossingPoint* point) const { return point->Role() != kUnpaired; }

bool TklPLCrossings::HasPoint(const TklPLCrossingPoint* point) const {
  return std::any_of(points_.begin(), points_.end(), [point](const auto& p) { return p.get() == point; });
}

bool TklPLCrossings::HasPair(const TklPLCrossingPair* pair) const {
  return std::any_of(pairs_.begin(), pairs_.end(), [pair](const auto& p) { return p.get() == pair; });
}

bool TklPLCrossings::LeavesPolygon() const {
  const double length = line_.Length;
  // Without intervals nothing is covered, so only a segment of length zero does not leave.
  if (pairs_.empty()) return !SameFloat(length, 0);
  // The pairs run along the line; the segment stays inside only where they
  // cover it from 0 to its length without a gap.
  double covered = 0;
  // Relies on the pairs' order along the line. For length 10, intervals 0 to 4 and 4 to 10 cover
  // it and give false; 0 to 4 and 6 to 10 give true at the second, because 6 lies beyond the
  // covered 4.
  for (const auto& pair : pairs_) {
    const double start = std::min(pair->StartDistance(), pair->EndDistance());
    const double end = std::max(pair->StartDistance(), pair->EndDistance());
    if (FloatGreater(start, covered)) return true;
    covered = std::max(covered, end);
    if (!FloatLess(covered, length)) return false;
  }
  return true;
}

int TklPLCrossings::OutsideCount() const {
  int count = 0;
  for (const auto& point : points_) count += point->OutsideCount();
  return count;
}

// The polygon winds counter-clockwise, so turning counter-clockwise from the reversed incoming
// edge (d) to the outgoing edge (c) sweeps the outside. Both c and the line's angle g are brought
// near d + pi, so they can be compared with d within one turn. At corner (4,0) of a square on the
// origin, d is 180 degrees and c is 450; a line going along +X has g 360 and leaves, one going
// up-left at 135 has g 495 and stays inside.
bool TklPLCrossings::LeavesAtVertex(int index, std::uint8_t side) const {
  const double pi = std::numbers::pi;
  const double d = clone_->ReversedIncomingDirection(index).AngleXY();
  const double c = NormalizeAngleNear(d + pi, clone_->EdgeDirection(index).AngleXY());
  const TqmVectorRec along = localLine_.UnitDirection();
  const double g = NormalizeAngleNear(d + pi, (side == kForward ? along : along.Negated()).AngleXY());
  // Strict on both ends: a line running along either edge does not leave there, so a stretch ends
  // only where the line parts from the polygon.
  return FloatGreater(g, d) && FloatLess(g, c);
}

void TklPLCrossings::WritePoints(TklStream& stream) const {
  stream.Write("Points");
  for (const auto& point : points_) {
    stream.NewLine();
    point->WriteReport(stream);
  }
}

void TklPLCrossings::WritePairs(TklStream& stream) const {
  stream.Write("Pairs");
  for (const auto& pair : pairs_) {
    stream.NewLine();
    pair->WriteReport(stream);
  }
}
