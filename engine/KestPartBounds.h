#pragma once
// The reach of a design's parts for the unlinked-part test of the books
// ("NON-RELATIVES"): which parts may come near enough to cut one another.
// The test measures from a point P of one part's axis, held within the
// part's trim range, to the nearest point Q of the other's axis line, held
// only at ends that have links and at a cone's apex: an unlinked part
// reaches along its whole line. The index keeps, per part, boxes round the
// stretches of its axis where P and Q may lie, grown by the part's share of
// the keep distance, on a uniform grid. A part the test may keep always
// shares a cell with the asking part, so the index only ever adds parts
// the test then skips; a query that would need more than a few thousand
// cells (a part far larger than the typical one) is offered every part.
// Made once for a weld, while the design does not
// change; afterwards it is only read, so the books of a weld on a worker
// thread may share it.

#include "engine/KestBookPack.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "foundation/KelVector.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CritereonSetTyp;
class CritereonTyp;

// Each point of the outlines of Part's results (PLATE, HOLE and FACE packs
// of every intersection kind) with its description on its page's side, as
// propagation reads them: Visit (point, description) answers false to stop.
// False when stopped.
template <class Visit>
bool VisitOutlinePages(const CritereonTyp& part, Visit visit) {
  for (int g = 1; g <= part.IntersectionKindCount(); ++g) {
    const TklPCKPackManager* packs = part.IntersectionResult(g);
    if (packs == nullptr) continue;
    for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
      const std::uint8_t k = pack->Kind();
      if (k != static_cast<std::uint8_t>(LineKind::Plate) && k != static_cast<std::uint8_t>(LineKind::Hole) &&
          k != static_cast<std::uint8_t>(LineKind::Face))
        continue;
      for (const TklPCTPoint* point = pack->FirstPoint(); point != nullptr; point = point->NextIn(*pack)) {
        TklPointDescription d;
        point->Describe(1, d);
        if (!visit(*point, d)) return false;
      }
    }
  }
  return true;
}

double NeighbourDistance(const TqmXYZArray& a, const TqmXYZArray& b);
// The part has links at that end (0 its start, 1 its finish).
bool NeighbourHasLinksAt(const CritereonTyp& part, int end);

// A part's axis as the unlinked-part test reads it.
struct TklNeighbourAxis {
  TqmXYZArray Start{};
  TqmXYZArray End{};
  double Length = 0;
  double CosSkew = 1;
  // The larger end diameter.
  double Diameter = 0;

  explicit TklNeighbourAxis(const CritereonTyp& part);
  // The part's share of the keep distance: two parts are kept when P and Q
  // are closer than the sum of their reaches.
  double Reach() const { return 1.1 * (Diameter / CosSkew) / 2; }
};

// The stretch of the other part's axis line where Q may lie, as distances
// from its start: held at 0 and at its length where it has links, and at a
// cone's apex; unbounded otherwise.
std::array<double, 2> NeighbourFootRange(const CritereonTyp& part, double length);

class TklPartBoundsIndex {
 public:
  // The parts of the design as they are now, and the parts whose results
  // (of any intersection kind) hold outline points on another part's page.
  explicit TklPartBoundsIndex(const CritereonSetTyp& design);

  // The unlinked parts the test may keep for Part with that trim range, in
  // index order; every part other than Part when the trim range reaches
  // beyond what the index covers.
  std::vector<int> Near(const CritereonTyp& part, const std::array<double, 2>& trim) const;
  // The parts whose results may hold outline points on Part's page: those
  // whose test may keep Part, and those whose results named it when the
  // index was made. In index order.
  std::vector<int> Reaching(const CritereonTyp& part) const;
  double CellSize() const { return cell_; }
  const CritereonSetTyp& Design() const { return design_; }

 private:
  struct Box {
    TqmXYZArray Low{};
    TqmXYZArray High{};
  };
  // Boxes round the stretch [From, To] of the line Start + U t, each piece
  // no longer than a cell, grown by Grow.
  std::vector<Box> Pieces(const TqmXYZArray& start, const TqmXYZArray& u, double from, double to, double grow) const;
  // The foot stretch of the part clipped to where any P may come within
  // reach; empty when it cannot.
  bool FootStretch(const CritereonTyp& part, const TklNeighbourAxis& axis, double& from, double& to) const;
  void Insert(int index, const std::vector<Box>& boxes);
  // The parts in the cells the boxes touch, and the parts kept everywhere.
  std::vector<int> Gather(const std::vector<Box>& boxes, int except) const;
  bool CellRange(const Box& box, std::array<std::int64_t, 3>& low, std::array<std::int64_t, 3>& high) const;
  static std::uint64_t CellKey(std::int64_t x, std::int64_t y, std::int64_t z);
  std::vector<int> AllBut(int except) const;

  const CritereonSetTyp& design_;
  double cell_ = 1;
  // Where every P of the design lies, and the largest reach of any part.
  Box trimmed_{};
  double largestReach_ = 0;
  // Room for the rounding of the points the test computes.
  double margin_ = 0;
  bool anyPart_ = false;
  // A part of infinite reach keeps every other: every query answers all.
  bool exhaustive_ = false;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
  // Parts too long for the grid's cells: offered to every query.
  std::vector<int> everywhere_;
  // Part index -> the parts whose results named it when the index was made.
  std::unordered_map<int, std::vector<int>> named_;
};

// For the length of a weld of the design on the calling thread: with
// "NON-RELATIVES", the design's weld bounds are made from the parts as they
// are, unless a weld already in progress made them, and dropped again.
class TklWeldBoundsScope {
 public:
  explicit TklWeldBoundsScope(CritereonSetTyp& design);
  ~TklWeldBoundsScope();
  TklWeldBoundsScope(const TklWeldBoundsScope&) = delete;
  TklWeldBoundsScope& operator=(const TklWeldBoundsScope&) = delete;

 private:
  CritereonSetTyp& design_;
  bool made_ = false;
};
