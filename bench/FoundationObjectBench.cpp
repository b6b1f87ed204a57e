// Connecting, firing and disconnecting signals of event objects, with 1, 10
// and 1000 dependents: the cost every later part of the program pays.

#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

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
  TklFoundationLibrary::Start();
  Source source;
  auto listeners = MakeListeners(state.range(0));
  TimeOnly(
      state, [&] { ConnectAll(source, listeners); }, [&] { DisconnectAll(source, listeners); });
}

// One firing of a signal with N dependents; N = 0 is the cost of a firing
// nobody listens to.
void Fire(benchmark::State& state) {
  TklFoundationLibrary::Start();
  Source source;
  auto listeners = MakeListeners(state.range(0));
  ConnectAll(source, listeners);
  for (auto _ : state) source.SignalPing();
  benchmark::DoNotOptimize(listeners.empty() ? 0 : listeners.front()->calls);
  state.SetItemsProcessed(state.iterations() * std::max<std::int64_t>(state.range(0), 1));
}

// A firing nested in a handler of another: no queue run and no idle signal.
void FireNested(benchmark::State& state) {
  TklFoundationLibrary::Start();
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
  TklFoundationLibrary::Start();
  Source source;
  auto listeners = MakeListeners(state.range(0));
  ConnectAll(source, listeners);
  TimeOnly(
      state, [&] { DisconnectAll(source, listeners); }, [&] { ConnectAll(source, listeners); });
}

// Making and releasing an event object that nobody watches.
void MakeAndRelease(benchmark::State& state) {
  TklFoundationLibrary::Start();
  for (auto _ : state) TklEventObject::FreeIfAssigned(new Listener);
}

BENCHMARK(Connect)->Arg(1)->Arg(10)->Arg(1000)->UseManualTime();
BENCHMARK(Fire)->Arg(0)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(FireNested)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(Disconnect)->Arg(1)->Arg(10)->Arg(1000)->UseManualTime();
BENCHMARK(MakeAndRelease);

}  // namespace
