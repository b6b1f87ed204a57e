/*
 * Keeps one live bit per position in words_ and a Fenwick tree of live counts per word in tree_,
 * so that counting and searching can skip whole words. The two must agree: Append and Kill change
 * a bit and pass the difference to AddToWord, while AssignLive builds both afresh.
 */
#include "foundation/KelLivePositions.h"

#include <bit>

void TklLivePositions::Clear() {
  words_.clear();
  tree_.clear();
  size_ = 0;
}

void TklLivePositions::AssignLive(std::size_t count) {
  size_ = count;
  words_.assign((count + 63) / 64, ~std::uint64_t{0});
  // With 130 positions the third word keeps 2 bits, mask 3. Bits past the end must stay 0, or they
  // would be counted as live.
  if (count % 64 != 0) words_.back() = (std::uint64_t{1} << (count % 64)) - 1;
  tree_.assign(words_.size(), 0);
  for (std::size_t i = 0; i < words_.size(); ++i) {
    tree_[i] += std::popcount(words_[i]);
    if (const std::size_t parent = i + 1 + LowBit(i + 1); parent <= tree_.size()) tree_[parent - 1] += tree_[i];
  }
}

void TklLivePositions::Append(bool live) {
  if (size_ % 64 == 0) {
    words_.push_back(0);
    // The new node holds the counts of the words below it in the tree.
    const std::size_t i = tree_.size() + 1;
    std::int32_t value = 0;
    for (std::size_t k = i - 1; k > i - LowBit(i); k -= LowBit(k)) value += tree_[k - 1];
    tree_.push_back(value);
  }
  if (live) {
    words_[size_ / 64] |= std::uint64_t{1} << (size_ % 64);
    AddToWord(size_ / 64, 1);
  }
  ++size_;
}

// The list must not be empty, or size_ wraps around.
void TklLivePositions::PopBack() {
  --size_;
  Kill(size_);
  if (size_ % 64 == 0) {
    words_.pop_back();
    tree_.pop_back();
  }
}

void TklLivePositions::Kill(std::size_t at) {
  const std::uint64_t bit = std::uint64_t{1} << (at % 64);
  // A second Kill of the same position must not lower the counts again.
  if (!(words_[at / 64] & bit)) return;
  words_[at / 64] &= ~bit;
  AddToWord(at / 64, -1);
}

void TklLivePositions::AddToWord(std::size_t word, std::int32_t delta) {
  for (std::size_t i = word + 1; i <= tree_.size(); i += LowBit(i)) tree_[i - 1] += delta;
}

std::size_t TklLivePositions::LiveBeforeWord(std::size_t word) const {
  std::int64_t sum = 0;
  for (std::size_t i = word; i > 0; i -= LowBit(i)) sum += tree_[i - 1];
  return static_cast<std::size_t>(sum);
}

std::size_t TklLivePositions::LiveBefore(std::size_t at) const {
  const std::size_t word = at / 64;
  std::size_t count = LiveBeforeWord(word);
  // On a word boundary no word is read, so at may equal Size() even when no further word exists.
  if (at % 64 != 0) count += static_cast<std::size_t>(std::popcount(words_[word] & ((std::uint64_t{1} << (at % 64)) - 1)));
  return count;
}

std::size_t TklLivePositions::PositionOf(std::size_t index) const {
  // The word holding it, down the tree, then the bit within the word.
  std::size_t word = 0;
  auto remaining = static_cast<std::int64_t>(index) + 1;
  std::size_t step = 1;
  while (step * 2 <= tree_.size()) step *= 2;
  for (; step > 0; step /= 2) {
    // The index must be below the live count. With word counts 3 and 5, index 3 starts with 4
    // remaining: step 2 covers 8 and is refused, step 1 covers 3 and is taken, leaving the first
    // live bit of word 1.
    if (word + step <= tree_.size() && tree_[word + step - 1] < remaining) {
      word += step;
      remaining -= tree_[word - 1];
    }
  }
  std::uint64_t bits = words_[word];
  for (; remaining > 1; --remaining) bits &= bits - 1;
  return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}
