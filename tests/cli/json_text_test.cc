/*
 * Compares WriteJsonFloat with the float writer inside the JSON library, character for character.
 * One test sweeps the decimals of two places on both sides of zero, the other goes through a table
 * of chosen values.
 */
#include "cli/json_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

std::string Written(float x) {
  char text[kFloatTextRoom];
  return std::string(text, WriteJsonFloat(x, text));
}

std::string Serialized(float x) {
  char text[kFloatTextRoom];
  // Writes no terminating NUL, so the returned end sets the length; x must be finite.
  char* end = nlohmann::detail::to_chars(text, text + kFloatTextRoom, x);
  return std::string(text, end);
}

TEST(JsonFloat, EveryDecimalOfTwoPlacesIsWrittenAsTheSerializerWritesIt) {
  // Every float that is written from a decimal's digits, and a few past
  // the bound, which are not.
  const auto limit = static_cast<std::int32_t>(kDecimalsWrittenBelow * 100.0f);
  for (std::int32_t n = -limit - 2; n <= limit + 2; ++n) {
    // While n stays within 2^24 the cast is exact and the division rounds once, so n = 5 gives the
    // same float as 0.05f.
    const float x = static_cast<float>(n) / 100.0f;
    const std::string written = Written(x);
    if (written != Serialized(x)) {
      FAIL() << n << ": " << written << " against " << Serialized(x);
    }
  }
}

TEST(JsonFloat, WritesTheShortestTextThatReadsBack) {
  const float kMax = std::numeric_limits<float>::max();
  const float kMin = std::numeric_limits<float>::denorm_min();
  // 27.2f and 27.200003f are neighbouring floats: three digits single out the first, the second
  // needs eight.
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},           {-0.0f, "-0.0"},      {27.2f, "27.2"},
      {-164.4f, "-164.4"},     {0.05f, "0.05"},      {0.27f, "0.27"},
      {1.85f, "1.85"},         {100.0f, "100.0"},    {-0.1f, "-0.1"},
      {9999.99f, "9999.99"},   {10000.0f, "10000.0"}, {17.865929f, "17.865929"},
      {5719.4883f, "5719.4883"}, {0.001f, "0.001"},  {1e-5f, "1e-05"},
      {1e7f, "1e+07"},        {1e8f, "1e+08"},      {kMax, "3.4028235e+38"},
      {kMin, "1e-45"},         {0.3f, "0.3"},        {-2.25f, "-2.25"},
      {123456.0f, "123456.0"}, {27.200003f, "27.200003"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.x), c.text) << c.text;
    EXPECT_EQ(Written(c.x), Serialized(c.x)) << c.text;
    // -0.0f equals 0.0f in this comparison, so a lost sign shows only in the text checks above.
    EXPECT_EQ(std::strtof(Written(c.x).c_str(), nullptr), c.x) << c.text;
  }
}

}  // namespace
}  // namespace hfpath
