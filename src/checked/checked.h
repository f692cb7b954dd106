// Checked single-precision arithmetic and the fatal error it raises.  The
// files the program writes have errors of their own (report/openings_file.h);
// the console reports both (console/fatal_report.h).
//
// A failed operation deep in a formula ends the program from wherever it
// happens: the checked operations throw FatalError, and only the top of the
// run cycle catches it, writes the report, closes the openings file and
// returns the exit status.  The formulas stay readable because they need no
// error plumbing.
//
// Overflow is any result of magnitude 2^127 (about 1.7014118E38) or more,
// although float itself reaches 3.4E38.  A result too small for float's
// normal range becomes 0 without a message.
#ifndef CHECKED_CHECKED_H_
#define CHECKED_CHECKED_H_

#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>

namespace hfpath {

// The ways an arithmetic operation fails.
enum class FatalKind {
  kDivisionByZero,       // "Division by zero"
  kOverflow,             // "Overflow"
  kIllegalFunctionCall,  // "Illegal function call"
};

// The message of the fatal error report, exactly as the screen shows it.
const char* FatalMessage(FatalKind kind);

class FatalError : public std::exception {
 public:
  explicit FatalError(FatalKind kind) : kind_(kind) {}
  FatalKind kind() const { return kind_; }
  const char* what() const noexcept override { return FatalMessage(kind_); }

 private:
  FatalKind kind_;
};

// Magnitudes at or above this are an overflow (2^127).
inline constexpr float kOverflowLimit = 0x1p127f;
// The smallest normal float; smaller magnitudes but 0 are subnormal.
inline constexpr float kSmallestNormal = 0x1p-126f;

// Throws FatalError(kind).  Out of line, so that every check below inlines
// to a compare and a branch that is never taken in a normal run.
[[noreturn]] void ThrowFatal(FatalKind kind);

// Checked of a value that is neither zero nor a normal magnitude below
// 2^127: 0 for a subnormal one, otherwise throws FatalError(kOverflow).
float CheckedOutside(float x);

// Returns x, or 0 when x is below float's normal range.
// Throws FatalError(kOverflow) when |x| >= 2^127, x is infinite or NaN.
inline float Checked(float x) {
  // The bit patterns of the normal magnitudes below 2^127 form one range,
  // so one unsigned compare passes them; infinity and NaN lie above it.
  const uint32_t magnitude = std::bit_cast<uint32_t>(x) & 0x7FFFFFFFu;
  constexpr uint32_t kSmallestNormalBits = 0x00800000u;  // 2^-126
  constexpr uint32_t kOverflowBits = 0x7F000000u;        // 2^127
  if (magnitude - kSmallestNormalBits < kOverflowBits - kSmallestNormalBits)
      [[likely]] {
    return x;
  }
  if (magnitude == 0) return x;  // a zero keeps its sign
  return CheckedOutside(x);
}

// a / b; "Division by zero" when b is 0.
inline float Div(float a, float b) {
  if (b == 0.0f) [[unlikely]] ThrowFatal(FatalKind::kDivisionByZero);
  return Checked(a / b);
}

// Square root; "Illegal function call" for a negative argument.
inline float Sqrt(float x) {
  if (x < 0.0f) [[unlikely]] ThrowFatal(FatalKind::kIllegalFunctionCall);
  // The root of a number of float's range is never subnormal, so only the
  // overflow test is left: infinity, or NaN from a NaN.
  const float root = std::sqrt(x);
  if (!(root < kOverflowLimit)) [[unlikely]] ThrowFatal(FatalKind::kOverflow);
  return root;
}

// base ^ exponent.  0 to a negative power is "Division by zero"; a negative
// base to a power that is not whole is "Illegal function call"; a negative
// base to a whole power is computed normally ((-2)^3 = -8).
inline float Pow(float base, float exponent) {
  if (base == 0.0f && exponent < 0.0f) [[unlikely]] {
    ThrowFatal(FatalKind::kDivisionByZero);
  }
  if (base < 0.0f && std::trunc(exponent) != exponent) [[unlikely]] {
    ThrowFatal(FatalKind::kIllegalFunctionCall);
  }
  return Checked(std::pow(base, exponent));
}

}  // namespace hfpath

#endif  // CHECKED_CHECKED_H_
