#include "cli/terminal_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "cli/ending_signals.h"

namespace hfpath {

namespace {

// The first ending signal while a picture is written, or 0.  The handler
// only notes it; the write loop acts on it.
volatile sig_atomic_t g_ending_signal = 0;

void NoteEndingSignal(int signal_number) {
  if (g_ending_signal == 0) g_ending_signal = signal_number;
}

// Writes all of `text`, going on after a signal.  False on a failed write.
bool WriteAll(int fd, std::string_view text, int* error) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Where the text cut at `at` may end whole: past the control sequence and
// the UTF-8 character that `at` stands in.
size_t WholeEnd(std::string_view text, size_t at) {
  // A CSI sequence (ESC [ parameters, final byte 0x40-0x7E) begun before
  // `at` runs to its final byte.  The picture's sequences are short.
  const size_t look_back = at > 32 ? at - 32 : 0;
  const size_t escape = text.substr(0, at).rfind('\x1b');
  if (escape != std::string_view::npos && escape >= look_back) {
    size_t end = escape + 1;
    if (end < text.size() && text[end] == '[') {
      ++end;
      while (end < text.size() &&
             !(text[end] >= 0x40 && text[end] <= 0x7E)) {
        ++end;
      }
      if (end < text.size()) ++end;  // the final byte
    } else if (end < text.size()) {
      ++end;  // a two-byte sequence
    }
    at = std::max(at, end);
  }
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
    ++at;
  }
  return at;
}

}  // namespace

bool WriteTerminalPicture(std::string_view picture, bool coloured, Output& out,
                          int* error) {
  if (out.fd() < 0) {
    out.Append(picture);
    return true;
  }
  if (!out.Flush()) {
    *error = out.error();
    return false;
  }
  g_ending_signal = 0;
  // No SA_RESTART: a write to a slow terminal returns early on the signal.
  const EndingSignalGuard guard(NoteEndingSignal);
  size_t done = 0;
  while (done < picture.size() && g_ending_signal == 0) {
    const ssize_t n = write(out.fd(), picture.data() + done, picture.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A reader gone away (EPIPE) ends the program by its SIGPIPE,
      // quietly, as everywhere else on the command line.
      if (g_ending_signal != 0) break;
      *error = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const int signal_number = g_ending_signal;
  if (signal_number == 0) return true;
  // Ended by a signal: the rest of the character, the colours back, and
  // then the end the signal means.
  const size_t end = WholeEnd(picture, done);
  int ignored = 0;
  if (WriteAll(out.fd(), picture.substr(done, end - done), &ignored) && coloured) {
    WriteAll(out.fd(), kResetColours, &ignored);
  }
  guard.PassOn(signal_number);
  return true;  // the signal was ignored after all
}

}  // namespace hfpath
