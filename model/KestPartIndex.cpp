#include "model/KestPartIndex.h"

#include "model/KestPart.h"

#include <algorithm>
#include <atomic>
#include <utility>

Partyp* PartIndextyp::PartWithID(std::int32_t id) const {
  if (id == 0) return nullptr;
  if (!valid_) Rebuild();
  return byID_.Find(id);
}

std::int32_t PartIndextyp::MaxID() const {
  if (!valid_) Rebuild();
  if (!maxValid_) RescanHighest();
  return top_.Value;
}

bool PartIndextyp::HasRepeatedID() const {
  // A repeat once seen may have gone since; only a rebuild tells for sure.
  if (!valid_ || repeated_) Rebuild();
  return repeated_;
}

std::uint64_t PartIndextyp::NextStamp() {
  // Shared by every design of every thread, so that no two states of any
  // list share a number.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void PartIndextyp::Appended(const Partyp& part) {
  Stamped();
  if (!valid_) return;
  AddID(part, true);
  if (maxValid_) AddToHighest(part.GetID());
}

void PartIndextyp::Leaving(const Partyp& part) {
  Stamped();
  if (!valid_) return;
  RemoveID(part, part.GetID());
  if (maxValid_) RemoveFromHighest(part.GetID());
}

void PartIndextyp::IDChanged(const Partyp& part, std::int32_t old) {
  Stamped();
  if (!valid_) return;
  RemoveID(part, old);
  if (!valid_) return;
  AddID(part, false);
  if (!maxValid_) return;
  RemoveFromHighest(old);
  if (maxValid_) AddToHighest(part.GetID());
}

void PartIndextyp::Clear() {
  Stamped();
  byID_.Reset(0);
  valid_ = maxValid_ = secondKnown_ = true;
  repeated_ = false;
  top_ = second_ = {};
}

void PartIndextyp::TakeOver(PartIndextyp& other) {
  const PartList* parts = parts_;
  *this = std::move(other);
  parts_ = parts;
  Stamped();
  other.Clear();
}

void PartIndextyp::Rebuild() const {
  byID_.Reset(parts_->size());
  repeated_ = false;
  for (const auto& part : *parts_) {
    const std::int32_t id = part->GetID();
    if (id != 0 && byID_.Insert(id, part.get()) != part.get()) repeated_ = true;
  }
  valid_ = true;
  RescanHighest();
}

void PartIndextyp::RescanHighest() const {
  top_ = second_ = {};
  secondKnown_ = true;
  maxValid_ = true;
  for (const auto& part : *parts_) AddToHighest(part->GetID());
}

void PartIndextyp::AddID(const Partyp& part, bool last) {
  const std::int32_t id = part.GetID();
  if (id == 0) return;
  Partyp*& holder = byID_.Insert(id, const_cast<Partyp*>(&part));
  if (holder == &part) return;
  repeated_ = true;
  // The first in list order keeps the ID.
  if (!last && part.listIndex_ < holder->listIndex_) holder = const_cast<Partyp*>(&part);
}

void PartIndextyp::RemoveID(const Partyp& part, std::int32_t id) {
  if (id == 0) return;
  const Partyp* holder = byID_.Find(id);
  if (holder == &part && !repeated_) {
    byID_.Erase(id);
    return;
  }
  // A later part with the same ID may now come first: found again by a scan.
  // A part that is not the first with its ID changes nothing.
  if (!holder || holder == &part || !repeated_) valid_ = false;
}

void PartIndextyp::AddToHighest(std::int32_t id) const {
  if (id <= 0) return;
  if (id > top_.Value) {
    second_ = top_;
    secondKnown_ = true;
    top_ = {id, 1};
  } else if (id == top_.Value) {
    ++top_.Count;
  } else if (secondKnown_) {
    if (id > second_.Value) {
      second_ = {id, 1};
    } else if (id == second_.Value) {
      ++second_.Count;
    }
  }
}

void PartIndextyp::RemoveFromHighest(std::int32_t id) const {
  if (id <= 0) return;
  if (id == top_.Value) {
    if (--top_.Count > 0) return;
    if (!secondKnown_) {
      maxValid_ = false;
      return;
    }
    // What lies below the new top is known only when nothing does.
    top_ = second_;
    second_ = {};
    secondKnown_ = top_.Value == 0;
  } else if (secondKnown_ && id == second_.Value) {
    if (--second_.Count == 0) secondKnown_ = false;
  }
}

// A run of 16 consecutive IDs keeps to one stretch of 16 slots (four cache
// lines), which Fibonacci hashing of the run places, the top bits of the
// product picking the stretch. A design's IDs are mostly consecutive, and a
// part is linked with its neighbours: appending a part and finding its
// partners then touch slots already in the cache, where hashing every ID
// apart missed the cache on nearly every step of a large design. IDs that
// share their run are at most 16, so no pattern of IDs crowds a stretch
// more than it would crowd a slot of a table hashed by run.
std::size_t PartIndextyp::Table::Home(std::int32_t id) const {
  const auto bits = static_cast<std::uint32_t>(id);
  const auto stretch =
      static_cast<std::size_t>((static_cast<std::uint64_t>(bits >> 4) * 0x9E3779B97F4A7C15ull) >> shift_);
  return (stretch & ~std::size_t{15}) | (bits & 15u);
}

Partyp* PartIndextyp::Table::Find(std::int32_t id) const {
  if (used_ == 0) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(id);; i = (i + 1) & mask) {
    if (slots_[i].ID == id) return slots_[i].Part;
    if (slots_[i].ID == 0) return nullptr;
  }
}

Partyp*& PartIndextyp::Table::Insert(std::int32_t id, Partyp* part) {
  // At most half full, so that probes stay short and always end.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(id);
  while (slots_[i].ID != 0 && slots_[i].ID != id) i = (i + 1) & mask;
  if (slots_[i].ID == 0) {
    slots_[i] = {id, part};
    ++used_;
  }
  return slots_[i].Part;
}

void PartIndextyp::Table::Erase(std::int32_t id) {
  if (used_ == 0) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(id);
  while (slots_[hole].ID != id) {
    if (slots_[hole].ID == 0) return;
    hole = (hole + 1) & mask;
  }
  // Later entries of the run move back into the hole when their home slot
  // does not lie between the hole and them, so every probe still finds them.
  for (std::size_t j = (hole + 1) & mask; slots_[j].ID != 0; j = (j + 1) & mask) {
    const std::size_t home = Home(slots_[j].ID);
    const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (!between) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = {};
  --used_;
}

void PartIndextyp::Table::Reset(std::size_t n) {
  used_ = 0;
  if (n == 0) {
    slots_ = {};
    shift_ = 64;
    return;
  }
  std::size_t size = 16;
  int bits = 4;
  while (size < 2 * n) {
    size *= 2;
    ++bits;
  }
  // A large table is filled in huge pages (see slots_): a fresh design's
  // load would otherwise fault it in a page at a time.
  std::vector<Slot, TklHugePageAllocator<Slot>> slots(size);
  slots_ = std::move(slots);
  shift_ = 64 - bits;
}

void PartIndextyp::Table::Grow() { Rehash(std::max<std::size_t>(slots_.size(), 8)); }

void PartIndextyp::Table::Rehash(std::size_t n) {
  std::vector<Slot, TklHugePageAllocator<Slot>> old = std::move(slots_);
  Reset(n);
  for (const Slot& slot : old) {
    if (slot.ID != 0) Insert(slot.ID, slot.Part);
  }
}
