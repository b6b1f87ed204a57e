#pragma once
// For pairs of the graph's lines, from one line to another, how many
// connections hold nodes of both. A line keeps the counts of its first few
// connected lines itself; those of a line connected to many more (a long
// line crossed by many) go here. One table for the whole graph,
// open-addressed in one array: no heap block per line, and a probe or two
// to find a pair.

#include <cstddef>
#include <cstdint>
#include <vector>

class TklCTLLine;

class TklCTLLinePairs {
 public:
  void Clear();
  // Adds delta to the count from one line to the other; a count that drops
  // to 0 or below removes the pair.
  void Add(const TklCTLLine* from, const TklCTLLine* to, int delta);
  bool Contains(const TklCTLLine* from, const TklCTLLine* to) const;

 private:
  struct Slot {
    const TklCTLLine* From = nullptr;
    const TklCTLLine* To = nullptr;
    int Count = 0;
  };
  static std::size_t Hash(const TklCTLLine* from, const TklCTLLine* to);
  // The slot holding the pair, or the empty slot where it would go.
  std::size_t Find(const TklCTLLine* from, const TklCTLLine* to) const;
  void Grow(std::size_t slots);
  void Erase(std::size_t at);

  // A power of two, at most half full; an empty slot has no From.
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};
