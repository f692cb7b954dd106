// Writing the screen to standard output so that no signal waits for it: a
// reader that stops reading (a full pipe, a terminal held by Ctrl-S) must
// not keep an ending signal from ending the program.
#ifndef CONSOLE_OUTPUT_H_
#define CONSOLE_OUTPUT_H_

#include <string_view>

namespace hfpath {

enum class OutputStatus {
  kWritten,      // all of it
  kBrokenPipe,   // EPIPE: nobody reads any more
  kFailed,       // any other error; *error holds errno
  kInterrupted,  // an ending signal is pending and `fd` takes nothing now
};

// Writes all of `text` to `fd`, waiting while `fd` can take nothing.  Each
// write(2) follows a poll(2) that says `fd` can take some bytes, so a
// write never blocks for good; the poll watches the signal wake pipe too.
// While an ending signal is pending the output is written only as far as
// `fd` takes it without waiting.  *error is set for kFailed.
OutputStatus WriteOutput(int fd, std::string_view text, int* error);

}  // namespace hfpath

#endif  // CONSOLE_OUTPUT_H_
