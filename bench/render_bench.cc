// A prediction screen: drawn into the screen model, turned into terminal
// bytes, and the whole batch of fifteen predictions in one process.
#include <benchmark/benchmark.h>

#include <string>

#include "app/run_cycle.h"
#include "bench_fixture.h"
#include "console/console.h"
#include "console/terminal_backend.h"
#include "report/hourly_chart.h"
#include "report/openings_file.h"
#include "sun/sun_report.h"

namespace hfpath {
namespace {

// The prediction of the typical path, its chart, its openings and the sun
// report, as the run cycle computes and draws them after clearing the
// screen.
void DrawPrediction(const ClassicInput& input, Console& console,
                    OpeningsSink& openings) {
  console.ClearScreen();
  const ClassicPrediction prediction = PredictClassic(input);
  DrawHourlyChart(input, prediction, "Y", console, &openings);
  ReportSunAndGrayline(input.ReceiverName, prediction, console);
  console.MoveCursor(25.0f, 1.0f);
  console.PrintText("Computations Completed, press enter for menu.");
}

void BM_RenderPredictionScreen(benchmark::State& bench) {
  ListBackend backend;
  Console console(backend);
  const ClassicInput input = TypicalInput();
  CountingOpeningsSink openings;
  for (auto _ : bench) {
    DrawPrediction(input, console, openings);
    benchmark::DoNotOptimize(console.screen().Cell(25, 1));
  }
  bench.counters["opening_bytes"] = benchmark::Counter(
      static_cast<double>(openings.bytes()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderPredictionScreen);

// The screen's rows, trailing blanks removed, joined by CR LF.
std::string PlainText(const Screen& screen) {
  std::string text;
  for (int r = 1; r <= kScreenRows; ++r) {
    if (r > 1) text += "\r\n";
    text += screen.RowText(r);
  }
  return text;
}

// The bytes the terminal renderer sends to show the prediction screen on a
// terminal that showed the menu, and how they compare with its plain text.
void BM_TerminalUpdate(benchmark::State& bench) {
  ListBackend backend;
  Console console(backend);
  const ClassicInput input = TypicalInput();
  CountingOpeningsSink openings;
  // The menu screen stands in for what the terminal showed before.
  Screen before;
  for (int r = 1; r <= 18; ++r) {
    before.PlaceCursor(r + 2, 2);
    before.Write("             To W.Europe (London, England)");
  }
  DrawPrediction(input, console, openings);
  const Screen& screen = console.screen();
  std::string out;
  for (auto _ : bench) {
    TerminalRenderer renderer;
    std::string setup;
    renderer.Update(before, &setup);
    out.clear();
    renderer.Update(screen, &out);
    benchmark::DoNotOptimize(out.data());
  }
  const double plain = static_cast<double>(PlainText(screen).size());
  bench.counters["terminal_bytes"] = static_cast<double>(out.size());
  bench.counters["plain_bytes"] = plain;
  bench.counters["byte_ratio"] = static_cast<double>(out.size()) / plain;
}
BENCHMARK(BM_TerminalUpdate);

// The batch run of fifteen predictions with openings, from the first
// answer to the end of the program, without process start-up or output.
void BM_BatchRun(benchmark::State& bench) {
  CountingOpeningsSink* sink = nullptr;
  const OpeningsFactory factory = [&sink]() -> std::unique_ptr<OpeningsSink> {
    auto made = std::make_unique<CountingOpeningsSink>();
    sink = made.get();
    return made;
  };
  int status = 0;
  for (auto _ : bench) {
    ListBackend backend(BatchAnswers());
    Console console(backend);
    ProgramState state;
    std::string diagnostics;
    status = RunProgram(console, state, factory, &diagnostics);
    benchmark::DoNotOptimize(state.MenuChoice);
  }
  if (status != kExitNormal) bench.SkipWithError("batch run did not end normally");
}
BENCHMARK(BM_BatchRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hfpath
