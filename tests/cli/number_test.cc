/*
 * Checks the two number readers against tables of texts they must take or refuse. ParseWholeNumber
 * reads plain digits up to the caller's bound; ParseDecimalNumber reads a float and, when asked,
 * tells whether the text began with a sign. Both return false for a bad text and leave the
 * caller's value alone. The last test feeds the decimal reader what std::to_chars writes and
 * expects the same float back.
 */
#include "cli/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

TEST(Number, WholeNumbersStopAtTheirBoundWithoutOverflow) {
  const struct {
    const char* text;
    int max;
    bool ok;
    int value;
  } cases[] = {
      {"0", 23, true, 0},
      {"23", 23, true, 23},
      {"007", 23, true, 7},
      {"24", 23, false, 0},
      {"99999999999", 15, false, 0},  // once multiplied on past int
      {"99999999999999999999999999999999", 2147483647, false, 0},
      {"2147483647", 2147483647, true, 2147483647},
      {"2147483648", 2147483647, false, 0},
      {"000000000000000000000000000015", 15, true, 15},
      {"", 15, false, 0},
      {"+1", 15, false, 0},
      {"-1", 15, false, 0},
      {" 1", 15, false, 0},
      {"1 ", 15, false, 0},
      {"1.0", 15, false, 0},
      {"5", 0, false, 0},
  };
  for (const auto& c : cases) {
    // No accepted text gives -1, so finding it afterwards shows that a refusal wrote nothing.
    int value = -1;
    EXPECT_EQ(ParseWholeNumber(c.text, c.max, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -1) << c.text;
  }
}

// Floats near 245 lie about 0.0000153 apart, so 245.00001 rounds up to the next one, which
// 245.00002f also names. Size counts only with the exponent applied: 0.0000000001e49 is 1e39, past
// the largest float (about 3.4e38), and gives infinity, still with a true return.
TEST(Number, DecimalNumbersReadToTheNearestFloat) {
  const float kInf = std::numeric_limits<float>::infinity();
  const struct {
    const char* text;
    float value;
    bool sign;
  } cases[] = {
      {"14.2", 14.2f, false},
      {"+14.2", 14.2f, true},
      {"-0.1", -0.1f, true},
      {".5", 0.5f, false},
      {"1.", 1.0f, false},
      {"1e-05", 1e-05f, false},
      {"-1.5E+2", -150.0f, true},
      {"245.00001", 245.00002f, false},
      {"1e-45", 1e-45f, false},  // the smallest float
      // Too small for a float: zero, not "too large".
      {"1e-46", 0.0f, false},
      {"1e-400", 0.0f, false},
      {"-1e-400", 0.0f, true},
      {"0.000000000000000000000000000000000000000000000000001", 0.0f, false},
      {"100000000000000000000000000000000000000000000000e-100", 0.0f, false},
      {"1e99999999999999999999999999", kInf, false},
      {"-1e39", -kInf, true},
      {"100000000000000000000000000000000000000000000000e-5", kInf, false},
      {"0.0000000001e49", kInf, false},
      {"-0", 0.0f, true},
      {"-0.0e7", 0.0f, true},
  };
  for (const auto& c : cases) {
    float value = 7.0f;
    bool sign = !c.sign;
    ASSERT_TRUE(ParseDecimalNumber(c.text, &value, &sign)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    // -0.0f compares equal to 0.0f, so the check above cannot see a negative zero. The value must
    // be plain zero while sign still reports the minus.
    EXPECT_FALSE(std::signbit(value) && value == 0.0f) << c.text;
    EXPECT_EQ(sign, c.sign) << c.text;
  }
  for (const char* text :
       {"", "+", "-", ".", "e5", "1e", "1e+", "1.2.3", "1,5", " 1", "1 ",
        "++1", "+-1", "inf", "-inf", "nan", "NaN", "0x10", "1e5x", "1f"}) {
    float value = 7.0f;
    EXPECT_FALSE(ParseDecimalNumber(text, &value)) << text;
    EXPECT_EQ(value, 7.0f) << text;
  }
}

// Every float the writers write reads back to itself, the smallest ones
// (subnormal) included: the shortest text of a float spread over its whole
// range, and of the lowest floats bit by bit.
TEST(Number, TheWritersFloatTextsReadBack) {
  auto round_trip = [](std::uint32_t bits) {
    float x = 0.0f;
    std::memcpy(&x, &bits, sizeof x);
    for (const float value : {x, -x}) {
      char text[64];
      // std::to_chars writes no terminating null, so the end pointer must give the length.
      const auto end = std::to_chars(text, text + sizeof text, value).ptr;
      float back = 7.0f;
      ASSERT_TRUE(ParseDecimalNumber(std::string_view(text, end - text), &back))
          << std::string(text, end);
      EXPECT_EQ(back, value) << std::string(text, end);
    }
  };
  constexpr std::uint32_t kInfinityBits = 0x7F800000;
  // Bit patterns from 1 up to infinity's are the positive finite floats in rising order. The step
  // is 2139095040 / 20011 = 106895, about 20,000 samples.
  for (std::uint32_t bits = 1; bits < kInfinityBits; bits += kInfinityBits / 20011) {
    round_trip(bits);
  }
  // These are all subnormal, and the wide step above passes over all but the first.
  for (std::uint32_t bits = 1; bits < 2000; ++bits) round_trip(bits);
}

}  // namespace
}  // namespace hfpath
