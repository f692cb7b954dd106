// The model without any output: one whole prediction of the typical path.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_fixture.h"
#include "model/geometry.h"
#include "report/hourly_chart.h"
#include "sun/sun_ephemeris.h"

namespace hfpath {
namespace {

// Path geometry, the MUF and LUF of the 24 hours, and the sun at both ends,
// as one prediction computes them (the month table is loaded once per
// program, so outside the loop).
void BM_WholePrediction(benchmark::State& bench) {
  const PathInputs path = TypicalPath();
  const float DayOfMonth = 21.0f;
  MonthTable DaysBeforeMonth{};
  LoadMonthTable(DaysBeforeMonth);
  for (auto _ : bench) {
    const AngleConstants k = ComputeAngleConstants();
    const PathGeometry geometry = ComputePathGeometry(path, k);
    PathModel model(path, geometry, k);
    float sum = 0.0f;
    for (float UtcHour = 0.0f; UtcHour <= 23.0f; UtcHour += 1.0f) {
      const HourFigures f = ComputeHour(UtcHour, model);
      sum += f.PathMuf + f.PathLuf;
    }
    const SunAtPoint receiver =
        ComputeSunAtPoint(path.ReceiverLat, path.ReceiverLon, path.Month,
                          DayOfMonth, DaysBeforeMonth);
    const SunAtPoint transmitter =
        ComputeSunAtPoint(path.TransmitterLat, path.TransmitterLon,
                          path.Month, DayOfMonth, DaysBeforeMonth);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(receiver.sunset_ut);
    benchmark::DoNotOptimize(transmitter.sunset_ut);
  }
}
BENCHMARK(BM_WholePrediction);

void BM_PathGeometry(benchmark::State& bench) {
  const PathInputs path = TypicalPath();
  const AngleConstants k = ComputeAngleConstants();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(ComputePathGeometry(path, k));
  }
}
BENCHMARK(BM_PathGeometry);

// The 24 hours alone, control points located afresh for each path.
void BM_TwentyFourHours(benchmark::State& bench) {
  const PathInputs path = TypicalPath();
  const AngleConstants k = ComputeAngleConstants();
  const PathGeometry geometry = ComputePathGeometry(path, k);
  for (auto _ : bench) {
    PathModel model(path, geometry, k);
    for (float UtcHour = 0.0f; UtcHour <= 23.0f; UtcHour += 1.0f) {
      benchmark::DoNotOptimize(ComputeHour(UtcHour, model));
    }
  }
}
BENCHMARK(BM_TwentyFourHours);

// Argument 0: the receiver's end, 1: the transmitter's.
void BM_SunAtPoint(benchmark::State& bench) {
  const PathInputs path = TypicalPath();
  const bool receiver = bench.range(0) == 0;
  const float SunLat = receiver ? path.ReceiverLat : path.TransmitterLat;
  const float SunLon = receiver ? path.ReceiverLon : path.TransmitterLon;
  MonthTable DaysBeforeMonth{};
  LoadMonthTable(DaysBeforeMonth);
  for (auto _ : bench) {
    benchmark::DoNotOptimize(
        ComputeSunAtPoint(SunLat, SunLon, path.Month, 21.0f, DaysBeforeMonth));
  }
}
BENCHMARK(BM_SunAtPoint)->Arg(0)->Arg(1);

}  // namespace
}  // namespace hfpath
