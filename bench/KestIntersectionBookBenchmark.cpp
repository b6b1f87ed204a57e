// The intersection book: building the generator ring of a part with many
// radials, running the book's steps over a ring of many generators, and
// working a part among many others of a design. Rings and designs are the
// user's to make large; each cost should grow linearly.

#include "EngineBenchmarkStart.h"
#include "engine/KestBookItem.h"
#include "engine/KestConduit.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestIntersectionBook.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <vector>

namespace {

std::unique_ptr<CritereonTyp> BookBenchPart(double x, double y) {
  auto part = CritereonTyp::CreateFromPoints({x, y, 0, 1}, {x + 400, y, 0, 1});
  part->AddNode(0.0);
  part->AddNode(1.0);
  part->SetDiameter(0, 100);
  part->SetDiameter(1, 100);
  return part;
}

// Sets an integer setting for one benchmark and puts its default back.
struct BookBenchSetting {
  BookBenchSetting(const char* name, int value)
      : setting(dynamic_cast<TklIntegerGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName(name))) {
    setting->SetValue(value);
  }
  ~BookBenchSetting() { setting->ResetToDefault(); }
  TklIntegerGlobalVariable* setting;
};

void BM_BookRing(benchmark::State& state) {
  StartEngineOnce();
  const int radials = static_cast<int>(state.range(0));
  BookBenchSetting setting("RADIALS", radials);
  auto part = BookBenchPart(0, 0);
  part->SetAngleStep(2 * std::numbers::pi / radials);
  for (auto _ : state) {
    TklBISBook book(*part, false);
    book.BuildAngles();
    benchmark::DoNotOptimize(book.FirstAngle());
  }
  state.SetComplexityN(radials);
}
BENCHMARK(BM_BookRing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The run of a lone part: its ring, both caps and the tidying steps.
void BM_BookStepsOnGenerators(benchmark::State& state) {
  StartEngineOnce();
  const int radials = static_cast<int>(state.range(0));
  BookBenchSetting setting("RADIALS", radials);
  CritereonSetTyp design;
  const int a = design.AddPart(BookBenchPart(0, 0));
  design.GetCriterion(a)->SetAngleStep(2 * std::numbers::pi / radials);
  for (auto _ : state) {
    TklBISBook book(*design.GetCriterion(a), false);
    benchmark::DoNotOptimize(book.Run());
  }
  state.SetComplexityN(radials);
}
BENCHMARK(BM_BookStepsOnGenerators)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A part among N unlinked parts far apart, each tested and left out.
void BM_BookAmongParts(benchmark::State& state) {
  StartEngineOnce();
  const int parts = static_cast<int>(state.range(0));
  auto* nonRelatives =
      dynamic_cast<TklBooleanGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("NON-RELATIVES"));
  nonRelatives->SetValue(true);
  CritereonSetTyp design;
  const int a = design.AddPart(BookBenchPart(0, 0));
  for (int i = 1; i < parts; ++i) design.AddPart(BookBenchPart(0, 1000.0 * i));
  for (auto _ : state) {
    TklBISBook book(*design.GetCriterion(a), false);
    benchmark::DoNotOptimize(book.Run());
  }
  nonRelatives->ResetToDefault();
  state.SetComplexityN(parts);
}
BENCHMARK(BM_BookAmongParts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The ring of one part of an elbow taken from its neighbour's welded
// result of N radials.
void BM_BookPropagate(benchmark::State& state) {
  StartEngineOnce();
  const int radials = static_cast<int>(state.range(0));
  BookBenchSetting setting("RADIALS", radials);
  Ductsetyp design;
  const auto add = [&design, radials](const TqmXYZArray& from, const TqmXYZArray& to) {
    auto part = DuctPartyp::CreateDefault();
    part->GetConduit().SetAxisPoints({from, to, to});
    part->SetDiameter(0, 100);
    part->SetDiameter(1, 100);
    part->SetAngleStep(2 * std::numbers::pi / radials);
    return design.AddPart(std::move(part));
  };
  const int a = add({0, 0, 0}, {400, 0, 0});
  const int b = add({400, 0, 0}, {400, 400, 0});
  design.LinkPartEnds(a, true, b, false);
  design.GetDuctPart(b)->Solid()->Build();
  setting.setting->SetValue(0);
  for (auto _ : state) {
    TklBISBook book(*design.GetCriterion(a), false);
    book.BuildAngles();
    benchmark::DoNotOptimize(book.FirstAngle());
  }
  state.SetComplexityN(radials);
}
BENCHMARK(BM_BookPropagate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Generators in the ring at the angles given, each with an item on every
// page ending at the parameter given.
template <class AngleOf, class ParameterOf>
std::vector<TklITMData*> PackBenchItems(TklANGAngleManager& ring, int generators, int pages, AngleOf angleOf,
                                        ParameterOf parameterOf) {
  std::vector<TklITMData*> items;
  TklANGAngle* previous = nullptr;
  for (int i = 0; i < generators; ++i) {
    auto* g = new TklANGAngle(&ring, 0, angleOf(i));
    if (previous == nullptr)
      ring.SetFirstAngle(g);
    else
      previous->InsertAfter(g);
    previous = g;
    for (int page = 0; page < pages; ++page) {
      items.push_back(new TklITMData(g, page));
      items.back()->SetParameter(1, parameterOf(i));
    }
  }
  return items;
}

// Links a pack of N points, the end points of the items taken in turn.
void PackBenchLink(benchmark::State& state, CritereonTyp& part, const std::vector<TklITMData*>& items) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TklPCKPackManager packs(&part);
    TklPCKPack* pack = packs.AddPack(0);
    for (int i = 0; i < count; ++i) new TklPCTWirePoint(*pack, 4, items[static_cast<std::size_t>(i) % items.size()], 1);
    packs.LinkAllCoincidentPoints();
    benchmark::DoNotOptimize(pack->ContainerCount());
  }
  state.SetComplexityN(count);
}

