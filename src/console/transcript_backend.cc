/*
 * Writes the screen to a file descriptor as plain text and feeds whole input lines back as
 * answers. Scrolled-off rows and full pages both pass through Emit, which stops for good after the
 * first write that does not complete. That failure surfaces later, when Ending sees a pending
 * signal or a stored error and the next read, pause or poll reports it. Start must run before
 * drawing, since it hooks up the row callbacks.
 */
#include "console/transcript_backend.h"

#include <signal.h>

#include <cstring>

#include "text/cell_width.h"
#include "console/output.h"
#include "console/signals.h"

namespace hfpath {

TranscriptBackend::TranscriptBackend(int in_fd, int out_fd)
    : out_fd_(out_fd), bytes_(in_fd), lines_(bytes_) {}

void TranscriptBackend::Start(Screen& screen) {
  screen.set_scroll_listener(this);
}

ReadResult TranscriptBackend::ReadAnswer(Screen& screen, std::string* line) {
  for (;;) {
    // Tested before every read, so a wake-up with nothing pending simply reads again.
    if (Ending()) return ReadResult::kInterrupt;
    std::u32string text;
    switch (lines_.Read(&text)) {
      case LineReader::Status::kLine:
        *line = EchoAnswer(text, screen);
        return ReadResult::kLine;
      case LineReader::Status::kEnd:
        return ReadResult::kEndOfInput;
      case LineReader::Status::kWake:
        break;  // look at the pending signal again
    }
  }
}

bool TranscriptBackend::PauseStep(Screen& /*screen*/) { return !Ending(); }

bool TranscriptBackend::PollInterrupt(Screen& /*screen*/) { return Ending(); }

bool TranscriptBackend::Ending() const {
  return PendingSignal() != 0 || !output_error_.empty();
}

int TranscriptBackend::InterruptSignal() const {
  const int signal = PendingSignal();
  if (signal != 0) return signal;
  // Zero means the output failed and OutputError() holds the reason; SIGINT is the fallback when
  // neither cause is present.
  return output_error_.empty() ? SIGINT : 0;
}

void TranscriptBackend::BeforeClear(const Screen& screen) { WritePage(screen); }

void TranscriptBackend::Finish(const Screen& screen) {
  if (finished_) return;
  WritePage(screen);
  // Set only after WritePage, which writes nothing once this is true.
  finished_ = true;
}

void TranscriptBackend::RowScrolledOff(const std::string& row) {
  if (finished_) return;
  out_.assign(row);
  out_ += '\n';
  Emit(out_);
}

// The page is complete at once: one write for all of it.
void TranscriptBackend::WritePage(const Screen& screen) {
  if (finished_) return;
  out_ = screen.PageText();
  out_ += "\f\n";
  Emit(out_);
}

void TranscriptBackend::Emit(std::string_view text) {
  if (output_gone_) return;
  int error = 0;
  switch (WriteOutput(out_fd_, text, &error)) {
    case OutputStatus::kWritten:
      return;
    case OutputStatus::kBrokenPipe:
      // Leaves output_error_ empty, so InterruptSignal reports a signal here, not an output error.
      RaisePendingSignal(SIGPIPE);
      break;
    case OutputStatus::kFailed:
      output_error_ = std::string("standard output: ") + std::strerror(error);
      break;
    case OutputStatus::kInterrupted:
      break;  // the program is ending; the rest has nowhere to go
  }
  // The rest of the transcript has nowhere to go.
  output_gone_ = true;
}

std::string EchoAnswer(const std::u32string& line, Screen& screen) {
  // The screen gets the composed form, the caller the code points as read: e plus U+0301 is put as
  // one é but returned as two code points.
  for (char32_t c : ComposedText(line)) screen.Put(c);
  return EncodeUtf8(line);
}

}  // namespace hfpath
