/*
 * Turns an arithmetic failure into a report, and a report into its message and its location. The
 * three arithmetic reports take their wording from FatalMessage, so a change there shows here too,
 * while the two file reports have theirs in place.
 */
#include "console/fatal_report.h"

namespace hfpath {

FatalReport FatalReportOf(FatalKind kind) {
  switch (kind) {
    case FatalKind::kDivisionByZero: return FatalReport::kDivisionByZero;
    case FatalKind::kOverflow: return FatalReport::kOverflow;
    case FatalKind::kIllegalFunctionCall:
      return FatalReport::kIllegalFunctionCall;
  }
  // Reached only by a value that no case names.
  return FatalReport::kOverflow;
}

const char* FatalReportMessage(FatalReport report) {
  switch (report) {
    case FatalReport::kDivisionByZero:
      return FatalMessage(FatalKind::kDivisionByZero);
    case FatalReport::kOverflow: return FatalMessage(FatalKind::kOverflow);
    case FatalReport::kIllegalFunctionCall:
      return FatalMessage(FatalKind::kIllegalFunctionCall);
    case FatalReport::kTooManyFiles: return "Too many files";
    case FatalReport::kDiskFull: return "Disk full";
  }
  // For a value outside the enumeration; text instead of null matters because ReportFatal puts the
  // result into a std::string.
  return "Internal error";
}

// One fixed location per message, so that a report reads the same on every
// run and a script can match it whole.
const char* FatalReportAddress(FatalReport report) {
  switch (report) {
    case FatalReport::kDivisionByZero: return "0B1E:0B00";
    case FatalReport::kOverflow: return "0B1E:0600";
    case FatalReport::kIllegalFunctionCall: return "0B1E:0500";
    case FatalReport::kTooManyFiles: return "0B1E:4300";
    case FatalReport::kDiskFull: return "0B1E:3D00";
  }
  return "0000:0000";
}

}  // namespace hfpath
