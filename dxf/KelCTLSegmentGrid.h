#pragma once
// The lines of one level of the centre-line graph's grid, put in once and
// then only read. Each cell's entries lie side by side in ascending id, each
// with its line's box in floats rounded outward, so a walk tests the boxes
// of a cell's lines where it reads their ids, not in a table of all lines.
// The cells are counted first and filled once (a counting sort); they are
// an array over the lines' bounds, or, where the bounds hold many more
// cells than lines, found through an open-addressed table of their keys.

#include "dxf/KelCTLCells.h"
#include "dxf/KelCTLKeptTables.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class TklCTLSegmentGrid : public TklCTLCells {
 public:
  // A line's box: the low and the high corner.
  struct Box {
    TqmPointRec Low, High;
    bool Meets(const Box& b) const {
      return !(High.X < b.Low.X || b.High.X < Low.X || High.Y < b.Low.Y || b.High.Y < Low.Y || High.Z < b.Low.Z ||
               b.High.Z < Low.Z);
    }
  };

  // Over lines whose boxes lie in `bounds`: where the bounds hold not many
  // more cells than the lines, the cells are an array over them, found by
  // their place (a key beyond the bounds goes to the nearest border cell,
  // which only makes that cell fuller); else they are hashed.
  TklCTLSegmentGrid(double cellSize, const Box& bounds, std::size_t lines);

  // The box widened by the margin and by how far the rounding of a
  // computation over its coordinates may reach beyond it: far more than a
  // few units in the last place of its largest coordinate.
  static Box Reached(const Box& box, double margin);

  // Ids come in ascending order; Freeze follows the last. Answers the
  // line's place among those added.
  std::size_t Add(const TqmLineRec& line, double margin, std::int32_t id, const Box& box);
  void Freeze();

  // A line in more cells than this would be found with another such line
  // once in each cell they share: such pairs are left to the line's walk.
  static constexpr std::size_t kFewCells = 8;

  // Every id of every cell the widened point overlaps; an id may come more
  // than once.
  template <class Visit>
  void VisitPoint(const TqmPointRec& point, double margin, Visit&& visit) const {
    ForEachCellOfBox(point, point, margin, [&](const Key& key) { VisitCell(key, visit); });
  }
  // Appends the ids above `lowest` in the cells of the widened segment
  // whose boxes may meet the box: every one whose box meets it, and a few
  // more by the rounding of the floats. An id may come more than once.
  void CollectMeeting(const TqmLineRec& line, double margin, std::int32_t lowest, const Box& box,
                      std::vector<std::int32_t>& ids) const;
  // The same around a point: the ids in the cells of the widened point
  // whose boxes, widened by their Reach, may meet the box.
  void CollectNearPoint(const TqmPointRec& point, double margin, const Box& box,
                        std::vector<std::int32_t>& ids) const;
  // Cell by cell, while each cell's boxes are at hand: pair(a, b), a below
  // b, for every two ids of a cell of at most `most` ids whose boxes may
  // meet, one of them in at most kFewCells cells (a pair that shares cells
  // comes once from each). Each id a few entries on goes to ahead(id)
  // first, so that what pair reads of its lines is read ahead.
  template <class Pair, class Ahead>
  void PairsInCells(std::size_t most, Pair&& pair, Ahead&& ahead) const;
  // The most pairs PairsInCells can give: every two ids of each such cell.
  std::size_t MostPairsInCells(std::size_t most) const;
  // The rest, for the line of the id at the place, in its turn: the ids
  // above its own in its cells of more than `most` ids, and, where it is in
  // more than kFewCells cells, those of such lines in its other cells, whose
  // boxes may meet its box. Each comes once: `seenBy`, by id, holds the
  // last line that took it, and is marked here.
  void CollectLeftToTheWalk(std::size_t place, std::int32_t id, std::size_t most, const Box& box,
                            TklCTLTable<std::int32_t>& seenBy, std::vector<std::int32_t>& ids) const;
  // Whether CollectLeftToTheWalk finds anything for any line: a cell holds
  // more than `most` ids, or a line is spread.
  bool LeavesToTheWalk(std::size_t most) const { return anySpread_ || mostInACell_ > most; }

 private:
  struct FloatBox {
    float Low[3], High[3];
  };
  struct Entry {
    FloatBox Box;
    std::int32_t Id;
    // In more than kFewCells cells.
    bool Spread;
  };

  static FloatBox Widened(const Box& box);
  // The ids above `lowest` in the cell whose boxes may meet the box; only
  // those of spread lines when asked; each once where `seenBy` marks them
  // with the lowest.
  void CollectInCell(std::size_t cell, std::int32_t lowest, const FloatBox& box, bool spreadOnly,
                     std::vector<std::int32_t>& ids, TklCTLTable<std::int32_t>* seenBy = nullptr) const;
  static bool Apart(const FloatBox& a, const FloatBox& b) {
    return (a.High[0] < b.Low[0]) | (b.High[0] < a.Low[0]) | (a.High[1] < b.Low[1]) | (b.High[1] < a.Low[1]) |
           (a.High[2] < b.Low[2]) | (b.High[2] < a.Low[2]);
  }
  // A key's cell in the array.
  std::int32_t Place(const Key& key) const {
    const auto along = [](std::int64_t v, std::int64_t from, std::int64_t size) {
      return std::clamp(v - from, std::int64_t{0}, size - 1);
    };
    return static_cast<std::int32_t>(along(key.X, origin_.X, across_[0]) +
                                     across_[0] * (along(key.Y, origin_.Y, across_[1]) +
                                                   across_[1] * along(key.Z, origin_.Z, across_[2])));
  }
  // The cell's place in the keys; a new one when asked to add; -1 for none.
  std::int32_t Find(const Key& key) const;
  std::int32_t FindOrAdd(const Key& key);
  template <class Visit>
  void VisitCell(const Key& key, Visit& visit) const {
    const std::int32_t cell = Find(key);
    if (cell < 0) return;
    const std::size_t end = start_[static_cast<std::size_t>(cell) + 1];
    for (std::size_t at = start_[static_cast<std::size_t>(cell)]; at < end; ++at) visit(entries_[at].Id);
  }

  // The array's first cell and its size along each axis; none when hashed.
  Key origin_{0, 0, 0};
  std::int64_t across_[3] = {0, 0, 0};
  CellTable cells_{1024};
  // Where each cell's entries begin, and the end of the last.
  TklCTLTable<std::uint32_t> start_;
  TklCTLTable<Entry> entries_;
  // Each added line's box and id (until Freeze), and its cells in order.
  TklCTLTable<Entry> added_;
  TklCTLTable<std::int32_t> addedCells_;
  TklCTLTable<std::uint32_t> addedCellStart_;
  // Per cell, the added line that last counted in it.
  TklCTLTable<std::int32_t> lastAdded_;
  // The most lines in one cell, once frozen.
  std::size_t mostInACell_ = 0;
  // Some line is in more than kFewCells cells.
  bool anySpread_ = false;
};

