#pragma once
// The binary search by string key and the partition-exchange sort shared by
// the collection and the plain list. Entries are reached through callables,
// so both containers use the same algorithms with their own entry handling.

#include <string>

class TklSortSearch {
 public:
  // Entries 0..count-1 sorted ascending by keyAt (ordinal byte compare).
  // Answers whether an entry has the key; index is the last entry with the
  // key, or where the key would be inserted to keep the order.
  template <class KeyAt>
  static bool FindSorted(int count, const std::string& key, int& index, KeyAt&& keyAt) {
    index = 0;
    if (count <= 0) return false;
    int lo = 0;
    int hi = count;
    for (;;) {
      if (hi - lo == 0) {
        index = lo;
        break;
      }
      if (hi - lo == 1) {
        index = key <= keyAt(lo) ? lo : hi;
        break;
      }
      const int mid = lo + (hi - lo) / 2;
      if (key < keyAt(mid)) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    return index < count && keyAt(index) == key;
  }

  // Sorts entries lo..hi with the middle entry as pivot. The scans stop at
  // the range's ends, so a predicate that is not a strict order (one that
  // holds for equal entries) cannot run them out of the range.
  template <class EntryAt, class Precedes, class Swap>
  static void QuickSort(int lo, int hi, EntryAt&& entryAt, Precedes&& precedes, Swap&& swap) {
    int i = lo;
    int j = hi;
    const auto pivot = entryAt((lo + hi) / 2);
    do {
      while (i < hi && precedes(entryAt(i), pivot)) ++i;
      while (j > lo && precedes(pivot, entryAt(j))) --j;
      if (i <= j) {
        swap(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) QuickSort(lo, j, entryAt, precedes, swap);
    if (i < hi) QuickSort(i, hi, entryAt, precedes, swap);
  }

  // The predicate holds for every neighbour pair (entry i-1, entry i).
  template <class EntryAt, class InOrder>
  static bool IsOrdered(int count, EntryAt&& entryAt, InOrder&& inOrder) {
    for (int i = 1; i < count; ++i) {
      if (!inOrder(entryAt(i - 1), entryAt(i))) return false;
    }
    return true;
  }
};
