/*
 * Plays a fixed list of answer lines and records the screen as it stood at reads, clears and the
 * first finish. Reads, pause steps and polls each advance their own counter; one that reaches its
 * chosen number stores the signal and reports an interrupt, so a run repeats exactly. Scrolled
 * rows are collected only once Start has registered the listener.
 */
#include "console/scripted_backend.h"

#include <utility>

namespace hfpath {

std::string ScreenSnapshot::Page() const {
  // Empty rows between filled ones stay: "A", "", "B", "" gives "A\n\nB\n".
  size_t end = rows.size();
  while (end > 0 && rows[end - 1].empty()) --end;
  std::string out;
  for (size_t i = 0; i < end; ++i) {
    out += rows[i];
    out += '\n';
  }
  return out;
}

ScreenSnapshot Snapshot(const Screen& screen) {
  ScreenSnapshot snap;
  snap.rows = screen.Rows();
  snap.row = screen.row();
  snap.col = screen.col();
  return snap;
}

std::u32string TypedAnswer(std::string_view line) {
  std::u32string typed;
  for (char32_t c : DecodeUtf8(line)) {
    // The limit counts characters kept, so dropped control characters use up no room.
    if (typed.size() >= static_cast<size_t>(kMaxAnswerChars)) break;
    if (c == U'\t') {
      typed.push_back(U' ');
    } else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F)) {
      typed.push_back(c);
    }
  }
  return typed;
}

ScriptedBackend::ScriptedBackend(std::vector<std::string> lines)
    : lines_(std::move(lines)) {}

void ScriptedBackend::InterruptAtRead(int read, int signal) {
  interrupt_read_ = read;
  read_signal_ = signal;
}

void ScriptedBackend::InterruptAtPauseStep(int step, int signal) {
  interrupt_pause_ = step;
  pause_signal_ = signal;
}

void ScriptedBackend::InterruptAtPoll(int poll, int signal) {
  interrupt_poll_ = poll;
  poll_signal_ = signal;
}

void ScriptedBackend::Start(Screen& screen) {
  started_ = true;
  screen.set_scroll_listener(this);
}

void ScriptedBackend::RowScrolledOff(const std::string& row) {
  scrolled_.push_back(row);
}

ReadResult ScriptedBackend::ReadAnswer(Screen& screen, std::string* line) {
  reads_.push_back(Snapshot(screen));
  ++read_count_;
  // Counting starts at 1. An interrupted read has its snapshot but takes no line, so the next read
  // gets that line.
  if (read_count_ == interrupt_read_) {
    signal_ = read_signal_;
    return ReadResult::kInterrupt;
  }
  if (next_line_ >= lines_.size()) return ReadResult::kEndOfInput;
  const std::u32string typed = TypedAnswer(lines_[next_line_++]);
  // Echoed without an EndLine, so the cursor stays just after the answer unless column 80 was
  // filled.
  for (char32_t c : typed) screen.Put(c);
  *line = EncodeUtf8(typed);
  return ReadResult::kLine;
}

bool ScriptedBackend::PauseStep(Screen& /*screen*/) {
  ++pause_steps_;
  if (pause_steps_ == interrupt_pause_) {
    signal_ = pause_signal_;
    return false;
  }
  return true;
}

bool ScriptedBackend::PollInterrupt(Screen& /*screen*/) {
  ++polls_;
  if (polls_ == interrupt_poll_) {
    signal_ = poll_signal_;
    return true;
  }
  return false;
}

void ScriptedBackend::BeforeClear(const Screen& screen) {
  clears_.push_back(Snapshot(screen));
}

void ScriptedBackend::Finish(const Screen& screen) {
  // Later calls are counted but leave the first snapshot in place.
  if (finish_count_++ == 0) final_ = Snapshot(screen);
}

}  // namespace hfpath
