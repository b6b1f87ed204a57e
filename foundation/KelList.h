#pragma once
// A plain list of untyped references, with the searching and sorting of the
// collection but without its signals, item handling or change notification.

#include "foundation/KelRootObject.h"

#include <functional>
#include <string>
#include <vector>

using TklListKeyGetter = std::function<std::string(void* item)>;
using TklListPredicate = std::function<bool(void* a, void* b)>;

class TklList : public TklObject {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<void*>& Items() const { return items_; }
  int Add(void* item);
  // Index errors raise EklListIndexError.
  void Insert(int index, void* item);
  void Delete(int index);
  // Removes the first entry of the item; answers its former index, or -1.
  int Remove(void* item);
  int IndexOf(const void* item) const;
  void Clear() { items_.clear(); }
  void Exchange(int i, int j);
  void* First() const { return items_.empty() ? nullptr : items_.front(); }
  void* Last() const { return items_.empty() ? nullptr : items_.back(); }

  void* Item(int index) const;
  void PutItem(int index, void* item);
  bool FindSorted(const std::string& key, int& index, const TklListKeyGetter& keyOf) const;
  void QuickSortByKey(int lo, int hi, const TklListKeyGetter& keyOf);
  void SortByKey(const TklListKeyGetter& keyOf);
  // Unlike the collection's, the predicate is asked about an entry and itself too.
  void QuickSort(int lo, int hi, const TklListPredicate& precedes);
  void Sort(const TklListPredicate& precedes);
  bool IsOrdered(const TklListPredicate& inOrder) const;

 private:
  void CheckIndex(int index) const;

  std::vector<void*> items_;
};
