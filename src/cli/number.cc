#include "cli/number.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace hfpath {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent beyond this is beyond any float already; counting stops there.
constexpr std::int64_t kExponentCap = 1000000;

}  // namespace

bool ParseWholeNumber(std::string_view text, int max, int* value) {
  if (text.empty()) return false;
  // At most max before each step, so v * 10 + 9 fits in 64 bits.
  std::int64_t v = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
    if (v > max) return false;
  }
  *value = static_cast<int>(v);
  return true;
}

bool ParseDecimalNumber(std::string_view text, float* value,
                        bool* sign_written) {
  bool negative = false;
  bool sign = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    sign = true;
    text.remove_prefix(1);
  }
  // The mantissa, and the decimal place of its first digit that is not 0:
  // the number lies between 10^(order - 1) and 10^order.
  std::size_t i = 0;
  int digits = 0;
  bool point = false;
  bool significant = false;
  std::int64_t order = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    ++digits;
    if (c != '0') significant = true;
    if (!point && significant) ++order;
    if (point && !significant) --order;
  }
  if (digits == 0) return false;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return false;
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    std::int64_t exponent = 0;
    int exponent_digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      ++exponent_digits;
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_digits == 0 || i < text.size()) return false;
    order += exponent_negative ? -exponent : exponent;
  }

  float magnitude = 0.0f;
  const std::from_chars_result r =
      std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (r.ec == std::errc::result_out_of_range) {
    magnitude = order <= 0 ? 0.0f : std::numeric_limits<float>::infinity();
  } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    return false;
  }
  // 0, however written, is 0 without a sign.
  *value = negative && magnitude != 0.0f ? -magnitude : magnitude;
  if (sign_written != nullptr) *sign_written = sign;
  return true;
}

}  // namespace hfpath
