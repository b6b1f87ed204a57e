#pragma once
// Refilling the commands' own part and entity lists on every redisplay.
// The new content is gathered into a flat array first, read from the part
// pointers alone; a list that already holds it, in order, is left as it is,
// so an unchanged redisplay does not disconnect and connect again the watch
// every listed object keeps on its list. Nobody listens to these lists'
// change signals; the content and its order are what a rebuild leaves.

#include "foundation/KelAddressMap.h"

#include <span>
#include <vector>

class Assemblytyp;
class Partyp;
class TklCollection;
class TklEntities;
class TklEntity;
class TklObject;
class TklParts;

// A set of objects by address: one flat table, no allocation per member.
class TklObjectSet {
 public:
  explicit TklObjectSet(std::size_t expected = 0) { members_.Reserve(expected); }
  // Whether the object was not a member before.
  bool Insert(const TklObject* object) { return members_.Insert(object, true).second; }
  bool Contains(const TklObject* object) const { return members_.Contains(object); }

 private:
  TklAddressMap<bool> members_;
};

// The members of the list, as a set.
TklObjectSet ObjectSetOf(const TklCollection& list);

// Makes the list hold the parts in order, as emptying it and adding each
// would.
void RefillPartList(TklParts& list, std::span<Partyp* const> parts);
void RefillEntityList(TklEntities& list, std::span<TklEntity* const> entities);

// The entries of the first list that are entries of the second, in order
// (what keeping only those leaves), or the entries left when each entry of
// the second takes out the first remaining entry of its item (what removing
// the second's entries leaves).
std::vector<Partyp*> PartsIn(const TklParts& parts, const TklParts& others);
std::vector<Partyp*> PartsLessThose(const TklParts& parts, const TklParts& others);

// The same two sides without a table, where the entries of parts are
// distinct (a design's parts) and the entries of others stand among them in
// the same order (a selection in design order): keeping others' entries
// then leaves others' entries, and removing them leaves the rest, both
// found by one pass over the two lists. Makes the list hold the kept side
// (kept true) or the rest, as RefillPartList would, and answers true;
// answers false, the list untouched, when others' entries are not so
// placed.
bool RefillSideInOrder(TklParts& list, const TklParts& parts, const TklParts& others, bool kept);

// The same two sides where parts holds the design's parts in its order (its
// part i at entry i - 1, each once): each of others' parts is marked by its
// place in the design, a bit a place, and either side is read off the marks
// in one pass; a part of others not in the design marks nothing. Makes the
// list hold the kept side (kept true) or the rest, as RefillPartList would.
void RefillSideByPlace(TklParts& list, const Assemblytyp& design, const TklParts& parts, const TklParts& others,
                       bool kept);
