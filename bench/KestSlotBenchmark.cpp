// Copying slot values between two designers by label, and writing every
// slot into the dimension report stream, at sizes ten times apart.

#include "foundation/KelStartup.h"
#include "foundation/KelStream.h"
#include "model/KelModelLibrary.h"
#include "model/KelSlot.h"
#include "model/KestDimensionStream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Both benchmarks start the model library here and fill their objects before the timed loop, so
// that only the copy or the write is measured.
void StartModel() {
  // The benchmark library may call a benchmark function several times; the static initialiser runs
  // once, so the start and the exit handler are not repeated.
  static const bool started = [] {
    TklModelLibrary::Start();
    return std::atexit(&TklModuleStartup::StopAll) == 0;
  }();
  (void)started;
}

// Labels run from Slot-0 to Slot-(count - 1), so two objects filled with equal counts match label
// for label.
void FillSlots(TklSlottedObject& object, int count, double value) {
  for (int i = 0; i < count; ++i) object.AddFloatSlot("Slot-" + std::to_string(i), "S", value);
}

void BM_CopySlotValuesByLabel(benchmark::State& state) {
  StartModel();
  const int count = static_cast<int>(state.range(0));
  TklSlottedObject source;
  TklSlottedObject target;
  FillSlots(source, count, 1.0);
  FillSlots(target, count, 0.0);
  for (auto _ : state) target.Slots().CopyValuesFrom(source.Slots());
  // Counted per slot: 50 passes over 100 slots give 5000 items, so linear cost shows as a level
  // rate.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CopySlotValuesByLabel)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ReportSlots(benchmark::State& state) {
  StartModel();
  const int count = static_cast<int>(state.range(0));
  TklSlottedObject object;
  FillSlots(object, count, 2.5);
  TklStream writer;
  DimensionStreamDatatyp stream(writer);
  // Every pass writes to the same stream.
  for (auto _ : state) object.WriteSlots(stream);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReportSlots)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
