// The number texts and the answer parser on typical values and lines.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/answer.h"
#include "console/number_text.h"

namespace hfpath {
namespace {

// Values as the screens show them: a sunspot number, a distance, an hour,
// a fraction, a negative zone, a large and a scientific number.
constexpr float kNumbers[] = {104.96f, 3417.0f,   6.0f,       0.25f,
                              -5.0f,   1234567.0f, 1.2345678e7f, 0.0f};

void BM_NumberText(benchmark::State& bench) {
  const float x = kNumbers[bench.range(0)];
  for (auto _ : bench) {
    benchmark::DoNotOptimize(NumberText(x));
  }
  bench.SetLabel(NumberText(x));
}
BENCHMARK(BM_NumberText)->DenseRange(0, std::size(kNumbers) - 1);

void BM_FormatField(benchmark::State& bench) {
  for (auto _ : bench) {
    benchmark::DoNotOptimize(FormatField("####.#", 301.4267f));
  }
}
BENCHMARK(BM_FormatField);

struct NumberLine {
  std::string_view line;
  int count;
};
constexpr NumberLine kNumberLines[] = {
    {"75", 1}, {"6,21", 2}, {" 150 ", 1}, {"-12.5, 1E3", 2}, {"&HFF", 1}};

void BM_ParseNumberAnswers(benchmark::State& bench) {
  const NumberLine& row = kNumberLines[bench.range(0)];
  std::vector<float> values;
  for (auto _ : bench) {
    values.clear();
    benchmark::DoNotOptimize(ParseNumberAnswers(row.line, row.count, &values));
    benchmark::DoNotOptimize(values.data());
  }
  bench.SetLabel(std::string(row.line));
}
BENCHMARK(BM_ParseNumberAnswers)->DenseRange(0, std::size(kNumberLines) - 1);

constexpr std::string_view kTextLines[] = {"Y", "Home", "  Station W3XYZ  ",
                                           "\"Smith, John\""};

void BM_ParseTextAnswer(benchmark::State& bench) {
  const std::string_view line = kTextLines[bench.range(0)];
  std::string text;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(ParseTextAnswer(line, &text));
    benchmark::DoNotOptimize(text.data());
  }
  bench.SetLabel(std::string(line));
}
BENCHMARK(BM_ParseTextAnswer)->DenseRange(0, std::size(kTextLines) - 1);

}  // namespace
}  // namespace hfpath
