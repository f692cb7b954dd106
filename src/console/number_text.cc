#include "console/number_text.h"

#include <bit>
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

// Exact decimal digits by integer arithmetic.  A finite float is m * 2^e2
// exactly; its value times 10^s = m * 5^s * 2^(e2 + s) is a ratio of two
// integers that fit in 128 bits whenever s <= 44, which takes in every
// float from about 1E-38 up (every normal float).  Quotient and remainder
// then decide the rounding exactly.
__extension__ typedef unsigned __int128 Uint128;

constexpr int kMaxScale = 44;  // 5^44 * 2^24 < 2^127

struct PowersOf5 {
  Uint128 value[kMaxScale + 1];
};

constexpr PowersOf5 MakePowersOf5() {
  PowersOf5 p{};
  p.value[0] = 1;
  for (int i = 1; i <= kMaxScale; ++i) p.value[i] = p.value[i - 1] * 5u;
  return p;
}

constexpr PowersOf5 kPowersOf5 = MakePowersOf5();

// REQUIRES: 0 <= n <= kMaxScale.
Uint128 PowerOf5(int n) { return kPowersOf5.value[n]; }

struct FloatParts {
  uint32_t m;  // 0 < m < 2^24
  int e2;      // value = m * 2^e2
};

FloatParts Decompose(float ax) {
  const uint32_t bits = std::bit_cast<uint32_t>(ax);
  const int biased = static_cast<int>(bits >> 23);
  const uint32_t fraction = bits & 0x7FFFFFu;
  if (biased == 0) return {fraction, -149};
  return {fraction | 0x800000u, biased - 150};
}

// floor(value * 10^s) and whether the rest is half a unit or more.
// REQUIRES: s <= kMaxScale, -s <= 38, and m * 5^s * 2^(e2 + s) < 2^128
// when e2 + s > 0.
struct Scaled {
  Uint128 whole;
  bool half_or_more;
};

// The usual case of ScaleBy10, numbers from about 1E-11 up to 1E+7, in 64
// bits: m * 5^s < 2^24 * 5^17 < 2^64.  Returns false outside it.
inline bool ScaleBy10Narrow(FloatParts f, int s, uint64_t* whole,
                            bool* half_or_more) {
  const int p2 = f.e2 + s;
  if (!(s >= 0 && s <= 17 && p2 < 0 && p2 > -64)) return false;
  const uint64_t num = f.m * static_cast<uint64_t>(PowerOf5(s));
  const int k = -p2;
  *whole = num >> k;
  // The rest below bit k is half a unit or more when its top bit is set.
  *half_or_more = ((num >> (k - 1)) & 1u) != 0;
  return true;
}

Scaled ScaleBy10(FloatParts f, int s) {
  const int p2 = f.e2 + s;
  uint64_t narrow_whole;
  bool narrow_half;
  if (ScaleBy10Narrow(f, s, &narrow_whole, &narrow_half)) {
    return {narrow_whole, narrow_half};
  }
  Uint128 num = f.m;
  Uint128 den = 1;
  if (s >= 0) {
    num *= PowerOf5(s);
  } else {
    den = PowerOf5(-s);
  }
  if (den == 1) {
    if (p2 >= 0) return {num << p2, false};
    const int k = -p2;
    if (k >= 128) return {0, false};  // below 2^-104 of a unit: no digits
    const Uint128 rest = num & ((Uint128{1} << k) - 1);
    return {num >> k, rest >= (Uint128{1} << (k - 1))};
  }
  if (p2 >= 0) {
    num <<= p2;
  } else {
    den <<= -p2;
  }
  const Uint128 whole = num / den;
  const Uint128 rest = num - whole * den;
  return {whole, rest >= den - rest};
}

// Bit length of a 128-bit value.
int BitLength(Uint128 v) {
  const uint64_t hi = static_cast<uint64_t>(v >> 64);
  if (hi != 0) return 128 - std::countl_zero(hi);
  return 64 - std::countl_zero(static_cast<uint64_t>(v));
}

