// The fatal error reports of the classic program: the three of the checked
// arithmetic and the two of the openings file, each with its message and
// the fixed program location the report shows after it.
#ifndef CONSOLE_FATAL_REPORT_H_
#define CONSOLE_FATAL_REPORT_H_

#include "checked/checked.h"

namespace hfpath {

enum class FatalReport {
  kDivisionByZero,       // "Division by zero"
  kOverflow,             // "Overflow"
  kIllegalFunctionCall,  // "Illegal function call"
  kTooManyFiles,         // "Too many files": muf.dat cannot be created
  kDiskFull,             // "Disk full": muf.dat cannot be written
};

// The report of a failed arithmetic operation.
FatalReport FatalReportOf(FatalKind kind);

// The message, exactly as the screen shows it.
const char* FatalReportMessage(FatalReport report);
// The fixed program location shown after " at address ", e.g. "0B1E:0600".
const char* FatalReportAddress(FatalReport report);

}  // namespace hfpath

#endif  // CONSOLE_FATAL_REPORT_H_
