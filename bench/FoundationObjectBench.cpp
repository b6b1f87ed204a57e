// Connecting, firing and disconnecting signals of event objects, with 1, 10
// and 1000 dependents: the cost every later part of the program pays. Then
// scaling families at 1k, 10k and 100k, each of which should grow linearly:
// connecting and disconnecting N handlers of one source, and the set
// operations of collections of N items, and destroying each of N items.

#include "foundation/KelCollection.h"
#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelObject.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

void StartFoundation() {
  static const bool started = [] {
    // Small blocks go back to the heap when freed instead of waiting in the
    // allocator's fast lists: the later merge of those lists is paid in
    // whichever step next asks for a large block, here the timed operation
    // after an untimed refill that freed a whole fixture.
    mallopt(M_MXFAST, 0);
    return true;
  }();
  (void)started;
  TklFoundationLibrary::Start();
}

class Source : public TklEventObject {
 public:
  void SignalPing(TklSIGArgs* callerArgs = nullptr) { FireOneArg(this, callerArgs, Key()); }
  TklSignalKey Key() { return TklSignalKey(this, TKL_OPERATION(Source, SignalPing)); }
};

class Listener : public TklEventObject {
 public:
  void Handle(TklEventObject*, TklSIGArgs* args) { calls += args->Count(); }
  TklHandler Handler() { return TklHandler(this, TKL_OPERATION(Listener, Handle)); }
  std::int64_t calls = 0;
};

std::vector<std::unique_ptr<Listener>> MakeListeners(std::int64_t count) {
  std::vector<std::unique_ptr<Listener>> listeners;
  for (std::int64_t i = 0; i < count; ++i) listeners.push_back(std::make_unique<Listener>());
  return listeners;
}

void ConnectAll(Source& source, const std::vector<std::unique_ptr<Listener>>& listeners) {
  for (const auto& listener : listeners) source.ConnectHandler(listener.get(), source.Key(), listener->Handler());
}

void DisconnectAll(Source& source, const std::vector<std::unique_ptr<Listener>>& listeners) {
  for (const auto& listener : listeners) source.Disconnect(listener.get(), source.Key(), listener->Handler());
}

// Times one part of each iteration only; the rest restores the state.
template <class Timed, class Untimed>
void TimeOnly(benchmark::State& state, Timed&& timed, Untimed&& untimed) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    timed();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    untimed();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Connecting N dependents to one source, in order.
void Connect(benchmark::State& state) {
  StartFoundation();
  Source source;
  auto listeners = MakeListeners(state.range(0));
  TimeOnly(
      state, [&] { ConnectAll(source, listeners); }, [&] { DisconnectAll(source, listeners); });
}

// One firing of a signal with N dependents; N = 0 is the cost of a firing
// nobody listens to.
void Fire(benchmark::State& state) {
  StartFoundation();
  Source source;
  auto listeners = MakeListeners(state.range(0));
  ConnectAll(source, listeners);
  for (auto _ : state) source.SignalPing();
  benchmark::DoNotOptimize(listeners.empty() ? 0 : listeners.front()->calls);
  state.SetItemsProcessed(state.iterations() * std::max<std::int64_t>(state.range(0), 1));
}