// A pack of N points in pairs at one place each, on two pages, linked.
void BM_PackLinkCoincidentPoints(benchmark::State& state) {
  StartEngineOnce();
  const int half = static_cast<int>(state.range(0)) / 2;
  auto part = BookBenchPart(0, 0);
  TklANGAngleManager ring(part.get());
  const std::vector<TklITMData*> items = PackBenchItems(
      ring, half, 2, [half](int i) { return 2 * std::numbers::pi * i / half; }, [](int) { return 200.0; });
  PackBenchLink(state, *part, items);
}
BENCHMARK(BM_PackLinkCoincidentPoints)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A pack of N points all at one place, on four pages, linked: as where many
// generators of parts meet in one point. Each point takes one partner of
// every other page, so the work grows with the points, not their pairs.
void BM_PackLinkPointsAtOnePlace(benchmark::State& state) {
  StartEngineOnce();
  auto part = BookBenchPart(0, 0);
  TklANGAngleManager ring(part.get());
  const std::vector<TklITMData*> items =
      PackBenchItems(ring, 1, 4, [](int) { return 0.5; }, [](int) { return 200.0; });
  PackBenchLink(state, *part, items);
}
BENCHMARK(BM_PackLinkPointsAtOnePlace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with the points a hair apart, as rounding leaves them where
// generators meet: N/4 generators at one angle, their items ending up to
// 1e-10 apart along the part, each on four pages.
void BM_PackLinkPointsNearOnePlace(benchmark::State& state) {
  StartEngineOnce();
  auto part = BookBenchPart(0, 0);
  TklANGAngleManager ring(part.get());
  const std::vector<TklITMData*> items = PackBenchItems(
      ring, static_cast<int>(state.range(0)) / 4, 4, [](int) { return 0.5; },
      [](int i) { return 200 + (i % 1000) * 1e-13; });
  PackBenchLink(state, *part, items);
}
BENCHMARK(BM_PackLinkPointsNearOnePlace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
