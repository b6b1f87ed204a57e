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
  for (int i = 0; i < parts.Count(); ++i) {
    if (kept.Contains(parts.Item(i))) in.push_back(parts.GetPart(i));
  }
  return in;
}

std::vector<Partyp*> PartsLessThose(const TklParts& parts, const TklParts& others) {
  // How many entries of each item are still to go.
  TklAddressMap<int> going;
  going.Reserve(static_cast<std::size_t>(others.Count()));
  for (const TklObject* entry : others.Items()) ++*going.Insert(entry, 0).first;
  std::vector<Partyp*> left;
  for (int i = 0; i < parts.Count(); ++i) {
    int* count = going.Find(parts.Item(i));
    if (count && *count > 0) {
      --*count;
    } else {
      left.push_back(parts.GetPart(i));
    }
  }
  return left;
}
