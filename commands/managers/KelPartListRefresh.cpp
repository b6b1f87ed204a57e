#include "commands/managers/KelPartListRefresh.h"

#include "drawing/KelEntities.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"

#include <algorithm>

TklObjectSet ObjectSetOf(const TklCollection& list) {
  const std::vector<TklObject*>& entries = list.Items();
  TklObjectSet set(entries.size());
  for (const TklObject* entry : entries) set.Insert(entry);
  return set;
}

namespace {

template <class T>
bool EntriesAre(const std::vector<TklObject*>& entries, std::span<T* const> items) {
  return std::equal(entries.begin(), entries.end(), items.begin(), items.end(),
                    [](const TklObject* entry, const T* item) { return entry == static_cast<const TklObject*>(item); });
}

}  // namespace

void RefillPartList(TklParts& list, std::span<Partyp* const> parts) {
  if (!list.IsSortedByIndex() && EntriesAre<Partyp>(list.Items(), parts)) return;
  list.Clear();
  for (Partyp* part : parts) list.AddPart(part);
}

void RefillEntityList(TklEntities& list, std::span<TklEntity* const> entities) {
  if (EntriesAre<TklEntity>(list.ChildEntries(), entities)) return;
  list.Clear();
  for (TklEntity* entity : entities) list.Add(entity);
}

std::vector<Partyp*> PartsIn(const TklParts& parts, const TklParts& others) {
  const TklObjectSet kept = ObjectSetOf(others);
  std::vector<Partyp*> in;
  for (TklObject* entry : parts.Items()) {
    if (kept.Contains(entry)) in.push_back(static_cast<Partyp*>(entry));
  }
  return in;
}

std::vector<Partyp*> PartsLessThose(const TklParts& parts, const TklParts& others) {
  // How many entries of each item are still to go.
  TklAddressMap<int> going;
  going.Reserve(static_cast<std::size_t>(others.Count()));
  for (const TklObject* entry : others.Items()) ++*going.Insert(entry, 0).first;
  std::vector<Partyp*> left;
  for (TklObject* entry : parts.Items()) {
    int* count = going.Find(entry);
    if (count && *count > 0) {
      --*count;
    } else {
      left.push_back(static_cast<Partyp*>(entry));
    }
  }
  return left;
}

namespace {

// Hands each entry of the side asked for, with its place in entries, to the
// visit, while others' entries are met in order; whether they all were.
template <class Visit>
bool VisitSideInOrder(const std::vector<TklObject*>& entries, const std::vector<TklObject*>& others, bool kept,
                      Visit&& visit) {
  // Past this many entries not met, too few are left to meet the rest.
  if (others.size() > entries.size()) return false;
  const std::size_t spare = entries.size() - others.size();
  std::size_t met = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool held = met < others.size() && others[met] == entries[i];
    if (held) {
      ++met;
    } else if (i - met >= spare) {
      return false;
    }
    if (held == kept) visit(i);
  }
  return met == others.size();
}

// Makes the list hold the entries the walk hands to its visit, by place in
// entries, as RefillPartList would: the first walk also tells whether the
// list already holds them, and only a list that does not is walked again
// to fill it. Answers false, the list untouched, when the walk does.
template <class Walk>
bool RefillSide(TklParts& list, const std::vector<TklObject*>& entries, Walk&& walk) {
  const std::vector<TklObject*>& current = list.Items();
  bool same = !list.IsSortedByIndex();
  std::size_t side = 0;
  const bool walked = walk([&](std::size_t i) {
    same = same && side < current.size() && current[side] == entries[i];
    ++side;
  });
  if (!walked) return false;
  if (same && side == current.size()) return true;
  std::vector<Partyp*> content;
  content.reserve(side);
  walk([&](std::size_t i) { content.push_back(static_cast<Partyp*>(entries[i])); });
  RefillPartList(list, content);
  return true;
}

}  // namespace

bool RefillSideInOrder(TklParts& list, const TklParts& parts, const TklParts& others, bool kept) {
  const std::vector<TklObject*>& entries = parts.Items();
  return RefillSide(list, entries,
                    [&](auto&& visit) { return VisitSideInOrder(entries, others.Items(), kept, visit); });
}

void RefillSideByPlace(TklParts& list, const Assemblytyp& design, const TklParts& parts, const TklParts& others,
                       bool kept) {
  const std::vector<TklObject*>& entries = parts.Items();
  std::vector<bool> marked;
  design.MarkPlacesOf(others, marked);
  if (marked.size() != entries.size() + 1) {
    RefillPartList(list, kept ? PartsIn(parts, others) : PartsLessThose(parts, others));
    return;
  }
  RefillSide(list, entries, [&](auto&& visit) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (marked[i + 1] == kept) visit(i);
    }
    return true;
  });
}
