// Comparing a computed figure with one printed rounded, as "1.622" or "3333":
// the figure must lie within half a unit of the last digit shown.
#ifndef MODEL_ROUNDED_H_
#define MODEL_ROUNDED_H_

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace hfpath {

inline ::testing::AssertionResult RoundsTo(float actual, const char* shown) {
  const std::string text(shown);
  const std::size_t point = text.find('.');
  const int decimals =
      point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  const double expected = std::stod(text);
  // Half a unit of the last digit, and a hair for the float's own rounding.
  const double tolerance = 0.5 * std::pow(10.0, -decimals) * 1.0001 + 1e-6;
  const double error = std::fabs(static_cast<double>(actual) - expected);
  if (std::isfinite(actual) && error <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  std::ostringstream digits;
  digits.precision(9);
  digits << actual;
  return ::testing::AssertionFailure()
         << digits.str() << " does not round to " << shown;
}

}  // namespace hfpath

#endif  // MODEL_ROUNDED_H_