// The 7 significant digits of ax (finite, > 0) rounded half up, as a whole
// number from 1000000 to 9999999, and the decimal exponent of the first.
// Returns false when ax is too small for the 128-bit method.
bool SevenDigitsExact(float ax, uint32_t* digits, int* exp10) {
  const FloatParts f = Decompose(ax);
  // floor(log2 ax), then floor(log10 2^b); the decimal exponent of ax is
  // that or one more.
  const int b = f.e2 + 31 - std::countl_zero(f.m);
  int e = (b * 78913) >> 18;
  const int s = 6 - e;
  if (s > kMaxScale) return false;
  // Seven or eight digits, so the whole part fits in 64 bits.
  uint64_t whole;
  bool half_or_more;
  if (!ScaleBy10Narrow(f, s, &whole, &half_or_more)) {
    const Scaled q = ScaleBy10(f, s);
    whole = static_cast<uint64_t>(q.whole);
    half_or_more = q.half_or_more;
  }
  if (whole >= 10000000u) {
    // One digit too many: drop it; it alone decides the rounding, since
    // the rest below it is less than one of its units.
    half_or_more = whole % 10u >= 5u;
    whole /= 10u;
    ++e;
  }
  uint32_t d = static_cast<uint32_t>(whole);
  if (half_or_more && ++d == 10000000u) {
    d = 1000000u;
    ++e;
  }
  *digits = d;
  *exp10 = e;
  return true;
}

// The same by way of the correctly rounded decimal expansion that to_chars
// prints, for the floats below the 128-bit method's range.
void SevenDigitsByExpansion(float ax, uint32_t* digits, int* exp10) {
  constexpr int kKept = 7;
  char buf[kKept + kGuardDigits];
  int e = ScientificDigits(ax, kKept + kGuardDigits - 1, buf);
  bool round_up;
  if (LooksLikeTie(std::string_view(buf + kKept, kGuardDigits))) {
    char exact[kExactSignificant + 1];
    ScientificDigits(ax, kExactSignificant, exact);
    round_up = exact[kKept] >= '5';
  } else {
    round_up = buf[kKept] >= '5';
  }
  uint32_t d = 0;
  for (int i = 0; i < kKept; ++i) d = d * 10u + static_cast<uint32_t>(buf[i] - '0');
  if (round_up && ++d == 10000000u) {
    d = 1000000u;
    ++e;
  }
  *digits = d;
  *exp10 = e;
}

// Room for the digits FixedDigitsExact writes: a whole number below 2^128
// has at most 39 digits, and at most kMaxScale + 1 are asked for.
constexpr size_t kFixedDigitsRoom = 48;

// ax (finite, >= 0) rounded half up to `decimals` decimals, as digits
// without the point and at least one digit before it ("025" for .25 with
// two decimals), written to `digits` (kFixedDigitsRoom bytes).  Returns
// their count, or 0 when the value times 10^decimals is too large for the
// 128-bit method.
size_t FixedDigitsExact(float ax, int decimals, char* digits) {
  if (decimals > kMaxScale) return 0;
  const FloatParts f = Decompose(ax);
  const int p2 = f.e2 + decimals;
  if (p2 > 0 && BitLength(Uint128{f.m} * PowerOf5(decimals)) + p2 > 127) {
    return 0;
  }
  const Scaled q = ScaleBy10(f, decimals);
  Uint128 whole = q.whole + (q.half_or_more ? 1u : 0u);
  char buf[kFixedDigitsRoom];
  char* end = buf + sizeof buf;
  char* p = end;
  if (whole <= UINT64_MAX) {
    uint64_t w = static_cast<uint64_t>(whole);
    do {
      *--p = static_cast<char>('0' + w % 10u);
      w /= 10u;
    } while (w != 0);
  } else {
    do {
      *--p = static_cast<char>('0' + static_cast<int>(whole % 10u));
      whole /= 10u;
    } while (whole != 0);
  }
  const size_t len = static_cast<size_t>(end - p);
  const size_t want = static_cast<size_t>(decimals) + 1;
  size_t n = 0;
  if (len < want) {
    std::memset(digits, '0', want - len);
    n = want - len;
  }
  std::memcpy(digits + n, p, len);
  return n + len;
}

// Where the field of a format lies and what it asks for.
struct FieldShape {
  size_t start;  // the first "#"; npos when there is none
  size_t end;    // just after the field
  int whole_positions;
  bool has_point;
  int decimals;
};

