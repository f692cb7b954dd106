// The screen on a real terminal: the 25 x 80 model mirrored onto the
// terminal's top-left corner with ANSI/VT100 sequences, and answers typed
// into a raw-mode line editor (or read as whole lines when standard input
// is not the terminal).
#ifndef CONSOLE_TERMINAL_BACKEND_H_
#define CONSOLE_TERMINAL_BACKEND_H_

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/line_input.h"
#include "console/screen.h"

namespace hfpath {

// The window-too-small note, shown instead of the screen while the window
// is smaller than 80 x 25.
inline constexpr char kWindowTooSmall[] =
    "Window too small: hfpath needs 80 x 25";

// The size of the terminal on `fd` in *cols and *rows.  Returns false when
// `fd` is no terminal or does not know its size (both 0).
bool TerminalSize(int fd, int* cols, int* rows);

// Knows what the terminal shows and writes only what changed.  Never writes
// a line feed on row 25, so the terminal never scrolls while drawing.
class TerminalRenderer {
 public:
  TerminalRenderer();

  // What the terminal shows is unknown; the next Update wipes it first
  // (cursor home, erase all).
  void Forget() { valid_ = false; }
  // Appends the bytes that bring the terminal up to `screen`, cells and
  // cursor.  After a clear of the screen, the fewer of a redraw on a wiped
  // terminal and the changes to what is shown.
  void Update(const Screen& screen, std::string* out);
  // After Update: appends the moves that leave the cursor where the shell
  // goes on, at the program's cursor or at column 1 of the row below the
  // lowest non-blank row when that is lower; below row 25 the terminal is
  // scrolled with "\r\n" on row 25.
  void Leave(const Screen& screen, std::string* out);
  // The same place from what the terminal shows, with absolute moves only,
  // for the fatal-signal handler (at most kEmergencyTextMax bytes).
  std::string EmergencyText() const;

 private:
  struct State {
    std::array<std::array<char32_t, kScreenCols>, kScreenRows> cells;
    int row = 1;
    int col = 1;
    bool row_known = true;
    bool col_known = true;  // false after writing column 80 (wrap pending)
  };

  static void Blank(State* state);
  // Appends what brings `state` (and the terminal) up to `screen`.  Gives
  // up, with `state` half done, once `out` holds more than `limit` bytes.
  static void Diff(const Screen& screen, State* state, std::string* out,
                   size_t limit = SIZE_MAX);
  static void MoveTo(const Screen& screen, int row, int col, State* state,
                     std::string* out);
  static void PutCell(int row, int col, char32_t c, State* state,
                      std::string* out);

  State state_;
  bool valid_ = false;
  uint64_t clear_count_ = 0;
};

class TerminalBackend : public Backend {
 public:
  // Draws on `out_fd`.  With `raw_keys`, `in_fd` is a terminal put into raw
  // mode and answers are edited key by key; otherwise answers are whole
  // lines from `in_fd` (LineReader), echoed as if typed.
  TerminalBackend(int in_fd, int out_fd, bool raw_keys);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Start(Screen& screen) override;
  ReadResult ReadAnswer(Screen& screen, std::string* line) override;
  bool PauseStep(Screen& screen) override;
  bool PollInterrupt(Screen& screen) override;
  int InterruptSignal() const override;
  std::string OutputError() const override { return output_error_; }
  void Finish(const Screen& screen) override;

  // Each of the 2,000 pause steps lasts this long: 1.5 s in all.
  static constexpr std::chrono::microseconds kPauseStep{750};

 private:
  // A letter of the answer as the screen shows it.
  struct Cell {
    int row;
    int col;
    int typed;  // the keys (code points) typed into it
  };

  ReadResult EditAnswer(Screen& screen, std::string* line);
  ReadResult ReadPipedAnswer(Screen& screen, std::string* line);
  void TypeChar(char32_t c, Screen& screen);
  void EraseChar(Screen& screen);
  // Looks for the break key among the keys read ahead.
  void CheckBreakKey();
  // Brings the terminal up to date (or shows the too-small note).
  void Sync(const Screen& screen);
  void CheckWindowSize();
  void Flush();
  void RestoreMode();
  // Raw mode (again); the emergency cleanup knows the mode to restore.
  void EnterRawMode();
  // Ctrl-Z or SIGTSTP: the terminal given back as at the end, then the
  // process stops; when continued, Continue().
  void Suspend(const Screen& screen);
  // After SIGCONT: raw mode again, and the next Sync redraws everything.
  void Continue();
  // A signal is pending or the output failed.
  bool Ending() const;

  const int in_fd_;
  const int out_fd_;
  const bool raw_keys_;
  FdReader bytes_;
  LineReader lines_;
  TerminalRenderer renderer_;
  std::string out_;
  termios saved_mode_{};
  termios raw_mode_{};
  bool have_modes_ = false;  // both modes above are known
  bool raw_active_ = false;
  bool too_small_ = false;
  bool output_gone_ = false;
  std::string output_error_;
  bool finished_ = false;
  bool skip_line_feed_ = false;  // the last answer ended with CR
  // The answer being edited and the cells its letters stand in.
  std::u32string answer_;             // as typed
  std::u32string shown_;              // answer_ composed (NFC)
  std::vector<Cell> answer_cells_;    // one per letter of shown_
  std::chrono::steady_clock::time_point pause_deadline_{};
};

}  // namespace hfpath

#endif  // CONSOLE_TERMINAL_BACKEND_H_
