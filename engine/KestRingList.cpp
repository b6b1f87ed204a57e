/*
 * Frees, joins, cuts and walks circular rings through their two links, relying on a node unlinking
 * itself when it is destroyed.
 */
#include "engine/KestRingList.h"

TklDBLList::~TklDBLList() { Unlink(); }

// Deleting a neighbour unlinks it and so shortens the ring, until the node is its own previous and
// goes last.
void TklDBLList::FreeRing(TklDBLList* node) {
  if (node == nullptr) return;
  while (node->Previous() != node) delete node->Previous();
  delete node;
}

void TklDBLList::Splice(TklDBLList* other, int direction) {
  const int d = direction == 1 ? 1 : 0;
  const int o = Opposite(d);
  links_[d]->links_[o] = other;
  other->links_[d]->links_[o] = this;
  TklDBLList* held = links_[d];
  links_[d] = other->links_[d];
  other->links_[d] = held;
}

int TklDBLList::Count() const {
  int count = 1;
  for (const TklDBLList* n = Next(); n != this; n = n->Next()) ++count;
  return count;
}

TklDBLList* TklDBLList::Advance(int count, int direction) const {
  const TklDBLList* n = this;
  for (int i = 0; i < count; ++i) n = n->Link(direction);
  return const_cast<TklDBLList*>(n);
}

void TklDBLListManager::Clear() {
  TklDBLList::FreeRing(first_);
  first_ = nullptr;
}