// A firing nested in a handler of another: no queue run and no idle signal.
void FireNested(benchmark::State& state) {
  StartFoundation();
  Source outer;
  Source inner;
  auto listeners = MakeListeners(state.range(0));
  ConnectAll(inner, listeners);
  outer.CallProtected([&] {
    for (auto _ : state) inner.SignalPing();
  });
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Disconnecting N dependents, first connected first.
void Disconnect(benchmark::State& state) {
  StartFoundation();
  Source source;
  auto listeners = MakeListeners(state.range(0));
  ConnectAll(source, listeners);
  TimeOnly(
      state, [&] { DisconnectAll(source, listeners); }, [&] { ConnectAll(source, listeners); });
}

// Making and releasing an event object that nobody watches.
void MakeAndRelease(benchmark::State& state) {
  StartFoundation();
  for (auto _ : state) TklEventObject::FreeIfAssigned(new Listener);
}

BENCHMARK(Connect)->Arg(1)->Arg(10)->Arg(1000)->UseManualTime();
BENCHMARK(Fire)->Arg(0)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(FireNested)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(Disconnect)->Arg(1)->Arg(10)->Arg(1000)->UseManualTime();
BENCHMARK(MakeAndRelease);

// N handlers connected to one source, then disconnected first connected
// first (the order that searches and shifts the most in a plain list).
void ConnectAndDisconnect(benchmark::State& state) {
  StartFoundation();
  Source source;
  auto listeners = MakeListeners(state.range(0));
  for (auto _ : state) {
    for (const auto& listener : listeners) source.ConnectHandler(listener.get(), source.Key(), listener->Handler());
    for (const auto& listener : listeners) source.Disconnect(listener.get(), source.Key(), listener->Handler());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ConnectAndDisconnect)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same, disconnected in a scattered order.
void ConnectAndDisconnectScattered(benchmark::State& state) {
  StartFoundation();
  Source source;
  auto listeners = MakeListeners(state.range(0));
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    for (const auto& listener : listeners) source.ConnectHandler(listener.get(), source.Key(), listener->Handler());
    for (std::size_t k = 0; k < count; ++k) {
      Listener* listener = listeners[(k * 7919) % count].get();
      source.Disconnect(listener, source.Key(), listener->Handler());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ConnectAndDisconnectScattered)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The least any visit of N listeners in that scattered order costs: one
// read and write of each listener and of one record-sized block of its own.
// Its growth from 10k to 100k is the machine's, not the program's: at 10k
// the listeners fit the core's own cache, at 100k they come from memory.
void VisitScattered(benchmark::State& state) {
  auto listeners = MakeListeners(state.range(0));
  std::vector<std::unique_ptr<std::int64_t[]>> blocks;
  for (std::int64_t i = 0; i < state.range(0); ++i) blocks.push_back(std::make_unique<std::int64_t[]>(8));
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = (k * 7919) % count;
      listeners[i]->calls += 1;
      blocks[i][3] += 1;
    }
  }
  benchmark::DoNotOptimize(listeners.front()->calls);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(VisitScattered)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A collection of N items and another holding every second of them, in
// reverse, plus as many items of its own.
struct SetFixture {
  explicit SetFixture(std::int64_t count) : items(MakeListeners(count)), others(MakeListeners(count / 2)) {}

  void Fill() {
    collection = std::make_unique<TklCollection>();
    other = std::make_unique<TklCollection>();
    for (const auto& item : items) collection->Add(item.get());
    for (std::size_t i = items.size(); i-- > 0;) {
      if (i % 2 == 0) other->Add(items[i].get());
    }
    for (const auto& item : others) other->Add(item.get());
    foreign = std::make_unique<TklCollection>();
    for (const auto& item : others) foreign->Add(item.get());
  }

  std::vector<std::unique_ptr<Listener>> items;
  std::vector<std::unique_ptr<Listener>> others;
  std::unique_ptr<TklCollection> collection;
  std::unique_ptr<TklCollection> other;
  std::unique_ptr<TklCollection> foreign;  // none of the collection's items
};

template <class Operation>
void SetOperation(benchmark::State& state, Operation operation) {
  StartFoundation();
  SetFixture fixture(state.range(0));
  fixture.Fill();
  TimeOnly(
      state, [&] { operation(fixture); }, [&] { fixture.Fill(); });
}

void CollectionRemoveAll(benchmark::State& state) {
  SetOperation(state, [](SetFixture& f) { f.collection->RemoveAll(*f.other); });
}
void CollectionAddAllMissing(benchmark::State& state) {
  SetOperation(state, [](SetFixture& f) { f.collection->AddAllMissing(*f.other); });
}
void CollectionRetainOnly(benchmark::State& state) {
  SetOperation(state, [](SetFixture& f) { f.collection->RetainOnly(*f.other); });
}
// Nothing in common: every item is looked for.
void CollectionContainsAny(benchmark::State& state) {
  SetOperation(state, [](SetFixture& f) { benchmark::DoNotOptimize(f.collection->ContainsAny(*f.foreign)); });
}
void CollectionHasSameItems(benchmark::State& state) {
  SetOperation(state, [](SetFixture& f) { benchmark::DoNotOptimize(f.collection->HasSameItems(*f.other)); });
}
void CollectionReverse(benchmark::State& state) {
  SetOperation(state, [](SetFixture& f) { f.collection->Reverse(); });
}

BENCHMARK(CollectionRemoveAll)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectionAddAllMissing)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectionRetainOnly)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectionContainsAny)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectionHasSameItems)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectionReverse)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Freeing a collection of N items, front to back.
void CollectionFreeItems(benchmark::State& state) {
  StartFoundation();
  TklCollection collection;
  auto fill = [&] {
    for (std::int64_t i = 0; i < state.range(0); ++i) collection.Add(new Listener);
  };
  fill();
  TimeOnly(
      state, [&] { collection.FreeItems(); }, fill);
}

// One item present in every second of N entries, destroyed: each of its
// entries leaves.
void CollectionItemDestroyed(benchmark::State& state) {
  StartFoundation();
  auto items = MakeListeners(state.range(0) / 2);
  TklCollection collection;
  Listener* member = nullptr;
  auto fill = [&] {
    member = new Listener;
    for (const auto& item : items) {
      collection.Add(member);
      collection.Add(item.get());
    }
  };
  fill();
  TimeOnly(
      state, [&] { TklEventObject::FreeIfAssigned(member); },
      [&] {
        collection.Clear();
        fill();
      });
}

// N items, each in the collection once, destroyed one at a time in a
// scattered order, each leaving by its destroyed signal.
void CollectionDestroyEachItem(benchmark::State& state) {
  StartFoundation();
  TklCollection collection;
  std::vector<Listener*> items;
  auto fill = [&] {
    items.clear();
    for (std::int64_t i = 0; i < state.range(0); ++i) items.push_back(new Listener);
    for (Listener* item : items) collection.Add(item);
    std::shuffle(items.begin(), items.end(), std::mt19937(7));
  };
  fill();
  TimeOnly(
      state,
      [&] {
        for (Listener* item : items) TklEventObject::FreeIfAssigned(item);
        benchmark::DoNotOptimize(collection.Count());
      },
      fill);
}

BENCHMARK(CollectionFreeItems)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectionItemDestroyed)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectionDestroyEachItem)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
