#include "console/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "checked/checked.h"

namespace hfpath {
namespace {

// A float's exact decimal value has at most 112 significant digits (the
// subnormals come nearest).
constexpr int kExactDigits = 112;

// The significant digits of a magnitude: d[0] stands for 10^exp10, d[1] for
// 10^(exp10 - 1), and so on.  `count` 0 is zero.  ExactDigits may hold
// only the leading digits: then the value is theirs only once RoundHalfUp
// has kept fewer of them.
struct Digits {
  char d[kExactDigits];
  int count = 0;
  int exp10 = 0;
};

// The exact decimal expansion of ax (finite, > 0).  ax is m * 2^e exactly,
// m a whole number below 2^24: for e >= 0 it is the whole number m * 2^e,
// for e < 0 the whole number m * 5^-e divided by 10^-e.  That whole number
// is built in pieces of nine decimal digits, the lowest first (at most 112
// digits, 13 pieces), and its digits are read off from the top until at
// least `wanted` of them are held (all of them when there are fewer):
// rounding half up to fewer digits needs no digit after the first dropped.
Digits ExactDigits(float ax, int wanted) {
  const uint32_t bits = std::bit_cast<uint32_t>(ax);
  const int biased = static_cast<int>(bits >> 23);
  uint32_t m = (bits & 0x7FFFFFu) | (biased > 0 ? 0x800000u : 0u);
  int e = biased > 0 ? biased - 150 : -149;
  // The same value with m odd needs the fewest multiplications: whole
  // numbers none by 5, 0.25 only two.
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  e += zeros;

  constexpr uint64_t kPiece = 1000000000;  // 10^9
  // 5^0 to 5^12; 5^12 < 2^30.
  constexpr std::array<uint64_t, 13> kPowersOfFive = [] {
    std::array<uint64_t, 13> powers{1};
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
  }();
  uint64_t pieces[13];  // the first `count` are in use
  pieces[0] = m;
  int count = 1;
  // REQUIRES: factor <= 2^30, so that a piece times it fits in 64 bits.
  const auto multiply = [&](uint64_t factor) {
    uint64_t carry = 0;
    for (int i = 0; i < count; ++i) {
      const uint64_t v = pieces[i] * factor + carry;
      pieces[i] = v % kPiece;
      carry = v / kPiece;
    }
    for (; carry != 0; carry /= kPiece) pieces[count++] = carry % kPiece;
  };
  for (int k = e; k > 0; k -= 30) multiply(uint64_t{1} << std::min(k, 30));
  for (int k = -e; k > 0; k -= 12) multiply(kPowersOfFive[std::min(k, 12)]);

  Digits x;
  char top[9];  // the highest piece without its leading zeros
  int top_length = 0;
  for (uint64_t v = pieces[count - 1]; v != 0; v /= 10) {
    top[top_length++] = static_cast<char>('0' + v % 10);
  }
  const int all_digits = top_length + 9 * (count - 1);
  while (top_length > 0) x.d[x.count++] = top[--top_length];
  for (int i = count - 2; i >= 0 && x.count < wanted; --i) {
    for (int k = 8; k >= 0; --k) {
      x.d[x.count + k] = static_cast<char>('0' + pieces[i] % 10);
      pieces[i] /= 10;
    }
    x.count += 9;
  }
  x.exp10 = all_digits - 1 + (e < 0 ? e : 0);
  return x;
}

// Keeps the first `keep` digits, rounded half up on the part dropped.  The
// digits are exact, so that part is half a unit or more exactly when its
// first digit is 5 or more.  A carry out of the first digit makes "999"
// "100" one power of ten higher; keeping none or fewer leaves 0 or 1 unit
// of the power just above the first digit.
void RoundHalfUp(int keep, Digits* x) {
  if (keep >= x->count) return;
  if (keep < 0) {
    x->count = 0;
    return;
  }
  const bool up = x->d[keep] >= '5';
  x->count = keep;
  if (!up) return;
  int i = keep;
  while (i > 0 && x->d[i - 1] == '9') x->d[--i] = '0';
  if (i > 0) {
    ++x->d[i - 1];
    return;
  }
  x->d[0] = '1';
  if (x->count == 0) x->count = 1;
  ++x->exp10;
}

// The digit of x that stands for 10^power; "0" outside its digits.
char DigitAt(const Digits& x, int power) {
  const int i = x.exp10 - power;
  return i >= 0 && i < x.count ? x.d[i] : '0';
}

// Appends the screen form of ax (> 0) without its sign position: 7
// significant digits, trailing zeros removed, in fixed form when the
// exponent allows.  The text is put together in a buffer and appended once.
void AppendMagnitude(float ax, std::string* out) {
  if (std::isinf(ax)) {  // checked arithmetic never lets it by
    *out += "Inf";
    return;
  }
  Digits x = ExactDigits(ax, 8);  // the 7 kept and the first dropped
  RoundHalfUp(7, &x);
  while (x.count > 1 && x.d[x.count - 1] == '0') --x.count;
  const int last = x.exp10 - (x.count - 1);  // ax = digits x 10^last
  char text[16];  // at most ".0000001" or "1.234567E+12"
  char* p = text;
  if (last >= -7 && x.exp10 <= 6) {
    // The whole part, when there is one, then the point and the decimals
    // down to the last digit, when there are any.
    for (int power = x.exp10; power >= 0; --power) *p++ = DigitAt(x, power);
    if (last < 0) *p++ = '.';
    for (int power = -1; power >= last; --power) *p++ = DigitAt(x, power);
  } else {
    *p++ = x.d[0];
    if (x.count > 1) *p++ = '.';
    for (int i = 1; i < x.count; ++i) *p++ = x.d[i];
    const int exponent = x.exp10 < 0 ? -x.exp10 : x.exp10;  // at most 45
    *p++ = 'E';
    *p++ = x.exp10 < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + exponent / 10);
    *p++ = static_cast<char>('0' + exponent % 10);
  }
  out->append(text, p);
}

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
  std::string text(1, x < 0.0f ? '-' : ' ');
  AppendMagnitude(std::fabs(x), &text);
  return text;
}

