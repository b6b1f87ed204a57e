// The special parts of duct windows at sizes ten times apart: a lobster-back
// bend of many segments built between two linked parts, the axial copy's
// preview of many copies round a main part, and the axial copy's choice of
// axis over a design of many parts. The bend and the choice grow linearly.

#include "EngineBenchmarkStart.h"
#include "duct/KelDuctAxialCopyCommand.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "model/KestParts.h"
#include "shapes/KelAxialCopyPart.h"
#include "shapes/KelLobster.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<DuctPartyp> RoundPart(const TqmXYZArray& start, const TqmXYZArray& finish, double diameter) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, finish, finish});
  part->SetDiameter(0, diameter);
  part->SetDiameter(1, diameter);
  return part;
}

// Two parts 1000 long meeting at right angles at the origin.
std::unique_ptr<Ductsetyp> Elbow() {
  auto design = std::make_unique<Ductsetyp>();
  design->AddPart(RoundPart({-1000, 0, 0}, {0, 0, 0}, 300));
  design->AddPart(RoundPart({0, 0, 0}, {0, 1000, 0}, 300));
  design->LinkPartEnds(1, true, 2, false);
  return design;
}

void BM_LobsterBendSegments(benchmark::State& state) {
  StartEngineOnce();
  for (auto _ : state) {
    state.PauseTiming();
    auto design = Elbow();
    LobsterTyp bend;
    bend.SetDesign(design.get());
    bend.PartA = 1;
    bend.PartB = 2;
    bend.Segments = static_cast<int>(state.range(0));
    state.ResumeTiming();
    benchmark::DoNotOptimize(bend.Build());
    state.PauseTiming();
    design.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LobsterBendSegments)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

// A main part along X with a branch whose end sits on its body.
std::unique_ptr<Ductsetyp> Tee() {
  auto design = std::make_unique<Ductsetyp>();
  design->AddPart(RoundPart({0, 0, 0}, {1000, 0, 0}, 200));
  design->AddPart(RoundPart({300, 300, 0}, {300, 0, 0}, 100));
  design->LinkEndToPart(2, 1, 1, -1.0);
  return design;
}

void BM_AxialCopyPreview(benchmark::State& state) {
  StartEngineOnce();
  auto design = Tee();
  AxialCopyPartyp copy;
  copy.Copies = static_cast<int>(state.range(0));
  copy.Increment = 2 * 3.14159265358979323846 / (copy.Copies + 1);
  copy.SetDuctDesign(design.get());
  copy.SetAxisPart(design->GetCriterion(1));
  copy.SetCopiedPart(design->GetCriterion(2));
  for (auto _ : state) benchmark::DoNotOptimize(copy.Regenerate());
  state.SetComplexityN(state.range(0));
}
// Every copy meets the axis part, the copied part and every other copy at
// one place: n copies make n² links, which no preview can do in less.
BENCHMARK(BM_AxialCopyPreview)->RangeMultiplier(10)->Range(1, 1000)->Complexity();

// Half of a straight run of n parts is to be copied; the other half offered
// as the axis.
void BM_AxialCopyAxisChoice(benchmark::State& state) {
  StartEngineOnce();
  const int n = static_cast<int>(state.range(0));
  Ductsetyp design;
  for (int i = 0; i < n; ++i) design.AddPart(RoundPart({i * 100.0, 0, 0}, {i * 100.0 + 100, 0, 0}, 50));
  TklParts half;
  for (int i = 1; i <= n; i += 2) half.AddPart(design.GetPart(i));
  auto manager = TklDuctDesignManager::Make(0);
  manager->AttachDesign(&design);
  manager->RefreshParts();
  auto* command = static_cast<TklDuctAxialCopySelectAxisCommand*>(
      manager->RunCommand(std::make_unique<TklDuctAxialCopySelectAxisCommand>(half)));
  for (auto _ : state) command->Redisplay();
  state.SetComplexityN(n);
}
BENCHMARK(BM_AxialCopyAxisChoice)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
