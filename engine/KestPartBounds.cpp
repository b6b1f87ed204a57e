/*
 * Sorts the parts of a design into a uniform grid, so that the unlinked-part test looks only at
 * candidates sharing a cell with the asking part. The index is built in two passes: the first
 * finds the box round the trim stretches, the largest reach, the cell size and the margin, and the
 * second needs these to box and insert each part. Near then asks with a part's trim stretch and
 * Reaching with its foot stretch, both through Pieces and Gather. Where the grid cannot answer,
 * the result widens to the other parts rather than risk a miss. TklWeldBoundsScope hangs the index
 * on the design for one weld.
 */
#include "engine/KestPartBounds.h"

#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// Grid coordinates stay within 21 bits each.
constexpr double kLargestCell = 1 << 20;
// A part that would fill more cells is offered to every query instead.
constexpr std::size_t kMostCellsPerPart = 4096;

TqmXYZArray PointXYZ(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

bool Finite(const TqmXYZArray& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// The direction of the axis, per unit of its length.
TqmXYZArray UnitAlong(const TklNeighbourAxis& axis) {
  TqmXYZArray u{};
  for (int k = 0; k < 3; ++k) u[k] = (axis.End[k] - axis.Start[k]) / axis.Length;
  return u;
}

// An axis the unlinked-part test can measure: unlinked parts without one
// are never kept.
bool Measurable(const CritereonTyp* part, const TklNeighbourAxis& axis) {
  // UnitAlong divides by the length, so a zero length has to be turned away here; a NaN length
  // fails the comparison too.
  return part != nullptr && part->HasSection() && axis.Length > 0 && std::isfinite(axis.Length) &&
         Finite(axis.Start) && Finite(axis.End);
}

// How far the boxes of a part grow: its reach, none when negative. A reach
// that is not a number never keeps a part; an infinite one keeps them all.
double GrowthOf(const TklNeighbourAxis& axis) {
  const double reach = axis.Reach();
  // Growing each box by its own reach alone is enough. With reaches 110 and 55 and P and Q 150
  // apart, the point 100 from P and 50 from Q lies in both boxes, so the two parts share a cell.
  return reach > 0 ? reach : 0.0;
}

// The stretch of the axis where P lies: the trim range over the cosine of
// the skew.
std::array<double, 2> TrimStretch(const TklNeighbourAxis& axis, const std::array<double, 2>& trim) {
  return {trim[0] / axis.CosSkew, trim[1] / axis.CosSkew};
}

}  // namespace

double NeighbourDistance(const TqmXYZArray& a, const TqmXYZArray& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

bool NeighbourHasLinksAt(const CritereonTyp& part, int end) {
  const LinkNodetyp* node = part.EndNode(end);
  return node != nullptr && node->HasLinks();
}

TklNeighbourAxis::TklNeighbourAxis(const CritereonTyp& part) {
  Start = PointXYZ(part.AxisPoint0());
  const TqmXYZArray ap = PointXYZ(part.AxisPoint1());
  End = PointXYZ(part.AxisPoint2());
  Length = NeighbourDistance(Start, End);
  const double along = NeighbourDistance(ap, Start);
  // With 400 from the start to axis point 1 and 300 from there to the end, the skew is atan(0.75)
  // and its cosine 0.8, so TrimStretch turns a trim position of 400 into 500 along the axis. A
  // zero first leg counts as no skew, which avoids the division.
  const double skew = along > 0 ? std::atan(NeighbourDistance(End, ap) / along) : 0.0;
  CosSkew = std::cos(skew);
  Diameter = std::max(part.StartDiameter(), part.FinishDiameter());
}

std::array<double, 2> NeighbourFootRange(const CritereonTyp& part, double length) {
  std::array<double, 2> range{NeighbourHasLinksAt(part, 0) ? 0.0 : -kUnbounded, NeighbourHasLinksAt(part, 1) ? length : kUnbounded};
  const double d0 = part.StartDiameter();
  const double d1 = part.FinishDiameter();
  // Equal diameters have no apex and would divide by zero. A cone of length 1000 from 200 to 100
  // has its apex at 1000 * 200 / 100 = 2000, which caps the upper bound; from 100 to 200 it lies
  // at -1000 and raises the lower one.
  if (!SameFloat(d0, d1)) {
    // The foot is held at the apex on the side the apex lies.
    const double apex = length * d0 / (d0 - d1);
    if (apex > 0) range[1] = std::min(range[1], apex);
    if (apex < 0) range[0] = std::max(range[0], apex);
  }
  return range;
}

TklPartBoundsIndex::TklPartBoundsIndex(const CritereonSetTyp& design) : design_(design) {
  const int count = design.PartCount();
  std::vector<double> extents;
  for (int i = 1; i <= count; ++i) {
    const CritereonTyp* part = design.GetCriterion(i);
    if (part == nullptr) continue;
    const TklNeighbourAxis axis(*part);
    if (!Measurable(part, axis)) continue;
    const std::array<double, 2> p = TrimStretch(axis, {0.0, part->DistanceToAxisPoint1()});
    // One endless stretch would make the shared box endless too, so such a part is left out of it.
    // In the second pass Pieces gives it an unbounded box, which puts it in everywhere_.
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) continue;
    const TqmXYZArray u = UnitAlong(axis);
    for (int k = 0; k < 3; ++k) {
      const double a = axis.Start[k] + u[k] * p[0];
      const double b = axis.Start[k] + u[k] * p[1];
      const double low = std::min(a, b), high = std::max(a, b);
      // The first measured part sets the box outright; taking the minimum with the initial zeros
      // would stretch the box to the origin.
      trimmed_.Low[k] = anyPart_ ? std::min(trimmed_.Low[k], low) : low;
      trimmed_.High[k] = anyPart_ ? std::max(trimmed_.High[k], high) : high;
    }
    anyPart_ = true;
    if (std::isinf(axis.Reach())) exhaustive_ = true;
    largestReach_ = std::max(largestReach_, GrowthOf(axis));
    // Twice the growth is the thickness of the box, so a short but thick part counts with its real
    // size.
    extents.push_back(std::max(std::fabs(p[1] - p[0]), 2 * GrowthOf(axis)));
  }
  // Cells of a typical part's size: each part then fills a few.
  if (!extents.empty()) {
    // The median keeps a few very long parts from making the cells too coarse for the rest.
    // Extents of 300, 500, 900 and 4000 give element 2, a cell of 900. Without a usable extent the
    // cell size stays 1.
    std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2), extents.end());
    const double typical = extents[extents.size() / 2];
    if (std::isfinite(typical) && typical > 0) cell_ = typical;
  }
  double scale = largestReach_;
  for (int k = 0; k < 3; ++k) scale = std::max({scale, std::fabs(trimmed_.Low[k]), std::fabs(trimmed_.High[k])});
  // Rounding errors grow with the size of the numbers, so the margin does as well: a scale of 9999
  // gives 0.01. The added 1 keeps it above zero when everything lies at the origin.
  margin_ = 1e-6 * (1 + scale);
  if (exhaustive_ || !std::isfinite(margin_)) {
    // The grid and named_ stay empty from here on, so a query must test exhaustive_ before it
    // reads either of them.
    exhaustive_ = true;
    return;
  }
  for (int i = 1; i <= count; ++i) {
    const CritereonTyp* part = design.GetCriterion(i);
    if (part == nullptr) continue;
    const TklNeighbourAxis axis(*part);
    if (!Measurable(part, axis)) continue;
    const TqmXYZArray u = UnitAlong(axis);
    const double grow = GrowthOf(axis) + margin_;
    const std::array<double, 2> p = TrimStretch(axis, {0.0, part->DistanceToAxisPoint1()});
    // A part goes in with both its trim stretch and its foot stretch, as it can hold either P or Q
    // in the test: Near has to meet the feet of the others, Reaching their trim stretches.
    std::vector<Box> boxes = Pieces(axis.Start, u, std::min(p[0], p[1]), std::max(p[0], p[1]), grow);
    double from = 0, to = 0;
    if (FootStretch(*part, axis, from, to)) {
      const std::vector<Box> foot = Pieces(axis.Start, u, from, to, grow);
      boxes.insert(boxes.end(), foot.begin(), foot.end());
    }
    Insert(i, boxes);
  }
  // The results as they are before the weld: points on a page of another
  // part, which that part's propagation reads.
  for (int c = 1; c <= count; ++c) {
    const CritereonTyp* part = design.GetCriterion(c);
    if (part == nullptr) continue;
    VisitOutlinePages(*part, [this, part, c](const TklPCTPoint&, const TklPointDescription& d) {
      if (d.Part == nullptr || d.Part == part) return true;
      std::vector<int>& sources = named_[d.Part->IndexInOwner()];
      // Parts are visited in rising order, so repeats of c are next to each other and comparing
      // with the last entry is enough. It also leaves each list sorted, which the set_union in
      // Reaching needs.
      if (sources.empty() || sources.back() != c) sources.push_back(c);
      return true;
    });
  }
}

