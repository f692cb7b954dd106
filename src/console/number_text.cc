#include "console/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "console/checked.h"

namespace hfpath {
namespace {

// Every float is a double exactly, and to_chars with a precision prints
// the correctly rounded decimal expansion of that value.  Writes the
// precision + 1 significant digits of ax to `digits` and returns the
// decimal exponent of the first.
int ScientificDigits(float ax, int precision, char* digits) {
  char buf[160];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(ax),
                    std::chars_format::scientific, precision);
  // "d.ddd...e+XX"
  digits[0] = buf[0];
  std::memcpy(digits + 1, buf + 2, static_cast<size_t>(precision));
  const char* exp_start = buf + 2 + precision + 1;
  if (*exp_start == '+') ++exp_start;
  int exponent = 0;
  std::from_chars(exp_start, res.ptr, exponent);
  return exponent;
}

// The fixed expansion of ax with `decimals` digits after the point, as one
// string of digits without the point.
std::string FixedDigits(float ax, int decimals) {
  std::string out(64 + static_cast<size_t>(decimals), '\0');
  const auto res = std::to_chars(out.data(), out.data() + out.size(),
                                 static_cast<double>(ax),
                                 std::chars_format::fixed, decimals);
  out.resize(static_cast<size_t>(res.ptr - out.data()));
  const size_t point = out.find('.');
  if (point != std::string::npos) out.erase(point, 1);
  return out;
}

// Digits 17 and on of a 17-digit expansion are rounded, so a tail that
// reads exactly "5000..." may stand for a value just below the halfway
// point as well as on or above it.  Any other tail decides the rounding.
bool LooksLikeTie(std::string_view tail) {
  if (tail.empty() || tail[0] != '5') return false;
  for (char c : tail.substr(1)) {
    if (c != '0') return false;
  }
  return true;
}

// Adds one to the last digit of `digits`, carrying; returns true when the
// string grew by one digit ("999" -> "1000").
bool IncrementDigits(std::string* digits) {
  for (size_t i = digits->size(); i-- > 0;) {
    if ((*digits)[i] != '9') {
      ++(*digits)[i];
      return false;
    }
    (*digits)[i] = '0';
  }
  digits->insert(digits->begin(), '1');
  return true;
}

// The float's exact decimal value can need up to 112 significant digits
// (subnormals) and 149 decimals; these precisions cover every float.
constexpr int kExactSignificant = 120;
constexpr int kExactDecimals = 150;
// Digits printed beyond the kept ones to decide the rounding quickly.
constexpr int kGuardDigits = 10;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

std::string NumberText(float x) {
  if (x == 0.0f || std::isnan(x)) return " 0";
  std::string out(1, x < 0.0f ? '-' : ' ');
  out.reserve(14);  // the longest form: "-1.234567E+07"
  const float ax = std::fabs(x);
  if (std::isinf(ax)) return out + "Inf";

  constexpr int kKept = 7;
  char buf[kKept + kGuardDigits];
  int exp10 = ScientificDigits(ax, kKept + kGuardDigits - 1, buf);
  bool round_up;
  if (LooksLikeTie(std::string_view(buf + kKept, kGuardDigits))) {
    char exact[kExactSignificant + 1];
    ScientificDigits(ax, kExactSignificant, exact);
    round_up = exact[kKept] >= '5';
  } else {
    round_up = buf[kKept] >= '5';
  }
  std::string digits(buf, kKept);
  if (round_up && IncrementDigits(&digits)) {
    digits.pop_back();
    ++exp10;
  }
  // magnitude = D x 10^e with D the digits without trailing zeros.
  int e = exp10 - (kKept - 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++e;
  }
  const int n = static_cast<int>(digits.size());

  if (e >= -7 && n + e <= 7) {
    if (e >= 0) {
      out += digits;
      out.append(static_cast<size_t>(e), '0');
    } else if (n + e > 0) {
      out.append(digits, 0, static_cast<size_t>(n + e));
      out += '.';
      out.append(digits, static_cast<size_t>(n + e));
    } else {
      out += '.';
      out.append(static_cast<size_t>(-(n + e)), '0');
      out += digits;
    }
    return out;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits, 1);
  }
  const int exponent = n - 1 + e;
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int mag = exponent < 0 ? -exponent : exponent;
  out += static_cast<char>('0' + mag / 10);
  out += static_cast<char>('0' + mag % 10);
  return out;
}

