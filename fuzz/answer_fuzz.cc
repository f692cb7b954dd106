// Splits arbitrary answer lines as the text and number questions do.  The
// verdicts must be consistent: a text answer is trimmed and holds no comma
// unless quoted; numbers come in exactly the count asked for, finite and in
// range, and nothing is left half-filled on a refusal.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/answer.h"

namespace {

constexpr float kOverflowLimit = 1.7014118e38f;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  const std::string untouched = "\x01untouched";
  std::string text = untouched;
  if (hfpath::ParseTextAnswer(line, &text)) {
    Check(line.find(text) != std::string_view::npos);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first < line.size() && line[first] == '"') {
      Check(text.find('"') == std::string::npos);
    } else {
      Check(text.find(',') == std::string::npos);
      Check(text.empty() || (text.front() != ' ' && text.back() != ' '));
    }
  } else {
    Check(text == untouched);
  }

  const long commas = std::count(line.begin(), line.end(), ',');
  int accepted = 0;
  for (int count = 1; count <= 3; ++count) {
    std::vector<float> values = {-1.0f};
    const hfpath::AnswerVerdict verdict =
        hfpath::ParseNumberAnswers(line, count, &values);
    if (verdict == hfpath::AnswerVerdict::kOk) {
      ++accepted;
      Check(values.size() == static_cast<size_t>(count));
      Check(commas == count - 1);
      for (float v : values) {
        Check(std::isfinite(v));
        Check(std::fabs(v) < kOverflowLimit);
      }
    } else {
      Check(values.empty());
    }
  }
  // Commas separate the numbers, so at most one count can fit a line.
  Check(accepted <= 1);
  return 0;
}
