#include "model/KestPartIndex.h"

#include "model/KestPart.h"

#include <algorithm>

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

void PartIndextyp::Appended(const Partyp& part) {
  if (!valid_) return;
  AddID(part, true);
  if (maxValid_) AddToHighest(part.GetID());
}

void PartIndextyp::Leaving(const Partyp& part) {
  if (!valid_) return;
  RemoveID(part, part.GetID());
  if (maxValid_) RemoveFromHighest(part.GetID());
}

void PartIndextyp::IDChanged(const Partyp& part, std::int32_t old) {
  if (!valid_) return;
  RemoveID(part, old);
  if (!valid_) return;
  AddID(part, false);
  if (!maxValid_) return;
  RemoveFromHighest(old);
  if (maxValid_) AddToHighest(part.GetID());
}

void PartIndextyp::Clear() {
  byID_.Reset(0);
  valid_ = maxValid_ = secondKnown_ = true;
  repeated_ = false;
  top_ = second_ = {};
}

void PartIndextyp::TakeOver(PartIndextyp& other) {
  const PartList* parts = parts_;
  *this = std::move(other);
  parts_ = parts;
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

// A design numbers its parts in order, and neighbouring parts mostly have
// neighbouring IDs: each run of 64 consecutive IDs shares one aligned group
// of 64 slots (16 cache lines), so a walk along linked parts finds their IDs
// in lines it has just read rather than one scattered line per part. The
// groups are spread by Fibonacci hashing of the ID's upper bits (the top bits
// of the product pick the slot), so IDs 64 apart land far apart.
std::size_t PartIndextyp::Table::Home(std::int32_t id) const {
  const auto bits = static_cast<std::uint32_t>(id);
  const auto group =
      static_cast<std::size_t>((static_cast<std::uint64_t>(bits >> 6) * 0x9E3779B97F4A7C15ull) >> shift_);
  return (group ^ (bits & 63u)) & (slots_.size() - 1);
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
  slots_.assign(size, Slot{});
  shift_ = 64 - bits;
}

void PartIndextyp::Table::Grow() {
  std::vector<Slot> old = std::move(slots_);
  Reset(std::max<std::size_t>(old.size(), 8));
  for (const Slot& slot : old) {
    if (slot.ID != 0) Insert(slot.ID, slot.Part);
  }
}
