#include "foundation/KelArguments.h"

#include "foundation/KelAllocater.h"
#include "foundation/KelException.h"

#include <mutex>

namespace {

constexpr int kPoolGrowth = 20;

// Made by the module start-up and freed by its shut-down.
std::unique_ptr<TklAllocater> signalPool;
std::unique_ptr<TklCriticalSection> signalPoolSection;

}  // namespace

std::unique_ptr<TklArguments> TklArguments::NewList() { return std::make_unique<TklArguments>(); }

std::unique_ptr<TklArguments> TklArguments::NewCopy(const TklArguments& other) {
  auto list = NewList();
  for (int i = 0; i < other.Count(); ++i) list->Add(other.Item(i));
  return list;
}

std::unique_ptr<TklArguments> TklArguments::NewWithOne(TklArgValue a) {
  auto list = NewList();
  list->Add(a);
  return list;
}

std::unique_ptr<TklArguments> TklArguments::NewWithTwo(TklArgValue a, TklArgValue b) {
  auto list = NewWithOne(a);
  list->Add(b);
  return list;
}

std::unique_ptr<TklArguments> TklArguments::NewWithThree(TklArgValue a, TklArgValue b, TklArgValue c) {
  auto list = NewWithTwo(a, b);
  list->Add(c);
  return list;
}

std::unique_ptr<TklArguments> TklArguments::NewWithFour(TklArgValue a, TklArgValue b, TklArgValue c,
                                                        TklArgValue d) {
  auto list = NewWithThree(a, b, c);
  list->Add(d);
  return list;
}

void TklArguments::Clear() noexcept {
  count_ = 0;
  values_.fill(TklArgValue());
}

std::unique_ptr<TklArguments> TklArguments::Clone() const {
  auto list = NewOfSameClass();
  for (int i = 0; i < count_; ++i) list->Add(values_[i]);
  return list;
}

std::unique_ptr<TklArguments> TklArguments::FillBlanksFrom(const TklArguments* other) const {
  auto list = NewOfSameClass();
  int next = 0;
  for (int i = 0; i < count_; ++i) {
    if (!values_[i].IsZero()) {
      list->Add(values_[i]);
    } else if (other) {
      list->Add(next < other->Count() ? other->Item(next++) : TklArgValue());
    }
  }
  return list;
}

int TklArguments::Add(TklArgValue value) {
  if (count_ >= kCapacity) throw EklListIndexError(count_);
  values_[count_] = value;
  return count_++;
}

TklArgValue TklArguments::Item(int index) const {
  if (index < 0 || index >= count_) throw EklListIndexError(index);
  return values_[index];
}

std::unique_ptr<TklArguments> TklArguments::NewOfSameClass() const { return NewList(); }

std::unique_ptr<TklArguments> TklSIGArgs::NewOfSameClass() const { return std::make_unique<TklSIGArgs>(); }

TklSIGArgs* TklSIGArgs::TakeCopy(const TklArguments& other) {
  TklSIGArgs* list = Take();
  for (int i = 0; i < other.Count(); ++i) list->Add(other.Item(i));
  return list;
}

TklSIGArgs* TklSIGArgs::TakeOne(TklArgValue a) {
  TklSIGArgs* list = Take();
  list->Add(a);
  return list;
}

TklSIGArgs* TklSIGArgs::TakeTwo(TklArgValue a, TklArgValue b) {
  TklSIGArgs* list = TakeOne(a);
  list->Add(b);
  return list;
}

TklSIGArgs* TklSIGArgs::TakeThree(TklArgValue a, TklArgValue b, TklArgValue c) {
  TklSIGArgs* list = TakeTwo(a, b);
  list->Add(c);
  return list;
}

TklSIGArgs* TklSIGArgs::TakeFour(TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d) {
  TklSIGArgs* list = TakeThree(a, b, c);
  list->Add(d);
  return list;
}

TklSIGArgs* TklSIGArgs::Take() {
  if (!signalPool) return new TklSIGArgs;
  std::lock_guard lock(*signalPoolSection);
  return static_cast<TklSIGArgs*>(signalPool->Take());
}

void ReleaseSignalArgs(TklSIGArgs* args) {
  if (!args) return;
  if (!signalPool) {
    delete args;
    return;
  }
  std::lock_guard lock(*signalPoolSection);
  signalPool->GiveBack(args);
}

int TklSIGArgs::PoolUsedCount() {
  if (!signalPool) return 0;
  std::lock_guard lock(*signalPoolSection);
  return signalPool->UsedCount();
}

const TklSIGArgs* TklSIGArgs::PoolUsedItem(int index) {
  if (!signalPool) throw EklListIndexError(index);
  std::lock_guard lock(*signalPoolSection);
  if (index < 0 || index >= signalPool->UsedCount()) throw EklListIndexError(index);
  return static_cast<const TklSIGArgs*>(signalPool->UsedObjectAt(index));
}

int TklSIGArgs::PoolFreeCount() {
  if (!signalPool) return 0;
  std::lock_guard lock(*signalPoolSection);
  return signalPool->FreeCount();
}

const TklSIGArgs* TklSIGArgs::PoolFreeItem(int index) {
  if (!signalPool) throw EklListIndexError(index);
  std::lock_guard lock(*signalPoolSection);
  if (index < 0 || index >= signalPool->FreeCount()) throw EklListIndexError(index);
  return static_cast<const TklSIGArgs*>(signalPool->FreeObjectAt(index));
}

int TklSIGArgs::PoolTotalCount() {
  if (!signalPool) return 0;
  std::lock_guard lock(*signalPoolSection);
  return signalPool->TotalCount();
}

void TklSIGArgs::StartPool() {
  if (signalPool) return;
  signalPoolSection = std::make_unique<TklCriticalSection>();
  signalPool = std::make_unique<TklAllocater>(typeid(TklSIGArgs), &TklSIGArgs::MakeInstance,
                                              &TklSIGArgs::ResetInstance, kPoolGrowth, kPoolGrowth);
}

void TklSIGArgs::StopPool() {
  signalPool.reset();
  signalPoolSection.reset();
}
