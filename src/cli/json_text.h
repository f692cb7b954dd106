// The JSON of the command line's writers: nlohmann-json with float as its
// number type, so that every number is written with the digits that read
// back to the same float, a whole number as "20000.0".
#ifndef CLI_JSON_TEXT_H_
#define CLI_JSON_TEXT_H_

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/text.h"

namespace hfpath {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector,
                                  std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Below this size, a decimal of at most two places is written from its
// digits (see WriteJsonFloat); floats there are closer together than 0.01,
// so each is the nearest float of one such decimal at most.
inline constexpr float kDecimalsWrittenBelow = 10000.0f;

// The text Json(x).dump() gives for a finite x, written to `out`, which
// has kFloatTextRoom bytes; returns the end.
//
// Most numbers of a record are figures rounded to 0.1 or 0.01, band
// frequencies and whole numbers: floats nearest to a decimal of at most two
// places.  Such a decimal's digits are the fewest that read back to its
// float, so they are written as an integer's are ("27.2", "0.05", "100.0",
// "-0.0"), an order of magnitude faster than the serializer's search for
// the shortest digits.  tests/cli/json_text_test.cc checks that both give
// the same text for every float this path takes.  Other numbers take the
// serializer's own float text.
inline char* WriteJsonFloat(float x, char* out) {
  const float size = std::fabs(x);
  if (size < kDecimalsWrittenBelow) {
    // The nearest whole number of hundredths; x is the float of that
    // decimal when dividing gives x back.
    const auto n = static_cast<std::uint32_t>(size * 100.0f + 0.5f);
    if (static_cast<float>(n) / 100.0f == size) {
      if (std::signbit(x)) *out++ = '-';
      out = std::to_chars(out, out + kFloatTextRoom - 1, n / 100).ptr;
      *out++ = '.';
      *out++ = static_cast<char>('0' + n % 100 / 10);
      if (n % 10 != 0) *out++ = static_cast<char>('0' + n % 10);
      return out;
    }
  }
  return nlohmann::detail::to_chars(out, out + kFloatTextRoom, x);
}

}  // namespace hfpath

#endif  // CLI_JSON_TEXT_H_
