#include "checked/checked.h"

namespace hfpath {

void ThrowFatal(FatalKind kind) { throw FatalError(kind); }

float CheckedOutside(float x) {
  if (std::fabs(x) < kSmallestNormal) return 0.0f;
  ThrowFatal(FatalKind::kOverflow);
}

const char* FatalMessage(FatalKind kind) {
  switch (kind) {
    case FatalKind::kDivisionByZero: return "Division by zero";
    case FatalKind::kOverflow: return "Overflow";
    case FatalKind::kIllegalFunctionCall: return "Illegal function call";
    case FatalKind::kTooManyFiles: return "Too many files";
    case FatalKind::kDiskFull: return "Disk full";
  }
  return "Internal error";
}

// One fixed location per message, so that a report reads the same on every
// run and a script can match it whole.
const char* FatalAddress(FatalKind kind) {
  switch (kind) {
    case FatalKind::kDivisionByZero: return "0B1E:0B00";
    case FatalKind::kOverflow: return "0B1E:0600";
    case FatalKind::kIllegalFunctionCall: return "0B1E:0500";
    case FatalKind::kTooManyFiles: return "0B1E:4300";
    case FatalKind::kDiskFull: return "0B1E:3D00";
  }
  return "0000:0000";
}

}  // namespace hfpath
