/*
 * Moves objects between two owning lists, available and used. Take pops the last available object
 * and, with none left, makes a batch and tries once more, so it answers null when that batch comes
 * out empty. GiveBack moves the object the other way, and both reset it.
 */
#include "foundation/KelAllocater.h"

TklAllocater::TklAllocater(const std::type_info& itemClass, Factory factory, Reset reset, int growIncrement,
                           int initialCount)
    : itemClass_(&itemClass), factory_(factory), reset_(reset), growIncrement_(growIncrement) {
  MakeObjects(initialCount);
}

TklAllocater::~TklAllocater() { FreeAll(); }

TklObject* TklAllocater::TakeFree() {
  if (available_.empty()) return nullptr;
  used_.push_back(std::move(available_.back()));
  available_.pop_back();
  TklObject* object = used_.back().get();
  ResetObject(object);
  return object;
}

void TklAllocater::MakeObjects(int count) {
  // A negative count is taken as 0 here: cast to size_t it would ask for a huge reservation.
  available_.reserve(available_.size() + static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TklObject> object(MakeObject());
    if (object) available_.push_back(std::move(object));
  }
}

void TklAllocater::ResetObject(TklObject* object) const {
  if (reset_ && object) reset_(object);
}

void TklAllocater::FreeAll() {
  while (!used_.empty()) used_.pop_back();
  while (!available_.empty()) available_.pop_back();
}

TklObject* TklAllocater::Take() {
  TklObject* object = TakeFree();
  if (!object) {
    Grow();
    object = TakeFree();
  }
  return object;
}

bool TklAllocater::GiveBack(TklObject* object) {
  // Lists come back in the reverse order they went out, so search from the end.
  for (auto it = used_.end(); it != used_.begin();) {
    --it;
    if (it->get() != object) continue;
    // Ownership moves out before the erase, which then drops an empty pointer, so the object lives
    // on to be reset.
    available_.push_back(std::move(*it));
    used_.erase(it);
    ResetObject(object);
    return true;
  }
  return false;
}