bool TklPartBoundsIndex::FootStretch(const CritereonTyp& part, const TklNeighbourAxis& axis, double& from,
                                     double& to) const {
  const std::array<double, 2> range = NeighbourFootRange(part, axis.Length);
  // A NaN bound is widened to no bound, so odd input can add candidates but not drop them.
  from = std::isnan(range[0]) ? -kUnbounded : range[0];
  to = std::isnan(range[1]) ? kUnbounded : range[1];
  if (!anyPart_) return false;
  // A foot farther from every P than the largest reach and its own can
  // never be kept: clip the line to that box.
  const double grow = largestReach_ + GrowthOf(axis) + 2 * margin_;
  const TqmXYZArray u = UnitAlong(axis);
  for (int k = 0; k < 3; ++k) {
    const double low = trimmed_.Low[k] - grow;
    const double high = trimmed_.High[k] + grow;
    // The line runs parallel to these two faces: it either misses the box altogether or is not
    // limited by them, and dividing by zero would tell neither.
    if (u[k] == 0) {
      if (axis.Start[k] < low || axis.Start[k] > high) return false;
      continue;
    }
    // These are the distances at which the line crosses the two faces. For faces at -200 and 1200,
    // a start of 500 and a direction of -0.5 they are 1400 and -1400, hence the swap. A measurable
    // axis has at least one non-zero component, so even an unbounded foot range gets finite ends.
    double a = (low - axis.Start[k]) / u[k];
    double b = (high - axis.Start[k]) / u[k];
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
  }
  if (!(from <= to)) return false;
  // Rounding of the clip is covered by one margin along the line.
  from -= margin_;
  to += margin_;
  return true;
}

