// Critical angles over a design of parts linked end to end in a zig-zag, one
// computation per end of every linked pair, at sizes ten times apart; and
// the piece walk over a polygon of many sides that finds no tangency and so
// passes every piece. Both should grow linearly.

#include "engine/KelEngineLibrary.h"
#include "engine/KestConduit.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestCriticalAngles.h"
#include "EngineBenchmarkStart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// N cones, each starting where the one before ends, turning 40 degrees
// alternately up and sideways.
std::unique_ptr<CritereonSetTyp> ZigZag(int n) {
  auto design = std::make_unique<CritereonSetTyp>();
  TqmPointRec at{0, 0, 0, 1};
  for (int i = 0; i < n; ++i) {
    const TqmPointRec next{at.X + 300, at.Y + (i % 2 == 0 ? 250 : 0), at.Z + (i % 2 == 1 ? 250 : 0), 1};
    auto part = CritereonTyp::CreateFromPoints(at, next);
    part->AddNode(0.0);
    part->AddNode(1.0);
    part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::Cone));
    part->GetConduit().SetDiameter(0, 120);
    part->GetConduit().SetDiameter(1, 100);
    design->AddPart(std::move(part));
    at = next;
  }
  for (int i = 1; i < n; ++i) design->LinkPartEnds(i, true, i + 1, false);
  return design;
}

void BM_CriticalAnglesOfLinkedPairs(benchmark::State& state) {
  StartEngineOnce();
  const int n = static_cast<int>(state.range(0));
  const auto design = ZigZag(n);
  std::vector<CritereonTyp*> parts;
  for (int i = 1; i <= n; ++i) {
    if (CritereonTyp* part = design->GetCriterion(i)) parts.push_back(part);
  }
  if (static_cast<int>(parts.size()) != n) state.SkipWithError("the design lost parts");
  for (auto _ : state) {
    int found = 0;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      TqmEndRelationRec relation{};
      (void)parts[i - 1]->EndRelationTo(*parts[i], relation);
      for (int e = 0; e < 2; ++e) {
        TqmFacePairRec pair{};
        TqmCriticalRec critical{};
        critical.InitCritical();
        TklCriticalAngles::Compute(parts[i - 1]->GetConduit(), parts[i]->GetConduit(), e, relation, pair, critical);
        found += pair.CriticalFound;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
}

void BM_CriticalWalkOverSides(benchmark::State& state) {
  StartEngineOnce();
  const int sides = static_cast<int>(state.range(0));
  TklMDLMultiConduit polygon;
  polygon.SetAxisPoints({TqmXYZArray{0, 0, 0}, TqmXYZArray{400, 0, 0}, TqmXYZArray{400, 0, 0}});
  polygon.SetSideCount(sides);
  polygon.SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
  TklMDLMultiConduit cone;
  cone.SetAxisPoints({TqmXYZArray{0, 0, 0}, TqmXYZArray{400, 0, 0}, TqmXYZArray{400, 0, 0}});
  cone.SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::Cone));
  cone.SetDiameter(0, 300);
  cone.SetDiameter(1, 100);
  for (auto _ : state) {
    TqmEndRelationRec relation{};
    TqmFacePairRec pair{};
    TqmCriticalRec critical{};
    critical.InitCritical();
    TklCriticalAngles::Compute(polygon, cone, 0, relation, pair, critical);
    benchmark::DoNotOptimize(pair.CriticalFound);
  }
  state.SetItemsProcessed(state.iterations() * sides);
}

}  // namespace

BENCHMARK(BM_CriticalAnglesOfLinkedPairs)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_CriticalWalkOverSides)->Arg(10)->Arg(100)->Arg(1000);
