/*
 * Supplies the rarely taken paths of checked arithmetic: throwing, settling abnormal values and
 * wording the error.
 */
#include "checked/checked.h"

namespace hfpath {

void ThrowFatal(FatalKind kind) { throw FatalError(kind); }

float CheckedOutside(float x) {
  // NaN fails this compare, so it ends as an overflow, like infinity.
  if (std::fabs(x) < kSmallestNormal) return 0.0f;
  ThrowFatal(FatalKind::kOverflow);
}

const char* FatalMessage(FatalKind kind) {
  switch (kind) {
    case FatalKind::kDivisionByZero: return "Division by zero";
    case FatalKind::kOverflow: return "Overflow";
    case FatalKind::kIllegalFunctionCall: return "Illegal function call";
  }
  // Reached only if kind matches no enumerator.
  return "Internal error";
}

}  // namespace hfpath
