#pragma once
// What a design finds its parts by: the part with an ID, and the highest ID,
// each in constant time. The index is kept up to date by the design as parts
// are appended, leave and change their IDs; a change it cannot follow cheaply
// only marks it stale, and the next question rebuilds it from the list in one
// pass. It answers exactly what a scan of the list in order would:
// - the part with an ID is the first in list order with that ID (ID 0 names
//   no part);
// - the highest ID is at least 0.
// While some ID is held by two parts, a part of that ID leaving the list or
// changing places marks it stale.

#include "foundation/KelAlignedMapping.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Partyp;

class PartIndextyp {
 public:
  using PartList = std::vector<std::unique_ptr<Partyp>>;

  // Over the design's list, which must outlive it.
  explicit PartIndextyp(const PartList& parts) : parts_(&parts) {}

  // The first part in list order with the ID; null for none and for ID 0.
  Partyp* PartWithID(std::int32_t id) const;
  // The highest ID of any part, at least 0.
  std::int32_t MaxID() const;
  // Whether two parts of the list share a nonzero ID.
  bool HasRepeatedID() const;
  // A number that every notification below (Reserve aside) replaces by one
  // no index of this process has had: two asks that read the same number
  // see the same parts in the same places with the same IDs. A reader may
  // keep what it learnt of the list for as long as the number stays.
  std::uint64_t Stamp() const { return stamp_; }

  // The part was appended at the end of the list.
  void Appended(const Partyp& part);
  // The part, still holding its ID, left the list or is about to.
  void Leaving(const Partyp& part);
  // The part in the list changed its ID from old; parts' list indexes must be
  // current.
  void IDChanged(const Partyp& part, std::int32_t old);
  // Two parts of the list changed places.
  void Swapped() {
    Stamped();
    if (repeated_) valid_ = false;
  }
  // The list changed in some other way.
  void Invalidate() {
    Stamped();
    valid_ = false;
  }
  // Room for n parts in all, so that appending up to them does not grow
  // the index on the way.
  void Reserve(std::size_t n) {
    if (valid_) byID_.Reserve(n);
  }
  // The list is empty.
  void Clear();
  // This index's list now holds, as they were, the parts of the other's,
  // which is empty: the other's index becomes this one's.
  void TakeOver(PartIndextyp& other);

 private:
  // The highest IDs above 0, each with the number of parts holding it: the
  // top one, and the one below it where known.
  struct Highest {
    std::int32_t Value = 0;
    int Count = 0;
  };

  // An open-addressed table from nonzero IDs to parts, with linear probing:
  // one flat array, no allocation per part.
  class Table {
   public:
    Partyp* Find(std::int32_t id) const;
    // The part now holding the ID: the given one when the ID was free.
    Partyp*& Insert(std::int32_t id, Partyp* part);
    void Erase(std::int32_t id);
    // Empty, with room for n IDs without growing.
    void Reset(std::size_t n);
    // Room for n IDs without growing, the entries kept.
    void Reserve(std::size_t n) {
      if (2 * n > slots_.size()) Rehash(n);
    }

   private:
    struct Slot {
      std::int32_t ID = 0;
      Partyp* Part = nullptr;
    };
    std::size_t Home(std::int32_t id) const;
    void Grow();
    // The entries again, in a table with room for n.
    void Rehash(std::size_t n);

    // A large design's table lies in huge pages of its own.
    std::vector<Slot, TklHugePageAllocator<Slot>> slots_;
    std::size_t used_ = 0;
    int shift_ = 64;
  };

  void Stamped() { stamp_ = NextStamp(); }
  static std::uint64_t NextStamp();

  void Rebuild() const;
  void RescanHighest() const;
  // The part's ID enters the map; last when the part is the last of the list.
  void AddID(const Partyp& part, bool last);
  void RemoveID(const Partyp& part, std::int32_t id);
  void AddToHighest(std::int32_t id) const;
  void RemoveFromHighest(std::int32_t id) const;

  const PartList* parts_;
  std::uint64_t stamp_ = NextStamp();
  mutable Table byID_;
  // The map and the highest IDs, or only the highest IDs, are current.
  mutable bool valid_ = true;
  mutable bool maxValid_ = true;
  // Some ID was seen twice; it may have gone since.
  mutable bool repeated_ = false;
  mutable Highest top_;
  mutable Highest second_;
  mutable bool secondKnown_ = true;
};
