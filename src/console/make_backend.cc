/*
 * Standard output is tested first, so the size check and its nullptr concern terminals alone, and
 * redirected output is accepted whatever standard input is.
 */
#include "console/make_backend.h"

#include <unistd.h>

#include "console/screen.h"
#include "console/terminal_backend.h"
#include "console/transcript_backend.h"

namespace hfpath {

std::unique_ptr<Backend> MakeBackend(std::string* error) {
  if (!isatty(STDOUT_FILENO)) {
    return std::make_unique<TranscriptBackend>(STDIN_FILENO, STDOUT_FILENO);
  }
  int cols = 0;
  int rows = 0;
  // A size that cannot be read passes; 80 columns by 24 rows is refused for its rows.
  if (TerminalSize(STDOUT_FILENO, &cols, &rows) &&
      (cols < kScreenCols || rows < kScreenRows)) {
    *error =
        "hfpath needs a terminal of at least 80 columns and 25 rows; "
        "this one has " +
        std::to_string(cols) + " columns and " + std::to_string(rows) +
        " rows.";
    return nullptr;
  }
  return std::make_unique<TerminalBackend>(STDIN_FILENO, STDOUT_FILENO,
                                           isatty(STDIN_FILENO) != 0);
}

}  // namespace hfpath
