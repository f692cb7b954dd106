// The screen as a plain-text transcript, for standard output that is not a
// terminal: no escape sequences, only lines.
//
//   - each row that scrolls off the top, at the moment it does;
//   - at every clear of the screen (even of an empty one) and at the end,
//     the whole screen as Screen::PageText() gives it, then a line holding
//     a single form feed.
//
// Every line is written with write(2) as soon as it is complete, so a
// killed program leaves every line it made.  When output has gone away
// (EPIPE) writing stops and SIGPIPE becomes the pending signal, which ends
// the program at its next read, pause or check; any other failed write
// stops writing and ends it the same way with OutputError().  A reader
// that stops reading holds the program up only until a signal asks it to
// end (WriteOutput).  Answers are whole lines
// (LineReader), echoed onto the screen as if typed.  Pauses take no time.
#ifndef CONSOLE_TRANSCRIPT_BACKEND_H_
#define CONSOLE_TRANSCRIPT_BACKEND_H_

#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/line_input.h"
#include "console/screen.h"

namespace hfpath {

class TranscriptBackend : public Backend, public ScrollListener {
 public:
  // Answers come from `in_fd`, the transcript goes to `out_fd`; neither is
  // closed.
  TranscriptBackend(int in_fd, int out_fd);

  void Start(Screen& screen) override;
  ReadResult ReadAnswer(Screen& screen, std::string* line) override;
  bool PauseStep(Screen& screen) override;
  bool PollInterrupt(Screen& screen) override;
  int InterruptSignal() const override;
  std::string OutputError() const override { return output_error_; }
  void BeforeClear(const Screen& screen) override;
  void Finish(const Screen& screen) override;

  void RowScrolledOff(const std::string& row) override;

 private:
  void WritePage(const Screen& screen);
  void Emit(std::string_view text);
  // A signal is pending or the output failed.
  bool Ending() const;

  const int out_fd_;
  std::string out_;  // the text being written, its room kept between writes
  FdReader bytes_;
  LineReader lines_;
  bool output_gone_ = false;
  std::string output_error_;
  bool finished_ = false;
};

// Echoes `line` onto `screen` as if typed and returns it as UTF-8.
std::string EchoAnswer(const std::u32string& line, Screen& screen);

}  // namespace hfpath

#endif  // CONSOLE_TRANSCRIPT_BACKEND_H_
