/*
 * Keeps untyped pointers in a vector and reaches them by index, by identity or by a caller's key
 * or predicate. The list never frees what the pointers refer to, so removing an entry leaves the
 * item itself alone. Searching and sorting are handed to shared routines that see the entries only
 * through small callbacks taking indexes.
 */
#include "foundation/KelList.h"

#include "foundation/KelException.h"
#include "foundation/KelSortSearch.h"

#include <algorithm>
#include <utility>

void TklList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
}

int TklList::Add(void* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TklList::Insert(int index, void* item) {
  // An index equal to Count() is allowed here and appends, unlike in CheckIndex.
  if (index < 0 || index > Count()) throw EklListIndexError(index);
  items_.insert(items_.begin() + index, item);
}

void TklList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

int TklList::Remove(void* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

int TklList::IndexOf(const void* item) const {
  // Compares addresses, not contents, and finds the first of several equal entries.
  auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TklList::Exchange(int i, int j) {
  // Both indexes are checked before the swap, so a bad one leaves the order unchanged.
  CheckIndex(i);
  CheckIndex(j);
  std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
}

void* TklList::Item(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)];
}

void TklList::PutItem(int index, void* item) {
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)] = item;
}

bool TklList::FindSorted(const std::string& key, int& index, const TklListKeyGetter& keyOf) const {
  return TklSortSearch::FindSorted(Count(), key, index,
                                   [&](int i) { return keyOf(items_[static_cast<std::size_t>(i)]); });
}

void TklList::QuickSortByKey(int lo, int hi, const TklListKeyGetter& keyOf) {
  CheckIndex(lo);
  CheckIndex(hi);
  TklSortSearch::QuickSort(
      lo, hi, [this](int i) { return items_[static_cast<std::size_t>(i)]; },
      [&keyOf](void* a, void* b) { return keyOf(a) < keyOf(b); }, [this](int i, int j) { Exchange(i, j); });
}

void TklList::SortByKey(const TklListKeyGetter& keyOf) {
  if (Count() > 0) QuickSortByKey(0, Count() - 1, keyOf);
}

void TklList::QuickSort(int lo, int hi, const TklListPredicate& precedes) {
  CheckIndex(lo);
  CheckIndex(hi);
  TklSortSearch::QuickSort(
      lo, hi, [this](int i) { return items_[static_cast<std::size_t>(i)]; }, precedes,
      [this](int i, int j) { Exchange(i, j); });
}

void TklList::Sort(const TklListPredicate& precedes) {
  // An empty list has no valid bounds: QuickSort(0, -1) would throw at its first index check.
  if (Count() > 0) QuickSort(0, Count() - 1, precedes);
}

bool TklList::IsOrdered(const TklListPredicate& inOrder) const {
  return TklSortSearch::IsOrdered(
      Count(), [this](int i) { return items_[static_cast<std::size_t>(i)]; }, inOrder);
}
