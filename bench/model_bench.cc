// The model without any output: one whole prediction of the typical path.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "bench_fixture.h"
#include "hfpath/hfpath.h"
#include "model/path_hours.h"
#include "model/path_model.h"
#include "model/geometry.h"
#include "model/itu_coefficients.h"
#include "model/sun_ephemeris.h"

namespace hfpath {
namespace {

// One prediction of the typical path as the dialogue makes it
// (PredictClassic): the geometry, the MUF and LUF of the 24 hours, the sun
// at both ends and the grayline.
void BM_WholePrediction(benchmark::State& bench) {
  const ClassicInput input = TypicalInput();
  for (auto _ : bench) {
    const ClassicPrediction prediction = PredictClassic(input);
    benchmark::DoNotOptimize(prediction.hours[23].PathLuf);
    benchmark::DoNotOptimize(prediction.grayline.SunsetSameGap);
  }
}
BENCHMARK(BM_WholePrediction);

// The same path through the public door (PredictPath): the checks of the
// input and the translation of the figures on top.
void BM_WholePredictionAtTheDoor(benchmark::State& bench) {
  PredictionInput input;
  input.from = {40.0f, -75.0f};
  input.to = {51.5f, 0.1f};
  input.month = 6;
  input.day = 21;
  input.sunspot_number = 104.96f;
  for (auto _ : bench) {
    const PathPrediction prediction = PredictPath(input);
    benchmark::DoNotOptimize(prediction.hours[23].luf_mhz);
    benchmark::DoNotOptimize(prediction.grayline);
  }
}
BENCHMARK(BM_WholePredictionAtTheDoor);

// The same with a station (1 kW CW), whose 24 station LUFs come on top, and
// over the long path.  Argument 0: the short path, 1: the long one.
void BM_WholePredictionWithStation(benchmark::State& bench) {
  ClassicInput input = TypicalInput();
  input.station = StationSettings{1000.0f, 0.0f, 0.0f, 24.0f, {}, {}, {}, {}};
  input.path = bench.range(0) == 0 ? PathKind::kShort : PathKind::kLong;
  for (auto _ : bench) {
    const ClassicPrediction prediction = PredictClassic(input);
    benchmark::DoNotOptimize(prediction.hours[23].StationLuf);
    benchmark::DoNotOptimize(prediction.grayline.SunsetSameGap);
  }
}
BENCHMARK(BM_WholePredictionWithStation)->Arg(0)->Arg(1);

// The ITU-R coefficient folder of HFPATH_DATA, or empty.
std::string ItuDataFolder() {
  const char* folder = std::getenv("HFPATH_DATA");
  return folder ? folder : "";
}

// The typical path at the public door: New York to London, 21 June,
// sunspot number 104.96.
PredictionInput TypicalDoorInput() {
  PredictionInput input;
  input.from = {40.0f, -75.0f};
  input.to = {51.5f, 0.1f};
  input.month = 6;
  input.day = 21;
  input.sunspot_number = 104.96f;
  return input;
}

// One PredictPath of the typical path through the public door, the classic
// model (argument 0) and the itu model (1) side by side in one run; the
// itu model's ITU-R MUF of the 24 hours comes on top of the classic LUF,
// sun and grayline.
void BM_PredictPathModel(benchmark::State& bench) {
  PredictionInput input = TypicalDoorInput();
  if (bench.range(0) == 1) {
    const ModelDataLoad data = LoadModelData(ItuDataFolder(), input.month);
    if (!data.ok()) {
      bench.SkipWithError(("no ITU-R data (HFPATH_DATA): " + data.message).c_str());
      return;
    }
    input.model = IonosphereModel::kItuR;
    input.model_data = data.data;
  }
  for (auto _ : bench) {
    const PathPrediction prediction = PredictPath(input);
    benchmark::DoNotOptimize(prediction.hours[23].muf_mhz);
  }
}
BENCHMARK(BM_PredictPathModel)->ArgName("itu")->Arg(0)->Arg(1);

// Reading and checking one month's coefficient file (235 kB).
void BM_LoadItuMonth(benchmark::State& bench) {
  const std::string folder = ItuDataFolder();
  std::string err;
  if (!LoadItuMonth(folder, 6, &err)) {
    bench.SkipWithError(("no ITU-R data (HFPATH_DATA): " + err).c_str());
    return;
  }
  for (auto _ : bench) {
    benchmark::DoNotOptimize(LoadItuMonth(folder, 6, &err));
  }
}
BENCHMARK(BM_LoadItuMonth)->Unit(benchmark::kMillisecond);

void BM_PathGeometry(benchmark::State& bench) {
  const PathInputs path = TypicalPath();
  const AngleConstants k = ComputeAngleConstants();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(ComputePathGeometry(path, k));
  }
}
BENCHMARK(BM_PathGeometry);

// The 24 hours alone, one after the other, control points located afresh
// for each path.
void BM_TwentyFourHours(benchmark::State& bench) {
  const PathInputs path = TypicalPath();
  const AngleConstants k = ComputeAngleConstants();
  const PathGeometry geometry = ComputePathGeometry(path, k);
  for (auto _ : bench) {
    PathModel model(path, geometry, k);
    HourPrediction hour;
    PredictionFailure failure;
    for (int h = 0; h < kHoursPerDay; ++h) {
      benchmark::DoNotOptimize(PredictHour(model, h, &hour, &failure));
    }
    benchmark::DoNotOptimize(hour.PathLuf);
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
