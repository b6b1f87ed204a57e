// Scaling families of the object model at 1k, 10k and 100k: connecting and
// disconnecting N handlers of one source, and the set operations of
// collections of N items. Each should grow linearly.

#include "foundation/KelCollection.h"
#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class Source : public TklEventObject {
 public:
  void SignalPing(TklSIGArgs* callerArgs = nullptr) { FireOneArg(this, callerArgs, Key()); }
  TklSignalKey Key() { return TklSignalKey(this, &Source::SignalPing); }
};

class Listener : public TklEventObject {
 public:
  void Handle(TklEventObject*, TklSIGArgs*) {}
  TklHandler Handler() { return TklHandler(this, &Listener::Handle); }
};

template <class T>
std::vector<std::unique_ptr<T>> Make(std::int64_t count) {
  std::vector<std::unique_ptr<T>> made;
  for (std::int64_t i = 0; i < count; ++i) made.push_back(std::make_unique<T>());
  return made;
}

// Times one part of each iteration only; the rest prepares the next.
template <class Timed, class Untimed>
void TimeOnly(benchmark::State& state, Timed&& timed, Untimed&& untimed) {
  for (auto _ : state) {
    untimed();
    const auto start = std::chrono::steady_clock::now();
    timed();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// N handlers connected to one source, then disconnected first connected
// first (the order that searches and shifts the most in a plain list).
void ConnectAndDisconnect(benchmark::State& state) {
  TklFoundationLibrary::Start();
  Source source;
  auto listeners = Make<Listener>(state.range(0));
  for (auto _ : state) {
    for (const auto& listener : listeners) source.ConnectHandler(listener.get(), source.Key(), listener->Handler());
    for (const auto& listener : listeners) source.Disconnect(listener.get(), source.Key(), listener->Handler());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ConnectAndDisconnect)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same, disconnected in a scattered order.
void ConnectAndDisconnectScattered(benchmark::State& state) {
  TklFoundationLibrary::Start();
  Source source;
  auto listeners = Make<Listener>(state.range(0));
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

// A collection of N items and another holding every second of them, in
// reverse, plus as many items of its own.
struct SetFixture {
  explicit SetFixture(std::int64_t count) : items(Make<Listener>(count)), others(Make<Listener>(count / 2)) {}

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
  TklFoundationLibrary::Start();
  SetFixture fixture(state.range(0));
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

}  // namespace