FieldShape ShapeOfField(std::string_view format) {
  FieldShape shape{format.find('#'), 0, 0, false, 0};
  if (shape.start == std::string_view::npos) return shape;
  size_t pos = shape.start;
  while (pos < format.size() && format[pos] == '#') ++pos;
  shape.whole_positions = static_cast<int>(pos - shape.start);
  if (pos < format.size() && format[pos] == '.') {
    shape.has_point = true;
    ++pos;
    while (pos < format.size() && format[pos] == '#') {
      ++pos;
      ++shape.decimals;
    }
  }
  shape.end = pos;
  return shape;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// The 7 digits of d (1000000 to 9999999) at out[0..6].
void WriteSevenDigits(uint32_t d, char* out) {
  const uint32_t high = d / 10000u;  // 100 to 999
  const uint32_t low = d % 10000u;
  out[0] = static_cast<char>('0' + high / 100u);
  std::memcpy(out + 1, kDigitPairs + 2 * (high % 100u), 2);
  std::memcpy(out + 3, kDigitPairs + 2 * (low / 100u), 2);
  std::memcpy(out + 5, kDigitPairs + 2 * (low % 100u), 2);
}

// Writes the digits of ax (> 0, or infinite) in the screen form without
// its sign position and returns the end; at most 13 characters, and the
// copies below may touch up to 8 bytes past them.
char* WriteMagnitude(float ax, char* p) {
  if (std::isinf(ax)) {
    std::memcpy(p, "Inf", 3);
    return p + 3;
  }
  // Whole numbers of up to 7 digits, most of what the program prints, are
  // their own 7 significant digits: no rounding, the fixed form.
  if (ax < 10000000.0f) {
    uint32_t whole = static_cast<uint32_t>(ax);
    if (static_cast<float>(whole) == ax) {
      const int n = 1 + (whole >= 10u) + (whole >= 100u) + (whole >= 1000u) +
                    (whole >= 10000u) + (whole >= 100000u) +
                    (whole >= 1000000u);
      char* q = p + n;
      do {
        *--q = static_cast<char>('0' + whole % 10u);
        whole /= 10u;
      } while (whole != 0);
      return p + n;
    }
  }
  uint32_t d;
  int exp10;
  if (!SevenDigitsExact(ax, &d, &exp10)) SevenDigitsByExpansion(ax, &d, &exp10);

  // magnitude = D x 10^e with D the digits without trailing zeros.  The
  // copies below move 8 bytes whatever they keep; `out` has the room.
  char digits[16] = {};
  WriteSevenDigits(d, digits);
  int n = 7;
  while (n > 1 && digits[n - 1] == '0') --n;
  const int e = exp10 - (n - 1);

  if (e >= -7 && n + e <= 7) {
    if (e >= 0) {
      std::memcpy(p, digits, 8);
      p += n;
      std::memset(p, '0', 8);
      p += e;
    } else if (n + e > 0) {
      const int whole = n + e;
      std::memcpy(p, digits, 8);
      p += whole;
      *p++ = '.';
      std::memcpy(p, digits + whole, 8);
      p += n - whole;
    } else {
      *p++ = '.';
      std::memset(p, '0', 8);
      p += -(n + e);
      std::memcpy(p, digits, 8);
      p += n;
    }
    return p;
  }
  *p++ = digits[0];
  if (n > 1) {
    *p++ = '.';
    std::memcpy(p, digits + 1, 8);
    p += n - 1;
  }
  const int exponent = exp10;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  const int mag = exponent < 0 ? -exponent : exponent;
  *p++ = static_cast<char>('0' + mag / 10);
  *p++ = static_cast<char>('0' + mag % 10);
  return p;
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

size_t WriteNumberText(float x, char* out) {
  if (x == 0.0f || std::isnan(x)) {
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  out[0] = x < 0.0f ? '-' : ' ';
  return static_cast<size_t>(WriteMagnitude(std::fabs(x), out + 1) - out);
}

size_t WriteFileNumberText(float x, char* out) {
  if (x == 0.0f || std::isnan(x)) {
    out[0] = '0';
    return 1;
  }
  char* p = out;
  if (x < 0.0f) *p++ = '-';
  return static_cast<size_t>(WriteMagnitude(std::fabs(x), p) - out);
}

std::string NumberText(float x) {
  char buf[kNumberTextRoom];
  return std::string(buf, WriteNumberText(x, buf));
}

std::string FileNumberText(float x) {
  char buf[kNumberTextRoom];
  return std::string(buf, WriteFileNumberText(x, buf));
}

size_t WriteFormatField(std::string_view format, float x, char* out,
                        size_t room) {
  const FieldShape shape = ShapeOfField(format);
  if (shape.start == std::string_view::npos) {
    if (format.size() > room) return kNoFieldText;
    std::memcpy(out, format.data(), format.size());
    return format.size();
  }
  const bool negative = x < 0.0f;
  const float ax = std::fabs(x);
  char digits[kFixedDigitsRoom];  // whole part and decimals, no point
  size_t digit_count;
  if (std::isfinite(ax)) {
    digit_count = FixedDigitsExact(ax, shape.decimals, digits);
    if (digit_count == 0) return kNoFieldText;  // FormatField's long way
  } else {
    // Checked arithmetic never lets these through; print them as zero.
    digit_count = static_cast<size_t>(shape.decimals) + 1;
    std::memset(digits, '0', digit_count);
  }
  const size_t whole_len = digit_count - static_cast<size_t>(shape.decimals);
  std::string_view whole(digits, whole_len);
  const size_t first = whole.find_first_not_of('0');
  whole.remove_prefix(first == std::string_view::npos ? whole.size() : first);
  const int sign_len = negative ? 1 : 0;
  if (whole.empty() &&
      (sign_len < shape.whole_positions || !shape.has_point)) {
    whole = "0";
  }

  const size_t field_len = static_cast<size_t>(sign_len) + whole.size() +
                           (shape.has_point ? 1u + shape.decimals : 0u);
  const size_t field_width = shape.end - shape.start;
  const size_t lead = field_len > field_width ? 1 : field_width - field_len;
  const std::string_view after = format.substr(shape.end);
  const size_t total = shape.start + lead + field_len + after.size();
  if (total > room) return kNoFieldText;

  char* p = out;
  std::memcpy(p, format.data(), shape.start);
  p += shape.start;
  if (field_len > field_width) {
    *p++ = '%';
  } else {
    std::memset(p, ' ', lead);
    p += lead;
  }
  if (negative) *p++ = '-';
  std::memcpy(p, whole.data(), whole.size());
  p += whole.size();
  if (shape.has_point) {
    *p++ = '.';
    std::memcpy(p, digits + whole_len, static_cast<size_t>(shape.decimals));
    p += shape.decimals;
  }
  std::memcpy(p, after.data(), after.size());
  p += after.size();
  return static_cast<size_t>(p - out);
}

std::string FormatField(std::string_view format, float x) {
  char text[128];
  const size_t n = WriteFormatField(format, x, text, sizeof text);
  if (n != kNoFieldText) return std::string(text, n);

  // The long way: digits beyond the 128-bit method, or a long format.
  const FieldShape shape = ShapeOfField(format);
  const size_t start = shape.start;
  if (start == std::string_view::npos) return std::string(format);
  const size_t pos = shape.end;
  const int whole_positions = shape.whole_positions;
  const bool has_point = shape.has_point;
  const int decimals = shape.decimals;
  const size_t field_width = pos - start;

  const bool negative = x < 0.0f;
  const float ax = std::fabs(x);
  std::string digits;  // whole part and decimals, no point
  if (std::isfinite(ax)) {
    char exact[kFixedDigitsRoom];
    const size_t exact_count = FixedDigitsExact(ax, decimals, exact);
    if (exact_count != 0) {
      digits.assign(exact, exact_count);
    } else {
      digits = FixedDigits(ax, decimals + kGuardDigits);
      const std::string_view tail =
          std::string_view(digits).substr(digits.size() - kGuardDigits);
      bool round_up;
      if (LooksLikeTie(tail)) {
        const std::string exact_digits = FixedDigits(ax, kExactDecimals);
        round_up = exact_digits[digits.size() - kGuardDigits] >= '5';
      } else {
        round_up = tail[0] >= '5';
      }
      digits.resize(digits.size() - kGuardDigits);
      if (round_up) IncrementDigits(&digits);
    }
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
