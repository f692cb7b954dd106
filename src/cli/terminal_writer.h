// Writing the terminal map so that an ending signal (Ctrl-C among them)
// never leaves the terminal in the map's colours or a character cut in two.
#ifndef CLI_TERMINAL_WRITER_H_
#define CLI_TERMINAL_WRITER_H_

#include <string_view>

#include "cli/output.h"

namespace hfpath {

// What ends a terminal picture cut short: SGR reset to the default
// colours.
inline constexpr std::string_view kResetColours = "\x1b[0m";

// Writes what `out` holds, then `picture`, to the descriptor of `out`.
// While `picture` is written, an ending signal (cli/ending_signals.h) lets
// the write finish the control sequence and the UTF-8 character it is in,
// writes kResetColours when `coloured`, and then ends the process by that
// signal.  For an Output kept in memory, `picture` is only appended.
// Returns false when a write fails, the error number in *error.
bool WriteTerminalPicture(std::string_view picture, bool coloured, Output& out,
                          int* error);

}  // namespace hfpath

#endif  // CLI_TERMINAL_WRITER_H_
