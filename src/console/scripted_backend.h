// A backend for tests: answer lines come from a list, and the screen is
// recorded at every read, at every clear and at the end, so a test can
// compare what a person would have seen.  Pauses take no time.
#ifndef CONSOLE_SCRIPTED_BACKEND_H_
#define CONSOLE_SCRIPTED_BACKEND_H_

#include <csignal>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"

namespace hfpath {

// The screen's 25 rows (RowText form) and the cursor at one moment.
struct ScreenSnapshot {
  std::vector<std::string> rows;
  int row = 1;
  int col = 1;

  // REQUIRES: 1 <= r <= 25.
  const std::string& Row(int r) const { return rows[r - 1]; }
  // The rows as the transcript shows them (Screen::PageText).
  std::string Page() const;
};

ScreenSnapshot Snapshot(const Screen& screen);

// The characters an answer line leaves when typed: control characters
// dropped, a Tab as a blank, invalid UTF-8 as '?', at most 255 characters.
std::u32string TypedAnswer(std::string_view line);

class ScriptedBackend : public Backend, private ScrollListener {
 public:
  explicit ScriptedBackend(std::vector<std::string> lines = {});

  // The `read`th call of ReadAnswer (counting from 1) returns kInterrupt
  // with `signal` instead of consuming a line.
  void InterruptAtRead(int read, int signal = SIGINT);
  // The `step`th PauseStep (counting from 1) returns false.
  void InterruptAtPauseStep(int step, int signal = SIGINT);
  // The `poll`th PollInterrupt (counting from 1) returns true.
  void InterruptAtPoll(int poll, int signal = SIGINT);

  void Start(Screen& screen) override;
  ReadResult ReadAnswer(Screen& screen, std::string* line) override;
  bool PauseStep(Screen& screen) override;
  bool PollInterrupt(Screen& screen) override;
  int InterruptSignal() const override { return signal_; }
  void BeforeClear(const Screen& screen) override;
  void Finish(const Screen& screen) override;

  // The screen just before each ReadAnswer call, interrupted ones and the
  // one that found no line left included.
  const std::vector<ScreenSnapshot>& reads() const { return reads_; }
  // The screen just before each ClearScreen.
  const std::vector<ScreenSnapshot>& clears() const { return clears_; }
  // The screen at the (first) Finish.  REQUIRES: finished().
  const ScreenSnapshot& final_screen() const { return final_; }
  bool finished() const { return finish_count_ > 0; }
  int finish_count() const { return finish_count_; }
  int pause_steps() const { return pause_steps_; }
  int polls() const { return polls_; }
  bool started() const { return started_; }
  // Every row that scrolled off the top since Start, oldest first.
  const std::vector<std::string>& scrolled_off() const { return scrolled_; }
  // Answer lines not yet read.
  size_t lines_left() const { return lines_.size() - next_line_; }

 private:
  void RowScrolledOff(const std::string& row) override;

  std::vector<std::string> lines_;
  size_t next_line_ = 0;
  int read_count_ = 0;
  int interrupt_read_ = 0;
  int interrupt_pause_ = 0;
  int interrupt_poll_ = 0;
  int read_signal_ = SIGINT;
  int pause_signal_ = SIGINT;
  int poll_signal_ = SIGINT;
  int signal_ = 0;
  int pause_steps_ = 0;
  int polls_ = 0;
  int finish_count_ = 0;
  bool started_ = false;
  std::vector<ScreenSnapshot> reads_;
  std::vector<ScreenSnapshot> clears_;
  std::vector<std::string> scrolled_;
  ScreenSnapshot final_;
};

}  // namespace hfpath

#endif  // CONSOLE_SCRIPTED_BACKEND_H_
