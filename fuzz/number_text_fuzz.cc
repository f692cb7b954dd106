// Reads arbitrary bytes as the start of an answer: the number grammar must
// take a prefix of the text, never overflow silently, and agree with
// ParseNumber.  The number read is then shown and read back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checked/checked.h"
#include "console/number_text.h"

namespace {

// 2^127: typed or computed, a magnitude this large is an overflow.
constexpr float kOverflowLimit = 1.7014118e38f;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const hfpath::NumberScan scan = hfpath::ScanNumber(text);
  Check(scan.length <= text.size());
  Check(std::isfinite(scan.value));
  Check(std::fabs(scan.value) < kOverflowLimit);
  if (scan.overflow) Check(scan.value == 0.0f);

  // The longest number inside the part that was taken is all of it.
  const hfpath::NumberScan again = hfpath::ScanNumber(text.substr(0, scan.length));
  Check(again.length == scan.length);
  Check(again.overflow == scan.overflow);
  Check(again.value == scan.value || (std::isnan(again.value) && std::isnan(scan.value)));

  bool threw = false;
  float parsed = 0.0f;
  try {
    parsed = hfpath::ParseNumber(text);
  } catch (const hfpath::FatalError&) {
    threw = true;
  }
  Check(threw == scan.overflow);
  if (!threw) Check(parsed == scan.value);

  // The screen form keeps 7 significant digits: read back, it is the same
  // number to within the last of them.
  const float v = scan.value;
  const std::string shown = hfpath::NumberText(v);
  Check(!shown.empty() && shown.size() <= 16);
  Check(shown.back() != ' ');
  Check(shown[0] == ' ' || shown[0] == '-');
  if (std::fabs(v) < 1.7e38f && (v == 0.0f || std::fabs(v) > 1e-36f)) {
    const hfpath::NumberScan back = hfpath::ScanNumber(shown);
    Check(back.length == shown.size());
    Check(!back.overflow);
    Check(std::fabs(back.value - v) <= 1e-6f * std::fabs(v));
  }
  Check(hfpath::FileNumberText(v) == shown.substr(shown[0] == ' ' ? 1 : 0));

  // Any format, any value: the field is filled without running off.
  const size_t cut = size / 2;
  const std::string formatted = hfpath::FormatField(text.substr(cut), v);
  Check(formatted.size() <= text.size() - cut + 48);
  return 0;
}
