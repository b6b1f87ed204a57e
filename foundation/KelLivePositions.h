#pragma once
// Which positions of a list hold a live entry, for a list that leaves a
// position empty when its entry goes and closes the gaps only now and then:
// the number of live entries before a position, and the position of the
// n-th live entry, each in a logarithmic number of steps. One bit a position
// and a count tree over words of 64 positions: a list of 100,000 positions
// keeps this in 19 KB, so looking up and marking positions stays in the
// core's own cache however the positions are visited.

#include <cstddef>
#include <cstdint>
#include <vector>

class TklLivePositions {
 public:
  std::size_t Size() const { return size_; }
  bool IsLive(std::size_t at) const { return (words_[at / 64] >> (at % 64)) & 1u; }

  void Clear();
  // Count positions, every one live.
  void AssignLive(std::size_t count);
  // One position more at the end.
  void Append(bool live);
  // One position less at the end.
  void PopBack();
  // The position's entry went.
  void Kill(std::size_t at);

  // Live positions before the position.
  std::size_t LiveBefore(std::size_t at) const;
  // The position of the live entry with the given index among the live ones.
  std::size_t PositionOf(std::size_t index) const;

 private:
  static std::size_t LowBit(std::size_t i) { return i & (~i + 1); }
  // Live positions of the words before the word.
  std::size_t LiveBeforeWord(std::size_t word) const;
  void AddToWord(std::size_t word, std::int32_t delta);

  std::vector<std::uint64_t> words_;
  // Count tree over the words' live counts (tree_[i - 1] holds words
  // i - LowBit(i) to i - 1).
  std::vector<std::int32_t> tree_;
  std::size_t size_ = 0;
};
