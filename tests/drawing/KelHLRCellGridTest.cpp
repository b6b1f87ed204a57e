#include "drawing/KelHLRCellGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

TklHLRViewBounds Bounds(double minX, double minY, double maxX, double maxY) {
  TklHLRViewBounds b;
  b.MinX = minX;
  b.MinY = minY;
  b.MaxX = maxX;
  b.MaxY = maxY;
  return b;
}

// A grid as a map of cells, each a list in the order numbers came: what the
// pass's grid has to give, wherever it keeps a cell.
class MapGrid {
 public:
  explicit MapGrid(double cell) : cell_(cell) {}
  void Add(const TklHLRViewBounds& b, int number) {
    ForCells(b, [&](std::int64_t x, std::int64_t y) { cells_[{x, y}].push_back(number); });
  }
  std::vector<int> Numbers(const TklHLRViewBounds& b) const {
    std::vector<int> numbers;
    ForCells(b, [&](std::int64_t x, std::int64_t y) {
      const auto found = cells_.find({x, y});
      if (found != cells_.end()) numbers.insert(numbers.end(), found->second.begin(), found->second.end());
    });
    return numbers;
  }

 private:
  template <class Visit>
  void ForCells(const TklHLRViewBounds& b, Visit&& visit) const {
    const auto x0 = static_cast<std::int64_t>(std::floor((b.MinX - 1e-9) / cell_));
    const auto x1 = static_cast<std::int64_t>(std::floor((b.MaxX + 1e-9) / cell_));
    const auto y0 = static_cast<std::int64_t>(std::floor((b.MinY - 1e-9) / cell_));
    const auto y1 = static_cast<std::int64_t>(std::floor((b.MaxY + 1e-9) / cell_));
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) visit(x, y);
    }
  }

  double cell_;
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<int>> cells_;
};

std::vector<int> GridNumbers(const TklHLRCellGrid& grid, const TklHLRViewBounds& b) {
  std::vector<int> numbers;
  grid.ForNumbers(b, [&](int number) { numbers.push_back(number); });
  return numbers;
}

}  // namespace

// Lines planned over an extent, then pieces inside it, on its edge and past
// it, and faces anywhere: every face finds the numbers a map of cells gives,
// in the same order, whether the cells lie in the array or outside it, or
// all outside where the lines lie too sparsely for an array, or a cell
// outgrows the room it was planned with.
TEST(KelHLRCellGrid, FacesFindTheNumbersOfAMapOfCellsInItsOrder) {
  struct Case {
    const char* Name;
    double Spread;  // the lines' extent, in cells
    double Room;
    bool Array;
  };
  for (const Case& c : {Case{"planned", 40, 2.5, true}, Case{"tight room", 40, 0.5, true},
                        Case{"sparse", 1e6, 2.5, false}}) {
    std::mt19937_64 random(75);
    std::uniform_real_distribution<double> at(-c.Spread / 2, c.Spread / 2);
    std::uniform_real_distribution<double> size(0, 3);
    const double cell = 1.25;
    auto randomBounds = [&](double scale) {
      const double x = at(random) * scale * cell;
      const double y = at(random) * scale * cell;
      return Bounds(x, y, x + size(random) * cell, y + size(random) * cell);
    };
    TklHLRCellGrid grid;
    grid.Reset(cell);
    MapGrid reference(cell);
    std::vector<TklHLRViewBounds> lines;
    for (int k = 0; k < 300; ++k) lines.push_back(randomBounds(1));
    grid.Plan(lines, c.Room);
    EXPECT_EQ(grid.ArrayCellCount() > 0, c.Array) << c.Name;
    int number = 0;
    for (const TklHLRViewBounds& b : lines) {
      grid.Add(b, number);
      reference.Add(b, number++);
    }
    // Pieces inside the extent and up to half again past it, a line exactly
    // on a cell's edge, and one cell taking many.
    for (int k = 0; k < 300; ++k) {
      const TklHLRViewBounds b = randomBounds(k % 3 == 0 ? 1.5 : 1);
      grid.Add(b, number);
      reference.Add(b, number++);
    }
    for (const TklHLRViewBounds& b : {Bounds(2 * cell, 0, 3 * cell, cell), Bounds(0, 0, 0, 0)}) {
      for (int k = 0; k < 40; ++k) {
        grid.Add(b, number);
        reference.Add(b, number++);
      }
    }
    for (int k = 0; k < 300; ++k) {
      const TklHLRViewBounds face = randomBounds(k % 2 == 0 ? 2 : 1);
      EXPECT_EQ(GridNumbers(grid, face), reference.Numbers(face)) << c.Name << " " << k;
    }
    EXPECT_EQ(GridNumbers(grid, Bounds(0, 0, 0, 0)), reference.Numbers(Bounds(0, 0, 0, 0))) << c.Name;
    EXPECT_GT(grid.CellCount(), 0U) << c.Name;
    // Reset, the grid holds nothing.
    grid.Reset(cell);
    EXPECT_TRUE(GridNumbers(grid, Bounds(-3 * cell, -3 * cell, 3 * cell, 3 * cell)).empty()) << c.Name;
    EXPECT_EQ(grid.CellCount(), 0U) << c.Name;
  }
}
