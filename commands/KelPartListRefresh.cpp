#include "commands/KelPartListRefresh.h"

#include "drawing/KelEntities.h"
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

}  // namespace

bool RefillSideInOrder(TklParts& list, const TklParts& parts, const TklParts& others, bool kept) {
  const std::vector<TklObject*>& entries = parts.Items();
  const std::vector<TklObject*>& current = list.Items();
  // The first pass also tells whether the list already holds the side.
  bool same = !list.IsSortedByIndex();
  std::size_t side = 0;
  const bool inOrder = VisitSideInOrder(entries, others.Items(), kept, [&](std::size_t i) {
    same = same && side < current.size() && current[side] == entries[i];
    ++side;
  });
  if (!inOrder) return false;
  if (same && side == current.size()) return true;
  std::vector<Partyp*> content;
  content.reserve(side);
  VisitSideInOrder(entries, others.Items(), kept,
                   [&](std::size_t i) { content.push_back(static_cast<Partyp*>(entries[i])); });
  RefillPartList(list, content);
  return true;
}
