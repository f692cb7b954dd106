/*
 * Pins down the arithmetic of checked.h at its edges: Div, Pow, Sqrt and Checked either return a
 * float or throw a FatalError. FatalKindOf turns a throw into a value, so one EXPECT_EQ can
 * compare the kind of error, or nullopt for none. The last test ties the kinds to their message
 * texts.
 */
#include "checked/checked.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

// The kind of FatalError `f` throws, or nothing.
std::optional<FatalKind> FatalKindOf(const std::function<void()>& f) {
  // Any other exception passes through and fails the calling test.
  try {
    f();
  } catch (const FatalError& error) {
    return error.kind();
  }
  return std::nullopt;
}

TEST(CheckedTest, DivisionByZero) {
  EXPECT_EQ(FatalKindOf([] { Div(1.0f, 0.0f); }), FatalKind::kDivisionByZero);
  EXPECT_EQ(FatalKindOf([] { Div(0.0f, 0.0f); }), FatalKind::kDivisionByZero);
  EXPECT_EQ(FatalKindOf([] { Div(1.0f, -0.0f); }), FatalKind::kDivisionByZero);
  EXPECT_EQ(Div(7.0f, 2.0f), 3.5f);
}

TEST(CheckedTest, OverflowStartsAt2To127) {
  const float limit = 1.70141183E38f;  // 2^127
  // The largest float under 2^127, so the two checks are one representable step apart.
  const float below = std::nextafter(limit, 0.0f);
  EXPECT_EQ(Checked(below), below);
  EXPECT_EQ(Checked(-below), -below);
  EXPECT_EQ(FatalKindOf([&] { Checked(limit); }), FatalKind::kOverflow);
  EXPECT_EQ(FatalKindOf([&] { Checked(-limit); }), FatalKind::kOverflow);
  EXPECT_EQ(FatalKindOf([] { Checked(INFINITY); }), FatalKind::kOverflow);
  EXPECT_EQ(FatalKindOf([] { Checked(NAN); }), FatalKind::kOverflow);
  // 1E30 / 1E-10 is 1E40, past the largest float (about 3.4E38).
  EXPECT_EQ(FatalKindOf([] { Div(1E30f, 1E-10f); }), FatalKind::kOverflow);
  EXPECT_EQ(FatalKindOf([] { Pow(2.0f, 127.0f); }), FatalKind::kOverflow);
  // 2^126.9 is about 1.59E38, still under 2^127 (1.70E38).
  EXPECT_EQ(FatalKindOf([] { Pow(2.0f, 126.9f); }), std::nullopt);
}

TEST(CheckedTest, ResultsBelowTheNormalRangeBecomeZero) {
  EXPECT_EQ(Checked(1E-40f), 0.0f);
  // EXPECT_EQ holds 0.0f and -0.0f equal, so the sign of the zero is left open.
  EXPECT_EQ(Checked(-1E-40f), 0.0f);
  EXPECT_EQ(Div(1E-30f, 1E10f), 0.0f);
  EXPECT_EQ(Checked(1.17549435E-38f), 1.17549435E-38f);  // smallest normal
}

TEST(CheckedTest, SquareRoot) {
  EXPECT_EQ(Sqrt(16.0f), 4.0f);
  EXPECT_EQ(Sqrt(0.0f), 0.0f);
  EXPECT_EQ(FatalKindOf([] { Sqrt(-1.0f); }), FatalKind::kIllegalFunctionCall);
  EXPECT_EQ(FatalKindOf([] { Sqrt(-1E-30f); }),
            FatalKind::kIllegalFunctionCall);
}

TEST(CheckedTest, Power) {
  EXPECT_EQ(Pow(-2.0f, 3.0f), -8.0f);
  EXPECT_EQ(Pow(-2.0f, 2.0f), 4.0f);
  EXPECT_EQ(Pow(9.0f, 0.5f), 3.0f);
  EXPECT_EQ(Pow(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(Pow(0.0f, 2.0f), 0.0f);
  EXPECT_EQ(FatalKindOf([] { Pow(0.0f, -1.0f); }), FatalKind::kDivisionByZero);
  // The real cube root of -8 is -2, but a negative base with a fractional exponent is refused.
  EXPECT_EQ(FatalKindOf([] { Pow(-8.0f, 1.0f / 3.0f); }),
            FatalKind::kIllegalFunctionCall);
  EXPECT_EQ(FatalKindOf([] { Pow(-2.0f, 0.5f); }),
            FatalKind::kIllegalFunctionCall);
  // 1E-40 lies below the smallest normal float and becomes zero.
  EXPECT_EQ(Pow(10.0f, -40.0f), 0.0f);
}

TEST(FatalMessageTest, TheReportsMessages) {
  struct Case {
    FatalKind kind;
    const char* message;
  } cases[] = {
      {FatalKind::kDivisionByZero, "Division by zero"},
      {FatalKind::kOverflow, "Overflow"},
      {FatalKind::kIllegalFunctionCall, "Illegal function call"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(FatalMessage(c.kind), c.message);
    EXPECT_STREQ(FatalError(c.kind).what(), c.message);
  }
}

}  // namespace
}  // namespace hfpath