template <class Pair, class Ahead>
void TklCTLSegmentGrid::PairsInCells(std::size_t most, Pair&& pair, Ahead&& ahead) const {
  // A cell's boxes by coordinate, so that one box is tested against the
  // next ones a block at a time: a block of a known size becomes vector
  // code. The rows run on to whole blocks; what lies beyond the cell's own
  // boxes is tested too, and never read.
  constexpr std::size_t kBlock = 8;
  const std::size_t room = (most / kBlock + 1) * kBlock;
  std::vector<float> side[6];
  for (std::vector<float>& values : side) values.resize(room);
  std::vector<std::int32_t> apart(room);
  // So many entries on, whatever the empty cells between.
  constexpr std::size_t kEntriesAhead = 48;
  std::size_t aheadTo = 0;
  for (std::size_t cell = 0; cell + 1 < start_.size(); ++cell) {
    const std::size_t aheadEnd = std::min<std::size_t>(start_[cell + 1] + kEntriesAhead, entries_.size());
    for (; aheadTo < aheadEnd; ++aheadTo) ahead(entries_[aheadTo].Id);
    const Entry* begin = entries_.data() + start_[cell];
    const auto count = static_cast<std::size_t>(start_[cell + 1] - start_[cell]);
    if (count < 2 || count > most) continue;
    // Two spread lines are left to the walk: a cell of those alone gives none.
    if (std::all_of(begin, begin + count, [](const Entry& e) { return e.Spread; })) continue;
    float* lx = side[0].data();
    float* ly = side[1].data();
    float* lz = side[2].data();
    float* hx = side[3].data();
    float* hy = side[4].data();
    float* hz = side[5].data();
    for (std::size_t i = 0; i < count; ++i) {
      lx[i] = begin[i].Box.Low[0], ly[i] = begin[i].Box.Low[1], lz[i] = begin[i].Box.Low[2];
      hx[i] = begin[i].Box.High[0], hy[i] = begin[i].Box.High[1], hz[i] = begin[i].Box.High[2];
    }
    const std::size_t rows = (count + kBlock - 1) / kBlock * kBlock;
    std::int32_t* out = apart.data();
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const float alx = lx[i], aly = ly[i], alz = lz[i], ahx = hx[i], ahy = hy[i], ahz = hz[i];
      for (std::size_t block = (i + 1) / kBlock * kBlock; block < rows; block += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) {
          const std::size_t j = block + k;
          out[j] = (ahx < lx[j]) | (hx[j] < alx) | (ahy < ly[j]) | (hy[j] < aly) | (ahz < lz[j]) | (hz[j] < alz);
        }
      }
      const bool spread = begin[i].Spread;
      for (std::size_t j = i + 1; j < count; ++j) {
        if (!out[j] && !(spread && begin[j].Spread)) pair(begin[i].Id, begin[j].Id);
      }
    }
  }
}