std::vector<TklPartBoundsIndex::Box> TklPartBoundsIndex::Pieces(const TqmXYZArray& start, const TqmXYZArray& u,
                                                                double from, double to, double grow) const {
  std::vector<Box> boxes;
  // Written as a negation so that a NaN bound also yields no boxes.
  if (!(from <= to)) return boxes;
  if (!std::isfinite(from) || !std::isfinite(to)) {
    // Unbounded: no cell holds it, so it is offered everywhere.
    boxes.push_back(Box{{-kUnbounded, -kUnbounded, -kUnbounded}, {kUnbounded, kUnbounded, kUnbounded}});
    return boxes;
  }
  const double count = std::ceil((to - from) / cell_);
  // The cap is one more than Insert accepts, so an overlong part still fails the size check there
  // without a huge list being built first.
  const auto pieces = static_cast<std::size_t>(std::clamp(count, 1.0, static_cast<double>(kMostCellsPerPart) + 1));
  // A stretch from 0 to 2500 with cells of 1000 gives 3 pieces of about 833 each. Short pieces
  // keep the boxes of a slanting axis close to it, where a single box would fill many cells the
  // part never enters.
  const double step = (to - from) / static_cast<double>(pieces);
  for (std::size_t n = 0; n < pieces; ++n) {
    const double t0 = from + step * static_cast<double>(n);
    // The last piece ends exactly at the given bound, so rounding in the steps cannot leave the
    // tip uncovered.
    const double t1 = n + 1 == pieces ? to : t0 + step;
    Box box;
    for (int k = 0; k < 3; ++k) {
      const double a = start[k] + u[k] * t0;
      const double b = start[k] + u[k] * t1;
      box.Low[k] = std::min(a, b) - grow;
      box.High[k] = std::max(a, b) + grow;
    }
    boxes.push_back(box);
  }
  return boxes;
}

