#include "drawing/KelHLRCrossings.h"

#include "drawing/KelFilletPolygon.h"

TklHLRFaceCrossings::TklHLRFaceCrossings(const TklFacePolygon& planeClone, const TqmMatrixRec& planeFrame)
    : frame_(planeFrame), toLocal_(planeFrame.Inverse()) {
  const int n = planeClone.VertexCount();
  vertices_.reserve(static_cast<std::size_t>(n));
  edges_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    vertices_.push_back(planeClone.VertexPoint(i));
    edges_.push_back(planeClone.EdgeLine(i));
  }
}

int TklHLRFaceCrossings::NearestUnpaired(const std::vector<Crossing>& crossings, int except) {
  int nearest = -1;
  for (int i = 0; i < static_cast<int>(crossings.size()); ++i) {
    const Crossing& c = crossings[static_cast<std::size_t>(i)];
    if (i == except || c.Paired) continue;
    if (nearest < 0 || c.Distance <= crossings[static_cast<std::size_t>(nearest)].Distance) nearest = i;
  }
  return nearest;
}

bool TklHLRFaceCrossings::Intervals(const TqmLineRec& line, std::vector<TklHLRInterval>& intervals) const {
  intervals.clear();
  const int n = static_cast<int>(vertices_.size());
  if (n < 3) return true;
  const TqmLineRec local = line.Transformed(toLocal_);
  const TklLineSides sides(local);
  // Each vertex's side, checked all off the line before any crossing is
  // made: the walk below starts at vertex 0 as the general one then does.
  std::vector<int>& sideOf = sides_;
  sideOf.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    sideOf[static_cast<std::size_t>(i)] = sides.Side(vertices_[static_cast<std::size_t>(i)]);
    if (sideOf[static_cast<std::size_t>(i)] == 0) return false;
  }
  crossings_.clear();
  int side = sideOf[0];
  for (int i = 1; i <= n; ++i) {
    const int d = sideOf[static_cast<std::size_t>(i % n)];
    if (d == side) continue;
    side = d;
    Crossing crossing;
    crossing.Position = frame_.TransformPoint(local.ConnectorTo(edges_[static_cast<std::size_t>(i - 1)]).StartPoint());
    crossing.Distance = line.DistanceAlong(crossing.Position);
    crossings_.push_back(crossing);
  }
  for (;;) {
    const int start = NearestUnpaired(crossings_, -1);
    if (start < 0) break;
    const int end = NearestUnpaired(crossings_, start);
    if (end < 0) break;
    crossings_[static_cast<std::size_t>(start)].Paired = true;
    crossings_[static_cast<std::size_t>(end)].Paired = true;
    intervals.push_back({line.FractionAlong(crossings_[static_cast<std::size_t>(start)].Position),
                         line.FractionAlong(crossings_[static_cast<std::size_t>(end)].Position)});
  }
  return true;
}