std::string FileNumberText(float x) {
  std::string text = NumberText(x);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

std::string FormatField(std::string_view format, float x) {
  const size_t start = format.find('#');
  if (start == std::string_view::npos) return std::string(format);
  size_t pos = start;
  while (pos < format.size() && format[pos] == '#') ++pos;
  const int whole_positions = static_cast<int>(pos - start);
  bool has_point = false;
  int decimals = 0;
  if (pos < format.size() && format[pos] == '.') {
    has_point = true;
    ++pos;
    while (pos < format.size() && format[pos] == '#') {
      ++pos;
      ++decimals;
    }
  }
  const size_t field_width = pos - start;

  const bool negative = x < 0.0f;
  const float ax = std::fabs(x);
  std::string digits;  // whole part and decimals, no point
  if (std::isfinite(ax)) {
    digits = FixedDigits(ax, decimals + kGuardDigits);
    const std::string_view tail =
        std::string_view(digits).substr(digits.size() - kGuardDigits);
    bool round_up;
    if (LooksLikeTie(tail)) {
      const std::string exact = FixedDigits(ax, kExactDecimals);
      round_up = exact[digits.size() - kGuardDigits] >= '5';
    } else {
      round_up = tail[0] >= '5';
    }
    digits.resize(digits.size() - kGuardDigits);
    if (round_up) IncrementDigits(&digits);
  } else {
    // Checked arithmetic never lets these through; print them as zero.
    digits.assign(static_cast<size_t>(decimals) + 1, '0');
  }
  const size_t whole_len = digits.size() - static_cast<size_t>(decimals);
  std::string_view whole = std::string_view(digits).substr(0, whole_len);
  const size_t first = whole.find_first_not_of('0');
  whole.remove_prefix(first == std::string_view::npos ? whole.size() : first);
  const int sign_len = negative ? 1 : 0;
  if (whole.empty() && (sign_len < whole_positions || !has_point)) {
    whole = "0";
  }

  std::string field;
  if (negative) field += '-';
  field += whole;
  if (has_point) {
    field += '.';
    field.append(digits, whole_len);
  }
  std::string out(format.substr(0, start));
  if (field.size() > field_width) {
    out += '%';
  } else {
    out.append(field_width - field.size(), ' ');
  }
  out += field;
  out.append(format.substr(pos));
  return out;
}

NumberScan ScanNumber(std::string_view text) {
  NumberScan scan;
  const size_t n = text.size();
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < n && IsBlank(text[i])) ++i;
  };
  skip_blanks();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
    skip_blanks();
  }

  if (i < n && text[i] == '&') {
    ++i;
    skip_blanks();
    int base = 8;
    if (i < n && (text[i] == 'H' || text[i] == 'h')) {
      base = 16;
      ++i;
    } else if (i < n && (text[i] == 'O' || text[i] == 'o')) {
      ++i;
    }
    uint32_t value = 0;
    while (i < n) {
      if (IsBlank(text[i])) {
        ++i;
        continue;
      }
      const int d = DigitValue(text[i]);
      if (d >= base) break;
      value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
      if (value > 0xFFFFu) {
        scan.overflow = true;
        value &= 0xFFFFu;
      }
      ++i;
    }
    const int word =
        value >= 0x8000u ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
    scan.length = i;
    if (!scan.overflow) {
      scan.value = static_cast<float>(negative ? -word : word);
    }
    return scan;
  }

  std::string mantissa;
  int point_at = -1;
  bool any = false;
  while (i < n) {
    const char c = text[i];
    if (IsDigit(c)) {
      mantissa.push_back(c);
    } else if (c == '.' && point_at < 0) {
      point_at = static_cast<int>(mantissa.size());
    } else if (!IsBlank(c)) {
      break;
    }
    any = any || !IsBlank(c);
    ++i;
  }
  long exponent = 0;
  if (any && i < n) {
    const char c = text[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
      skip_blanks();
      bool exp_negative = false;
      if (i < n && (text[i] == '+' || text[i] == '-')) {
        exp_negative = text[i] == '-';
        ++i;
      }
      while (i < n && (IsDigit(text[i]) || IsBlank(text[i]))) {
        // Far beyond any float's range; the cap only keeps the sum finite.
        if (IsDigit(text[i]) && exponent < 100000) {
          exponent = exponent * 10 + (text[i] - '0');
        }
        ++i;
      }
      if (exp_negative) exponent = -exponent;
    } else if (c == '%' || c == '!' || c == '#') {
      ++i;
      skip_blanks();
    }
  }
  scan.length = i;

  const long int_digits =
      point_at < 0 ? static_cast<long>(mantissa.size()) : point_at;
  const size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return scan;  // no digits, or all zero
  const size_t last = mantissa.find_last_not_of('0');
  const std::string_view sig =
      std::string_view(mantissa).substr(first, last - first + 1);
  // The decimal exponent of the first significant digit.
  const long lead_exp = int_digits - static_cast<long>(first) - 1 + exponent;
  if (lead_exp > 39) {
    scan.overflow = true;
    return scan;
  }
  if (lead_exp < -46) return scan;  // below half the smallest float

  std::string canonical;
  canonical.reserve(sig.size() + 8);
  canonical += sig[0];
  canonical += '.';
  canonical.append(sig.substr(1));
  canonical += 'e';
  canonical += std::to_string(lead_exp);
  float value = 0.0f;
  const auto res = std::from_chars(
      canonical.data(), canonical.data() + canonical.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    if (lead_exp > 0) scan.overflow = true;
    return scan;
  }
  if (!std::isfinite(value) || value >= kOverflowLimit) {
    scan.overflow = true;
    return scan;
  }
  if (std::fpclassify(value) == FP_SUBNORMAL) return scan;
  scan.value = negative ? -value : value;
  return scan;
}

float ParseNumber(std::string_view text) {
  const NumberScan scan = ScanNumber(text);
  if (scan.overflow) throw FatalError(FatalKind::kOverflow);
  return scan.value;
}

}  // namespace hfpath