std::uint64_t TklPartBoundsIndex::CellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
  // The bias makes negative cells positive before masking: cell -1 becomes 1048575. CellRange
  // admits only coordinates that fit in 21 bits after this, so two different cells cannot get the
  // same key.
  constexpr std::int64_t kBias = 1 << 20;
  constexpr std::uint64_t kMask = (1U << 21) - 1;
  return (static_cast<std::uint64_t>(x + kBias) & kMask) | ((static_cast<std::uint64_t>(y + kBias) & kMask) << 21) |
         ((static_cast<std::uint64_t>(z + kBias) & kMask) << 42);
}

bool TklPartBoundsIndex::CellRange(const Box& box, std::array<std::int64_t, 3>& low,
                                   std::array<std::int64_t, 3>& high) const {
  for (int k = 0; k < 3; ++k) {
    // Rounding down, not towards zero, keeps cells equally wide across the origin: with a cell of
    // 1000, a box from -250 to 1200 covers cells -1 to 1.
    const double a = std::floor(box.Low[k] / cell_);
    const double b = std::floor(box.High[k] / cell_);
    // This must come before the casts, as converting an infinite or too large double to an integer
    // is undefined. The negated form turns NaN away as well.
    if (!(a >= -kLargestCell + 1 && b <= kLargestCell - 1 && a <= b)) return false;
    low[k] = static_cast<std::int64_t>(a);
    high[k] = static_cast<std::int64_t>(b);
  }
  return true;
}

void TklPartBoundsIndex::Insert(int index, const std::vector<Box>& boxes) {
  // Keys are collected first and stored only once the whole part fits, so a part is never left
  // half in the grid and half in everywhere_. The limit counts keys before duplicates are removed.
  std::vector<std::uint64_t> keys;
  bool fits = boxes.size() <= kMostCellsPerPart;
  for (const Box& box : boxes) {
    if (!fits) break;
    std::array<std::int64_t, 3> low{}, high{};
    if (!CellRange(box, low, high)) {
      fits = false;
      break;
    }
    for (std::int64_t x = low[0]; x <= high[0] && fits; ++x)
      for (std::int64_t y = low[1]; y <= high[1] && fits; ++y)
        for (std::int64_t z = low[2]; z <= high[2] && fits; ++z) {
          keys.push_back(CellKey(x, y, z));
          fits = keys.size() <= kMostCellsPerPart;
        }
  }
  if (!fits) {
    everywhere_.push_back(index);
    return;
  }
  // Neighbouring pieces overlap in their cells; without this a part would be listed several times
  // in one cell.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const std::uint64_t key : keys) cells_[key].push_back(index);
}