std::string FileNumberText(float x) {
  std::string text = NumberText(x);
  if (text[0] == ' ') text.erase(0, 1);
  return text;
}

std::string FormatField(std::string_view format, float x) {
  const size_t start = format.find('#');
  if (start == std::string_view::npos) return std::string(format);
  size_t end = start;
  while (end < format.size() && format[end] == '#') ++end;
  const size_t whole_positions = end - start;
  bool has_point = false;
  int decimals = 0;
  if (end < format.size() && format[end] == '.') {
    has_point = true;
    ++end;
    while (end < format.size() && format[end] == '#') {
      ++end;
      ++decimals;
    }
  }
  const size_t width = end - start;

  const bool negative = x < 0.0f;
  // Zero, and so are NaN and infinity, which checked arithmetic never lets
  // by.
  Digits digits;
  if (std::isfinite(x) && x != 0.0f) {
    digits = ExactDigits(std::fabs(x), kExactDigits);
    RoundHalfUp(digits.exp10 + 1 + decimals, &digits);
  }
  std::string field = negative ? "-" : "";
  if (digits.count > 0) {
    for (int power = digits.exp10; power >= 0; --power) {
      field += DigitAt(digits, power);
    }
  }
  // An empty whole part gets a "0" when a position is left for it, and
  // always in a field without a point.
  if (field.size() == (negative ? 1u : 0u) &&
      (field.size() < whole_positions || !has_point)) {
    field += '0';
  }
  if (has_point) {
    field += '.';
    for (int power = -1; power >= -decimals; --power) {
      field += DigitAt(digits, power);
    }
  }

  std::string out(format.substr(0, start));
  if (field.size() > width) {
    out += '%';
  } else {
    out.append(width - field.size(), ' ');
  }
  out += field;
  out += format.substr(end);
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
