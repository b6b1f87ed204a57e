#pragma once
// The last few results of a costly function of some numbers, kept per
// thread by its caller. A weld asks the same few questions of the same few
// parts over and over (an axis's placement, how two tubes lie to each
// other); each answer costs several arctangents and sines. Keys are compared
// bit for bit, so a result is only reused for exactly the numbers it was
// made from, and comes out as it would have been made afresh (a NaN key
// matches only the same NaN; 0 and -0 are different keys).

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

template <std::size_t KeySize, class Value, std::size_t Slots = 8>
class TklRecentResults {
 public:
  using Key = std::array<double, KeySize>;

  // The result last given is tried first: the same question mostly comes
  // several times running.
  template <class Make>
  const Value& Get(const Key& key, const Make& make) {
    if (used_ > 0 && SameBits(keys_[last_], key)) return values_[last_];
    for (std::size_t i = 0; i < used_; ++i)
      if (i != last_ && SameBits(keys_[i], key)) {
        last_ = i;
        return values_[i];
      }
    const std::size_t slot = next_;
    last_ = slot;
    next_ = (next_ + 1) % Slots;
    used_ = std::max(used_, next_ == 0 ? Slots : next_);
    keys_[slot] = key;
    values_[slot] = make();
    return values_[slot];
  }

 private:
  static bool SameBits(const Key& a, const Key& b) {
    for (std::size_t k = 0; k < KeySize; ++k)
      if (std::bit_cast<std::uint64_t>(a[k]) != std::bit_cast<std::uint64_t>(b[k])) return false;
    return true;
  }

  std::array<Key, Slots> keys_{};
  std::array<Value, Slots> values_{};
  std::size_t used_ = 0;
  std::size_t next_ = 0;
  std::size_t last_ = 0;
};
