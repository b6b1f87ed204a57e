// Point transformation and closest-point queries of the geometry kernel.

#include "foundation/KelDistance.h"
#include "foundation/KelEulerTransform.h"
#include "foundation/KelLine.h"
#include "foundation/KelMatrix.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// The fixed seed repeats the same points on every run with a given standard library, so timings
// stay comparable.
std::vector<TqmXYZArray> RandomPoints(std::size_t count) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> coordinate(-1000, 1000);
  std::vector<TqmXYZArray> points(count);
  for (auto& p : points) p = {coordinate(random), coordinate(random), coordinate(random)};
  return points;
}

// Built at the first call and shared by the benchmarks below. They wrap their index with & 1023,
// which works because 1024 is a power of two: step 1024 reads point 0 again. A smaller count would
// let the mask index past the end.
const std::vector<TqmXYZArray>& Points() {
  static const std::vector<TqmXYZArray> points = RandomPoints(1024);
  return points;
}

void MatrixTransformPoint(benchmark::State& state) {
  // Made once outside the loop, so the timing covers the point's conversion and its
  // transformation, not the building of the frame.
  const TqmMatrixRec m = TqmMatrixRec{}.MakeFrameAlongRolled(TqmPointRec{}.Make(1, 2, 3), TqmVectorRec{}.Make(1, -2, 2), 0.4);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.TransformPoint(TqmPointRec{}.MakeFromXYZ(Points()[i++ & 1023])));
  }
}
BENCHMARK(MatrixTransformPoint);

void EulerTransformPoint(benchmark::State& state) {
  const TqmEulerTransformRec f = TqmEulerTransformRec{}.MakeFromThreePoints({1, 2, 3}, {4, -2, 7}, {0, 5, 1});
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.TransformPoint(Points()[i++ & 1023]));
}
BENCHMARK(EulerTransformPoint);

void FrameConstruction(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const TqmXYZArray& p = Points()[i++ & 1023];
    // Here the construction itself is timed, with a new direction at each step.
    benchmark::DoNotOptimize(TqmMatrixRec{}.MakeFrame(OriginPoint, TqmVectorRec{}.MakeFromXYZ(p), YAxisVector));
  }
}
BENCHMARK(FrameConstruction);

void ClosestPointsOfLines(benchmark::State& state) {
  std::size_t i = 0;
  TqmXYZArray p, q;
  for (auto _ : state) {
    const auto& pts = Points();
    // Each index is masked on its own, so the four neighbours wrap too: at i = 1022 they are
    // points 1022, 1023, 0 and 1.
    ClosestPointsOfLinesXYZ(pts[i & 1023], pts[(i + 1) & 1023], pts[(i + 2) & 1023], pts[(i + 3) & 1023], p, q);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(q);
    ++i;
  }
}
BENCHMARK(ClosestPointsOfLines);

void ClosestApproachOfDirectedLines(benchmark::State& state) {
  std::size_t i = 0;
  TqmLineRec connector;
  for (auto _ : state) {
    const auto& pts = Points();
    // The second point serves as a direction, not as a point on the line. Both lines are made
    // inside the loop, so their construction counts in the time.
    const auto a = TqmDirectedLineRec{}.Make(TqmPointRec{}.MakeFromXYZ(pts[i & 1023]),
                                             TqmVectorRec{}.MakeFromXYZ(pts[(i + 1) & 1023]));
    const auto b = TqmDirectedLineRec{}.Make(TqmPointRec{}.MakeFromXYZ(pts[(i + 2) & 1023]),
                                             TqmVectorRec{}.MakeFromXYZ(pts[(i + 3) & 1023]));
    benchmark::DoNotOptimize(a.ClosestApproach(b, connector));
    ++i;
  }
}
BENCHMARK(ClosestApproachOfDirectedLines);

void NearestPointOnSegment(benchmark::State& state) {
  // The points range over ±1000 in each coordinate, so many lie far beyond this segment's ends.
  const TqmLineRec segment = TqmLineRec{}.MakeFromCoordinates(-100, 20, 5, 300, -40, 80);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(segment.NearestPointOnSegment(TqmPointRec{}.MakeFromXYZ(Points()[i++ & 1023])));
  }
}
BENCHMARK(NearestPointOnSegment);

void SegmentConnector(benchmark::State& state) {
  const TqmLineRec own = TqmLineRec{}.MakeFromCoordinates(0, 0, 0, 10, 0, 0);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& pts = Points();
    // Consecutive points are joined, so each segment starts where the last one ended; making it is
    // part of the time.
    const auto other = TqmLineRec{}.MakeFromPoints(TqmPointRec{}.MakeFromXYZ(pts[i & 1023]),
                                                   TqmPointRec{}.MakeFromXYZ(pts[(i + 1) & 1023]));
    benchmark::DoNotOptimize(own.ConnectorTo(other));
    ++i;
  }
}
BENCHMARK(SegmentConnector);

}  // namespace
