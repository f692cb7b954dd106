#include "console/transcript_backend.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "console/signals.h"

namespace hfpath {

TranscriptBackend::TranscriptBackend(int in_fd, int out_fd)
    : out_fd_(out_fd), bytes_(in_fd), lines_(bytes_) {}

void TranscriptBackend::Start(Screen& screen) {
  screen.set_scroll_listener(this);
}

ReadResult TranscriptBackend::ReadAnswer(Screen& screen, std::string* line) {
  for (;;) {
    if (PendingSignal() != 0) return ReadResult::kInterrupt;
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

bool TranscriptBackend::PauseStep(Screen& /*screen*/) {
  return PendingSignal() == 0;
}

bool TranscriptBackend::PollInterrupt(Screen& /*screen*/) {
  return PendingSignal() != 0;
}

int TranscriptBackend::InterruptSignal() const {
  const int signal = PendingSignal();
  return signal != 0 ? signal : SIGINT;
}

void TranscriptBackend::BeforeClear(const Screen& screen) { WritePage(screen); }

void TranscriptBackend::Finish(const Screen& screen) {
  if (finished_) return;
  WritePage(screen);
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
  while (!output_gone_ && !text.empty()) {
    const ssize_t n = write(out_fd_, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out = {out_fd_, POLLOUT, 0};
      poll(&out, 1, -1);
    } else {
      // Nobody reads any more, or the output cannot take more: the rest
      // of the transcript has nowhere to go.
      output_gone_ = true;
      if (n < 0 && errno == EPIPE) RaisePendingSignal(SIGPIPE);
    }
  }
}

std::string EchoAnswer(const std::u32string& line, Screen& screen) {
  for (char32_t c : line) screen.Put(c);
  return EncodeUtf8(line);
}

}  // namespace hfpath
