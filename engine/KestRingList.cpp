#include "engine/KestRingList.h"

TklDBLList::TklDBLList() : links_{this, this} {}

TklDBLList::~TklDBLList() { Unlink(); }

void TklDBLList::FreeRing(TklDBLList* node) {
  if (node == nullptr) return;
  while (node->Previous() != node) delete node->Previous();
  delete node;
}

void TklDBLList::InsertAt(TklDBLList* node, int direction) {
  const int d = direction == 1 ? 1 : 0;
  const int o = Opposite(d);
  node->links_[d] = links_[d];
  node->links_[o] = this;
  links_[d]->links_[o] = node;
  links_[d] = node;
  node->SetManager(manager_);
}

void TklDBLList::Unlink() {
  links_[0]->links_[1] = links_[1];
  links_[1]->links_[0] = links_[0];
  links_[0] = this;
  links_[1] = this;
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

TklDBLList* TklDBLList::LinkUnless(const TklDBLList* stop, int direction) const {
  TklDBLList* n = Link(direction);
  return (stop != nullptr && n == stop) ? nullptr : n;
}

TklDBLList* TklDBLList::Advance(int count, int direction) const {
  const TklDBLList* n = this;
  for (int i = 0; i < count; ++i) n = n->Link(direction);
  return const_cast<TklDBLList*>(n);
}

void TklDBLListManager::SetFirst(TklDBLList* node) {
  first_ = node;
  if (node != nullptr) node->SetManager(this);
}

void TklDBLListManager::Clear() {
  TklDBLList::FreeRing(first_);
  first_ = nullptr;
}
