#include "foundation/KelArguments.h"

#include "foundation/KelException.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr int kPoolGrowth = 20;

// The lists of signals: the free ones, the most recently given back last,
// and the ones handed out, in the order they went out. It owns both.
class SignalPool {
 public:
  SignalPool() { Grow(); }
  ~SignalPool() {
    for (TklSIGArgs* list : used_) delete list;
    for (TklSIGArgs* list : free_) delete list;
  }
  SignalPool(const SignalPool&) = delete;
  SignalPool& operator=(const SignalPool&) = delete;

  // The most recently given-back list, growing the pool when none is free;
  // its values are set by the caller.
  TklSIGArgs* Take() {
    if (free_.empty()) Grow();
    TklSIGArgs* list = free_.back();
    free_.pop_back();
    used_.push_back(list);
    CountFree();
    return list;
  }

  // Takes a handed-out list back, cleared; a list the pool did not hand out
  // (or has back already) is left alone.
  void GiveBack(TklSIGArgs* list) {
    // Lists come back in the reverse order they went out, so search from the end.
    for (std::size_t i = used_.size(); i > 0; --i) {
      if (used_[i - 1] != list) continue;
      used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(i - 1));
      list->Clear();
      free_.push_back(list);
      CountFree();
      return;
    }
  }

  const std::vector<TklSIGArgs*>& Used() const { return used_; }
  const std::vector<TklSIGArgs*>& Free() const { return free_; }
  // Whether a list is free, read without the lock.
  bool HasFree() const { return freeCount_.load(std::memory_order_relaxed) > 0; }

 private:
  void Grow() {
    free_.reserve(free_.size() + kPoolGrowth);
    used_.reserve(used_.size() + free_.size() + kPoolGrowth);
    for (int i = 0; i < kPoolGrowth; ++i) free_.push_back(new TklSIGArgs);
    CountFree();
  }
  // Under the lock, after every change of the free lists.
  void CountFree() { freeCount_.store(free_.size(), std::memory_order_relaxed); }

  std::vector<TklSIGArgs*> free_;
  std::vector<TklSIGArgs*> used_;
  std::atomic<std::size_t> freeCount_{0};
};

// Made by the module start-up and freed by its shut-down only: never at
// exit, where objects destroyed late may still fire.
SignalPool* signalPool = nullptr;
std::mutex* signalPoolSection = nullptr;

const TklSIGArgs* PoolItem(const std::vector<TklSIGArgs*>& lists, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= lists.size()) throw EklListIndexError(index);
  return lists[static_cast<std::size_t>(index)];
}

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

// A list holding the first count values, each set straight: count is within
// the capacity here, so no value is refused.
TklSIGArgs* TklSIGArgs::TakeFilled(std::int32_t count, TklArgValue a, TklArgValue b, TklArgValue c,
                                   TklArgValue d) {
  TklSIGArgs* list = Take();
  list->Fill(count, a, b, c, d);
  return list;
}

TklSIGArgs* TklSIGArgs::TakeOne(TklArgValue a) { return TakeFilled(1, a, {}, {}, {}); }

TklSIGArgs* TklSIGArgs::TakeTwo(TklArgValue a, TklArgValue b) { return TakeFilled(2, a, b, {}, {}); }

TklSIGArgs* TklSIGArgs::TakeThree(TklArgValue a, TklArgValue b, TklArgValue c) {
  return TakeFilled(3, a, b, c, {});
}

TklSIGArgs* TklSIGArgs::TakeFour(TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d) {
  return TakeFilled(4, a, b, c, d);
}

TklSIGArgs* TklSIGArgs::Take() {
  if (!signalPool) return new TklSIGArgs;
  std::lock_guard lock(*signalPoolSection);
  return signalPool->Take();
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

bool TklSIGArgs::TakingWouldGrowPool() {
  // Another thread may take or give back a list at any moment: the answer is
  // the pool's state at one moment of this call, as a Take's would be.
  return signalPool && !signalPool->HasFree();
}

int TklSIGArgs::PoolUsedCount() {
  if (!signalPool) return 0;
  std::lock_guard lock(*signalPoolSection);
  return static_cast<int>(signalPool->Used().size());
}

const TklSIGArgs* TklSIGArgs::PoolUsedItem(int index) {
  if (!signalPool) throw EklListIndexError(index);
  std::lock_guard lock(*signalPoolSection);
  return PoolItem(signalPool->Used(), index);
}

int TklSIGArgs::PoolFreeCount() {
  if (!signalPool) return 0;
  std::lock_guard lock(*signalPoolSection);
  return static_cast<int>(signalPool->Free().size());
}

const TklSIGArgs* TklSIGArgs::PoolFreeItem(int index) {
  if (!signalPool) throw EklListIndexError(index);
  std::lock_guard lock(*signalPoolSection);
  return PoolItem(signalPool->Free(), index);
}

int TklSIGArgs::PoolTotalCount() {
  if (!signalPool) return 0;
  std::lock_guard lock(*signalPoolSection);
  return static_cast<int>(signalPool->Used().size() + signalPool->Free().size());
}

void TklSIGArgs::StartPool() {
  if (signalPool) return;
  signalPoolSection = new std::mutex;
  signalPool = new SignalPool;
}

void TklSIGArgs::StopPool() {
  delete std::exchange(signalPool, nullptr);
  delete std::exchange(signalPoolSection, nullptr);
}