std::vector<int> TklPartBoundsIndex::Gather(const std::vector<Box>& boxes, int except) const {
  std::vector<int> found = everywhere_;
  std::size_t cells = 0;
  for (const Box& box : boxes) {
    std::array<std::int64_t, 3> low{}, high{};
    bool covered = CellRange(box, low, high);
    if (covered) {
      const double span = static_cast<double>(high[0] - low[0] + 1) * static_cast<double>(high[1] - low[1] + 1) *
                          static_cast<double>(high[2] - low[2] + 1);
      // The span is checked before any cell is visited. One box may cover 4096 cells and the whole
      // query 16384; past either limit, what was found so far is dropped for the full list.
      covered = span <= static_cast<double>(kMostCellsPerPart);
      if (covered) cells += static_cast<std::size_t>(span);
    }
    // A query the grid cannot answer cheaply is offered every part.
    if (!covered || cells > kMostCellsPerPart * 4) return AllBut(except);
    for (std::int64_t x = low[0]; x <= high[0]; ++x)
      for (std::int64_t y = low[1]; y <= high[1]; ++y)
        for (std::int64_t z = low[2]; z <= high[2]; ++z) {
          const auto it = cells_.find(CellKey(x, y, z));
          if (it != cells_.end()) found.insert(found.end(), it->second.begin(), it->second.end());
        }
  }
  // A part turns up once for each shared cell. Sorting removes the repeats and gives the index
  // order that the set_union in Reaching relies on.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::erase(found, except);
  return found;
}

std::vector<int> TklPartBoundsIndex::AllBut(int except) const {
  std::vector<int> all;
  for (int i = 1; i <= design_.PartCount(); ++i)
    if (i != except) all.push_back(i);
  return all;
}

std::vector<int> TklPartBoundsIndex::Near(const CritereonTyp& part, const std::array<double, 2>& trim) const {
  const int self = part.IndexInOwner();
  const TklNeighbourAxis axis(part);
  // Unlinked parts are never kept for a part without a measurable axis.
  if (!Measurable(&part, axis)) return {};
  if (exhaustive_) return AllBut(self);
  const std::array<double, 2> p = TrimStretch(axis, trim);
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !anyPart_) return AllBut(self);
  const TqmXYZArray u = UnitAlong(axis);
  // Every P must lie where the index looked for the parts' feet.
  const double slack = 2 * margin_;
  // The stored feet were clipped to the shared box grown by the reaches and two margins, so a P
  // outside it could miss a foot that was cut away. Testing the two ends is enough, since a
  // straight stretch between two points in a box stays in the box.
  for (const double t : p)
    for (int k = 0; k < 3; ++k) {
      const double x = axis.Start[k] + u[k] * t;
      if (x < trimmed_.Low[k] - slack || x > trimmed_.High[k] + slack) return AllBut(self);
    }
  return Gather(Pieces(axis.Start, u, std::min(p[0], p[1]), std::max(p[0], p[1]), GrowthOf(axis) + margin_), self);
}

std::vector<int> TklPartBoundsIndex::Reaching(const CritereonTyp& part) const {
  const int self = part.IndexInOwner();
  if (exhaustive_) return AllBut(self);
  std::vector<int> found;
  const TklNeighbourAxis axis(part);
  double from = 0, to = 0;
  if (Measurable(&part, axis) && FootStretch(part, axis, from, to))
    found = Gather(Pieces(axis.Start, UnitAlong(axis), from, to, GrowthOf(axis) + margin_), self);
  // Named sources are added even when the part has no measurable axis or no foot in range, because
  // their outline points are already on its page.
  const auto named = named_.find(self);
  if (named == named_.end()) return found;
  std::vector<int> merged;
  std::set_union(found.begin(), found.end(), named->second.begin(), named->second.end(), std::back_inserter(merged));
  std::erase(merged, self);
  return merged;
}

TklWeldBoundsScope::TklWeldBoundsScope(CritereonSetTyp& design) : design_(design) {
  // A nested scope finds the bounds in place and leaves made_ false, so only the scope that made
  // them takes them away.
  if (!TklDuctConstants::NonRelatives() || design.WeldBounds() != nullptr) return;
  design.SetWeldBounds(std::make_shared<const TklPartBoundsIndex>(design));
  made_ = true;
}

TklWeldBoundsScope::~TklWeldBoundsScope() {
  if (made_) design_.SetWeldBounds(nullptr);
}
