// The JSON of hfpath predict: the text of one number, and one whole
// request's work in the service without HTTP (the query's options run in
// process, predict's JSON made into a string).  With the ITU-R files in
// $HFPATH_DATA the itu model runs, as in bench/serve.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/itu_data.h"
#include "cli/json_text.h"
#include "cli/output.h"
#include "cli/station_cache.h"

namespace hfpath {
namespace {

// A figure rounded to 0.1, a band's frequency, a whole number, and
// figures of the model as they come (a MUF, a distance).
constexpr float kNumbers[] = {-27.2f, 14.1f, 100.0f, 17.865929f, 5719.4883f};

void BM_JsonFloat(benchmark::State& bench) {
  const float x = kNumbers[bench.range(0)];
  char text[kFloatTextRoom];
  for (auto _ : bench) {
    benchmark::DoNotOptimize(WriteJsonFloat(x, text));
  }
  bench.SetLabel(std::string(text, WriteJsonFloat(x, text)));
}
BENCHMARK(BM_JsonFloat)->DenseRange(0, std::size(kNumbers) - 1);

// What /v1/predict?from=FN20&to=JO01&ssn=100&date=2026-06-21 runs: the
// prediction with the default station (11 bands by 24 hours) and its JSON.
void BM_PredictJsonInProcess(benchmark::State& bench) {
  CommandEnv process;
  process.hfpath_data = std::getenv("HFPATH_DATA");
  const ModelDataCache itu_data(FindItuData(nullptr, process));
  const StationCache stations;
  CommandEnv env;
  env.no_color = "1";
  env.stdin_fd = -1;
  env.itu_data = &itu_data;
  env.stations = &stations;
  std::vector<std::string> args = {
      "hfpath",    "predict",           "--from=FN20",  "--to=JO01",
      "--ssn=100", "--date=2026-06-21", "--format=json"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  size_t bytes = 0;
  for (auto _ : bench) {
    Output out, err;
    if (RunCommandLine(static_cast<int>(args.size()), argv.data(), env, out,
                       err) != kExitOk) {
      bench.SkipWithError("predict failed");
      return;
    }
    bytes = out.text().size();
  }
  bench.SetLabel(std::string(itu_data.search().folder ? "itu" : "classic") +
                 ", " + std::to_string(bytes) + " bytes");
}
BENCHMARK(BM_PredictJsonInProcess)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hfpath
