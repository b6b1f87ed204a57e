#pragma once
// For one line of the graph, how many connections hold nodes of it and of
// each other line, beyond the first few it keeps itself: the lines of a long
// line crossed by many, or of a place where many lines meet. Open-addressed
// in one array of the line's own, so a line's lookups stay in a few cache
// lines however large the graph.

#include <cstddef>
#include <cstdint>
#include <vector>

class TklCTLLine;

class TklCTLLineCounts {
 public:
  // Adds delta to the other line's count; a count that drops to 0 or below
  // removes the line.
  void Add(const TklCTLLine* line, int delta);
  bool Contains(const TklCTLLine* line) const;

 private:
  struct Slot {
    const TklCTLLine* Line = nullptr;
    int Count = 0;
  };
  static std::size_t Hash(const TklCTLLine* line);
  // The slot holding the line, or the empty slot where it would go.
  std::size_t Find(const TklCTLLine* line) const;
  void Grow(std::size_t slots);
  void Erase(std::size_t at);

  // A power of two, at most half full; an empty slot has no line.
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};
