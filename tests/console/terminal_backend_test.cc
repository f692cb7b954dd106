#include "console/terminal_backend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/escape_cases.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "console/signals.h"

namespace hfpath {
namespace {

// A 25 x 80 VT100 that does what a terminal does with the sequences a
// renderer may send (CUP, CUU/CUD/CUF/CUB, EL, ED 2, cursor show/hide, CR,
// LF, BEL, CAN) and records anything else as an error.  Printing in column
// 80 leaves a wrap pending, as xterm does; a line feed on row 25 scrolls.
class FakeTerminal {
 public:
  FakeTerminal() { Erase(); }

  void Feed(std::string_view bytes) {
    for (unsigned char b : bytes) {
      if (state_ == kGround) {
        Ground(b);
      } else if (state_ == kEscape) {
        if (b == '[') {
          state_ = kCsi;
          params_.clear();
        } else {
          errors.push_back("ESC " + std::string(1, static_cast<char>(b)));
          state_ = kGround;
        }
      } else if (b >= 0x30 && b <= 0x3F) {
        params_ += static_cast<char>(b);
      } else {
        Csi(static_cast<char>(b));
        state_ = kGround;
      }
    }
  }

  std::string Row(int r) const {
    std::u32string text(cells_[r - 1].begin(), cells_[r - 1].end());
    while (!text.empty() && text.back() == U' ') text.pop_back();
    return EncodeUtf8(text);
  }

  int row = 1;
  int col = 1;
  bool wrap_pending = false;
  int scrolls = 0;
  int bells = 0;
  std::vector<std::string> errors;

 private:
  enum State { kGround, kEscape, kCsi };

  void Erase() {
    for (auto& r : cells_) r.fill(U' ');
  }

  void LineFeed() {
    if (row < kScreenRows) {
      ++row;
      return;
    }
    ++scrolls;
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
    cells_.back().fill(U' ');
  }

  void Ground(unsigned char b) {
    if (b == 0x1B) {
      state_ = kEscape;
    } else if (b == '\r') {
      col = 1;
      wrap_pending = false;
    } else if (b == '\n') {
      LineFeed();
      wrap_pending = false;
    } else if (b == '\a') {
      ++bells;
    } else if (b == 0x18) {
    } else if (b < 0x20 || b == 0x7F) {
      errors.push_back("control " + std::to_string(b));
    } else {
      std::u32string chars;
      decoder_.Feed(b, &chars);
      for (char32_t c : chars) Print(c);
    }
  }

  void Print(char32_t c) {
    if (wrap_pending) {
      col = 1;
      LineFeed();
      wrap_pending = false;
    }
    cells_[row - 1][col - 1] = c;
    if (col == kScreenCols) {
      wrap_pending = true;
    } else {
      ++col;
    }
  }

  void Csi(char final) {
    std::vector<int> n;
    if (!params_.empty() && params_[0] == '?') {
      if ((params_ == "?25" && (final == 'h' || final == 'l'))) return;
      errors.push_back("CSI " + params_ + final);
      return;
    }
    size_t at = 0;
    while (at <= params_.size()) {
      const size_t end = std::min(params_.find(';', at), params_.size());
      const std::string part = params_.substr(at, end - at);
      n.push_back(part.empty() ? 0 : std::stoi(part));
      at = end + 1;
    }
    const int first = n[0] == 0 ? 1 : n[0];
    const int second = n.size() > 1 && n[1] != 0 ? n[1] : 1;
    wrap_pending = false;
    switch (final) {
      case 'H':
        row = std::min(first, kScreenRows);
        col = std::min(second, kScreenCols);
        break;
      case 'A':
        row = std::max(1, row - first);
        break;
      case 'B':
        row = std::min(kScreenRows, row + first);
        break;
      case 'C':
        col = std::min(kScreenCols, col + first);
        break;
      case 'D':
        col = std::max(1, col - first);
        break;
      case 'K':
        if (n[0] != 0) errors.push_back("EL " + params_);
        for (int c = col; c <= kScreenCols; ++c) cells_[row - 1][c - 1] = U' ';
        break;
      case 'J':
        if (n[0] != 2) errors.push_back("ED " + params_);
        Erase();
        break;
      default:
        errors.push_back("CSI " + params_ + final);
    }
  }

  std::array<std::array<char32_t, kScreenCols>, kScreenRows> cells_;
  State state_ = kGround;
  std::string params_;
  Utf8Decoder decoder_;
};

void ExpectShows(const FakeTerminal& terminal, const Screen& screen,
                 const std::string& step) {
  for (int r = 1; r <= kScreenRows; ++r) {
    EXPECT_EQ(terminal.Row(r), screen.RowText(r)) << step << ", row " << r;
  }
  EXPECT_FALSE(terminal.wrap_pending) << step;
  EXPECT_EQ(terminal.row, screen.row()) << step;
  EXPECT_EQ(terminal.col, screen.col()) << step;
  EXPECT_EQ(terminal.scrolls, 0) << step;
  EXPECT_TRUE(terminal.errors.empty()) << step << ": " << terminal.errors[0];
}

void Text(Screen& screen, std::string_view text) {
  screen.Write(text);
}

TEST(TerminalRenderer, TerminalShowsTheScreenAfterEveryUpdate) {
  struct Step {
    const char* name;
    std::function<void(Screen&)> change;
  };
  const Step steps[] = {
      {"nothing yet", [](Screen&) {}},
      {"text with zones",
       [](Screen& s) {
         Text(s, "Your Location is ");
         s.NextZone();
         Text(s, "Home");
         s.EndLine();
       }},
      {"marks placed far apart",
       [](Screen& s) {
         for (int r = 4; r <= 23; r += 3) {
           s.PlaceCursor(r, 5 + r);
           Text(s, "M");
           s.PlaceCursor(r, 40);
           Text(s, "Sunrise");
         }
         s.PlaceCursor(2, 3);
       }},
      {"one cell changed",
       [](Screen& s) { s.PlaceCursor(10, 15), s.Put(U'L'); }},
      {"cleared, shorter rows",
       [](Screen& s) {
         s.Clear();
         Text(s, "Your");
         s.PlaceCursor(10, 40);
         Text(s, "Sun");
       }},
      {"letters beyond ASCII",
       [](Screen& s) { Text(s, " Z\xc3\xbcrich S\xc3\xa3o"); }},
      {"column 80 of rows 24 and 25",
       [](Screen& s) {
         s.PlaceCursor(24, 75);
         Text(s, "abcde");  // wraps: scrolls rows 1 to 24
         s.PlaceCursor(25, 70);
         Text(s, "0123456789");  // row 25 full: scrolls again
         s.PlaceCursor(25, 80);
       }},
      {"listing that scrolls",
       [](Screen& s) {
         s.PlaceCursor(20, 1);
         for (int i = 0; i < 30; ++i) {
           Text(s, "line " + std::to_string(i));
           s.EndLine();
         }
       }},
      {"blank screen again", [](Screen& s) { s.Clear(); }},
  };
  Screen screen;
  TerminalRenderer renderer;
  FakeTerminal terminal;
  for (const Step& step : steps) {
    step.change(screen);
    std::string out;
    renderer.Update(screen, &out);
    terminal.Feed(out);
    ExpectShows(terminal, screen, step.name);
  }
  std::string out;
  renderer.Update(screen, &out);
  EXPECT_EQ(out, "") << "nothing changed";
}

// A prediction screen as the program lays it out: header rows, a chart of
// single marks in columns 1 to 36, the sun report from column 40.
void DrawPrediction(Screen& s) {
  s.Clear();
  Text(s, "MUF/LUF Prediction  Home to London");
  s.EndLine();
  Text(s, "Distance 3456 miles  Azimuth  51.2 degrees  3 F hops");
  const char* report[] = {
      "Receiver Sunrise  Az  57.3",
      "  Local  4:32  UT  9:32",
      "Receiver Sunset   Az 302.7",
      "  Local 19:33  UT  0:33",
      "Declination  23.4 degrees",
      "Equation of time -1.6 minutes",
      "",
      "Transmitter Sunrise  Az  49.1",
      "  Local  3:43  UT  3:43",
      "Transmitter Sunset   Az 310.9",
      "  Local 20:21  UT 20:21",
      "Clock zone  0",
      "",
      "Darkness path to the West",
      "Grayline at sunrise",
      "  47 minutes apart",
  };
  for (int r = 3; r < 3 + 16; ++r) {
    s.PlaceCursor(r, 40);
    Text(s, report[r - 3]);
  }
  for (int r = 4; r <= 23; ++r) {
    s.PlaceCursor(r, 1);
    Text(s, (r % 4 == 0) ? std::to_string(34 - r) + " |" : "   |");
  }
  for (int hour = 0; hour < 24; ++hour) {
    s.PlaceCursor(6 + (hour * 7) % 9, 8 + hour);
    Text(s, "M");
    s.PlaceCursor(16 + (hour * 5) % 7, 8 + hour);
    Text(s, "L");
  }
  s.PlaceCursor(24, 1);
  Text(s, "    0    6    12   18   23 UT");
  s.PlaceCursor(25, 1);
  Text(s, "Computations Completed, press enter for menu.");
}

TEST(TerminalRenderer, ClearedFilledScreenCostsLittleMoreThanItsText) {
  Screen screen;
  TerminalRenderer renderer;
  std::string out;
  Text(screen, "Path menu");  // what the terminal showed before
  renderer.Update(screen, &out);

  DrawPrediction(screen);
  out.clear();
  renderer.Update(screen, &out);
  std::string plain;
  for (int r = 1; r <= kScreenRows; ++r) {
    if (r > 1) plain += "\r\n";
    plain += screen.RowText(r);
  }
  EXPECT_LE(static_cast<double>(out.size()),
            1.1 * static_cast<double>(plain.size()))
      << out.size() << " bytes for " << plain.size() << " bytes of text";

  // A typed key is one byte: the cell at the cursor, nothing else.
  screen.Put(U'y');
  out.clear();
  renderer.Update(screen, &out);
  EXPECT_EQ(out, "y");
}

// One changed cell on a terminal that shows `rows` with the cursor at row
// 1, column `col`: the bytes are the shortest move there (an absolute move
// on a tie), the cell, and the shortest move back.  Moving right may
// rewrite cells that already show the right text, counted in bytes.
TEST(TerminalRenderer, ChoosesTheShortestCursorMoves) {
  struct Case {
    const char* name;
    const char* row1;
    int col;  // the cursor, on row 1
    int change_row, change_col;
    const char* bytes;
  } cases[] = {
      {"back by CR and rewriting", "abcdef", 7, 1, 3, "\rabXdef"},
      {"down by CR LF, back absolute", "abcdef", 7, 2, 1, "\r\nX\x1b[1;7H"},
      {"two rows down: a tie, absolute", "abcdef", 7, 3, 1,
       "\x1b[3HX\x1b[1;7H"},
      {"far away", "abcdef", 7, 20, 50, "\x1b[20;50HX\x1b[1;7H"},
      {"home by CR, back by a move right", "abcdef", 7, 1, 1, "\rX\x1b[5C"},
      {"two-byte letters are dearer than a move",
       "x\xc3\xa9\xc3\xa9y", 5, 1, 1, "\rX\x1b[3C"},
  };
  for (const Case& c : cases) {
    Screen screen;
    Text(screen, c.row1);
    ASSERT_TRUE(screen.PlaceCursor(1, c.col));
    TerminalRenderer renderer;
    std::string out;
    renderer.Update(screen, &out);
    screen.SetCell(c.change_row, c.change_col, U'X');
    out.clear();
    renderer.Update(screen, &out);
    EXPECT_EQ(out, c.bytes) << c.name;
  }
}

TEST(TerminalRenderer, LeavesTheCursorBelowWhatTheProgramLeft) {
  struct Case {
    const char* name;
    int text_row;  // lowest non-blank row
    int cursor_row, cursor_col;
    int want_row, want_col;  // after Leave, on the terminal
    int want_scrolls;
  };
  const Case cases[] = {
      {"cursor above the text", 10, 3, 5, 11, 1, 0},
      {"cursor behind the text", 10, 10, 9, 11, 1, 0},
      {"cursor below the text", 10, 12, 7, 12, 7, 0},
      {"blank screen after choice 18", 0, 2, 1, 2, 1, 0},
      {"text on row 25", 25, 24, 1, 25, 1, 1},
  };
  for (const Case& c : cases) {
    Screen screen;
    if (c.text_row > 0) {
      screen.PlaceCursor(c.text_row, 1);
      Text(screen, "Computations");
    }
    screen.PlaceCursor(c.cursor_row, c.cursor_col);
    TerminalRenderer renderer;
    FakeTerminal terminal;
    std::string out;
    renderer.Update(screen, &out);
    renderer.Leave(screen, &out);
    terminal.Feed(out);
    EXPECT_EQ(terminal.row, c.want_row) << c.name;
    EXPECT_EQ(terminal.col, c.want_col) << c.name;
    EXPECT_EQ(terminal.scrolls, c.want_scrolls) << c.name;
    if (c.text_row > 0) {
      EXPECT_EQ(terminal.Row(c.text_row - c.want_scrolls), "Computations")
          << c.name;
    }
  }
}

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The backend on the slave side of a pseudo-terminal; the test types into
// the master side, and a thread collects what the backend draws.
class PtyTerminal : public ::testing::Test {
 protected:
  PtyTerminal() {
    InstallSignalHandlers();
    ClearPendingSignal();
    TakeWindowResized();
    SetSize(80, 25);
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size_), 0);
    EXPECT_EQ(tcgetattr(slave_, &found_), 0);
    reader_ = std::thread([this] {
      char chunk[4096];
      ssize_t n;
      while ((n = read(master_, chunk, sizeof chunk)) > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        drawn_.append(chunk, static_cast<size_t>(n));
      }
    });
    backend_ = std::make_unique<TerminalBackend>(slave_, slave_, true);
    backend_->Start(screen_);
  }

  ~PtyTerminal() override {
    backend_.reset();
    close(slave_);  // the reader sees the end
    reader_.join();
    close(master_);
    ClearPendingSignal();
  }

  void SetSize(int cols, int rows) {
    size_.ws_col = static_cast<unsigned short>(cols);
    size_.ws_row = static_cast<unsigned short>(rows);
    if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size_);
  }

  void Type(std::string_view keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  std::string Answer() {
    std::string line;
    EXPECT_EQ(backend_->ReadAnswer(screen_, &line), ReadResult::kLine);
    screen_.EndLine();
    return line;
  }

  // Everything drawn so far: a mark written behind it shows when it is in.
  std::string Drawn() {
    static constexpr char kMark[] = "{end of drawing}";
    EXPECT_GT(write(slave_, kMark, sizeof kMark - 1), 0);
    for (int i = 0; i < 5000; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        const size_t at = drawn_.find(kMark);
        if (at != std::string::npos) {
          drawn_.erase(at, sizeof kMark - 1);
          return drawn_;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "drawing never arrived";
    return {};
  }

  winsize size_{};
  int master_ = -1;
  int slave_ = -1;
  termios found_{};
  std::thread reader_;
  std::mutex mutex_;
  std::string drawn_;
  Screen screen_;
  std::unique_ptr<TerminalBackend> backend_;
};

TEST_F(PtyTerminal, RawModeWhileRunningAndTheModeFoundAfterFinish) {
  termios running{};
  ASSERT_EQ(tcgetattr(slave_, &running), 0);
  EXPECT_FALSE(SameMode(running, found_));
  EXPECT_EQ(running.c_lflag & (ECHO | ICANON | ISIG), 0u);
  backend_->Finish(screen_);
  backend_->Finish(screen_);
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(SameMode(after, found_));
}

TEST_F(PtyTerminal, EditingKeys) {
  Text(screen_, "? ");
  // Backspace, an arrow key, F1 in both forms, F5, a Tab, Ctrl-A, Enter.
  Type(
      "ab\x7f"
      "c\x1b[A\x1bOP\x1b[15~\x1b[1;5C\td\x01\x08"
      "e\r");
  EXPECT_EQ(Answer(), "ac e");
  EXPECT_EQ(screen_.RowText(1), "? ac e");
  // CR LF for Enter ends one line; UTF-8 letters take one cell each.
  Type("\nZ\xc3\xbcrich\r\n");
  EXPECT_EQ(Answer(), "Z\xc3\xbcrich");
  EXPECT_EQ(screen_.RowText(2), "Z\xc3\xbcrich");
  backend_->Finish(screen_);
  FakeTerminal terminal;
  std::string drawn = Drawn();
  // The pty's output processing turns "\n" into "\r\n"; undo it.
  for (size_t at; (at = drawn.find("\r\r\n")) != std::string::npos;) {
    drawn.erase(at, 1);
  }
  terminal.Feed(drawn);
  EXPECT_EQ(terminal.Row(1), "? ac e");
  EXPECT_EQ(terminal.Row(2), "Z\xc3\xbcrich");
  EXPECT_TRUE(terminal.errors.empty()) << terminal.errors[0];
}

TEST_F(PtyTerminal, ControlSequencesTakenOutWhole) {
  for (const EscapeCase& c : EscapeCases()) {
    Type(c.typed + "\r");
    EXPECT_EQ(Answer(), c.kept) << c.name;
  }
}

// The answer shows composed, Backspace takes away what the screen shows as
// one letter, and the answer keeps the keys as typed.
TEST_F(PtyTerminal, ComposedLettersAndBackspace) {
  struct Case {
    const char* name;
    std::string keys;
    std::string answer;
    std::string row;
  };
  const Case cases[] = {
      {"accent after its base", "Sa\xcc\x83o Paulo", "Sa\xcc\x83o Paulo",
       "S\xc3\xa3o Paulo"},
      {"Backspace takes base and accent", "Sa\xcc\x83\x7f" "e", "Se", "Se"},
      {"an accent that composes with nothing", "q\xcc\x83!", "q\xcc\x83!", "q?!"},
      {"Backspace over an unassigned code point", "AB\xcd\xb8\x7f\x7f" "CD", "ACD",
       "ACD"},
      {"Backspace over a wide letter", "x\xf0\x9f\x9f\xb0\x7fy", "xy", "xy"},
  };
  for (const Case& c : cases) {
    screen_.Clear();
    Type(c.keys + "\r");
    std::string line;
    ASSERT_EQ(backend_->ReadAnswer(screen_, &line), ReadResult::kLine) << c.name;
    EXPECT_EQ(line, c.answer) << c.name;
    EXPECT_EQ(screen_.RowText(1), c.row) << c.name;
  }
}

TEST_F(PtyTerminal, BackspaceBackAcrossWrappedRows) {
  struct Case {
    int row, col;  // where the answer starts
    int end_row;   // its row once it has wrapped
  };
  // From row 24 the wrap scrolls rows 1 to 24, so the row the answer
  // started on is row 23 by then.
  for (const Case& c : {Case{5, 78, 5}, Case{24, 78, 23}}) {
    std::string line;
    screen_.Clear();
    screen_.PlaceCursor(c.row, c.col);
    Type("xyzw\x7f\x7f\x7f\r");
    ASSERT_EQ(backend_->ReadAnswer(screen_, &line), ReadResult::kLine);
    EXPECT_EQ(line, "x") << c.row;
    EXPECT_EQ(screen_.RowText(c.end_row), std::string(77, ' ') + "x") << c.row;
    EXPECT_EQ(screen_.RowText(c.end_row + 1), "") << c.row;
    EXPECT_EQ(screen_.row(), c.end_row) << c.row;
    EXPECT_EQ(screen_.col(), 79) << c.row;
    // z wraps, is erased, and Q takes its cell in column 80.
    Type("yz\x7fQ\r");
    ASSERT_EQ(backend_->ReadAnswer(screen_, &line), ReadResult::kLine);
    EXPECT_EQ(line, "yQ") << c.row;
    EXPECT_EQ(screen_.RowText(c.end_row), std::string(77, ' ') + "xyQ")
        << c.row;
  }
}

TEST_F(PtyTerminal, BackspaceInTheLastCellScrollsNoMore) {
  // A character typed in row 25, column 80 scrolls rows 1 to 24 once, as
  // any write there does; erasing it must not scroll them again.
  screen_.Clear();
  screen_.PlaceCursor(2, 1);
  screen_.Write("second");
  screen_.PlaceCursor(3, 1);
  screen_.Write("third");
  screen_.PlaceCursor(25, 78);
  Type("xyzw\x7f\x7f\x7f\r");
  std::string line;
  ASSERT_EQ(backend_->ReadAnswer(screen_, &line), ReadResult::kLine);
  EXPECT_EQ(line, "x");
  EXPECT_EQ(screen_.RowText(25), std::string(77, ' ') + "x");
  EXPECT_EQ(screen_.RowText(1), "second") << "scrolled exactly once";
  EXPECT_EQ(screen_.RowText(2), "third");
}

TEST_F(PtyTerminal, BeepPast255Characters) {
  Type(std::string(260, 'x') + "\r");
  EXPECT_EQ(Answer(), std::string(255, 'x'));
  const std::string drawn = Drawn();
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\a'), 5);
}

TEST_F(PtyTerminal, BreakKeyAtAPrompt) {
  Type("ab\x03");
  std::string line;
  EXPECT_EQ(backend_->ReadAnswer(screen_, &line), ReadResult::kInterrupt);
  EXPECT_EQ(backend_->InterruptSignal(), SIGINT);
}

TEST_F(PtyTerminal, KeysTypedDuringAPauseWaitForTheAnswer) {
  Type("42\r");
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(backend_->PauseStep(screen_));
  Type("7\r");
  EXPECT_EQ(Answer(), "42");
}

TEST_F(PtyTerminal, BreakKeyDuringAPauseAndBetweenPredictions) {
  Type("\x03");
  int steps = 0;
  while (steps < 2000 && backend_->PauseStep(screen_)) ++steps;
  EXPECT_LT(steps, 2000);
  EXPECT_EQ(backend_->InterruptSignal(), SIGINT);

  ClearPendingSignal();
  Type("\x03");
  bool asked = false;
  for (int i = 0; i < 5000 && !asked; ++i) {
    asked = backend_->PollInterrupt(screen_);
    if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(asked);
  EXPECT_EQ(backend_->InterruptSignal(), SIGINT);
}

TEST_F(PtyTerminal, SmallWindowShowsANoteUntilLargeEnough) {
  Text(screen_, "before");
  ASSERT_TRUE(backend_->PauseStep(screen_));
  SetSize(60, 20);
  raise(SIGWINCH);
  ASSERT_TRUE(backend_->PauseStep(screen_));
  Text(screen_, " kept");
  ASSERT_TRUE(backend_->PauseStep(screen_));
  std::string drawn = Drawn();
  EXPECT_NE(drawn.find(kWindowTooSmall), std::string::npos);
  EXPECT_EQ(drawn.find("kept"), std::string::npos);

  SetSize(100, 40);
  raise(SIGWINCH);
  ASSERT_TRUE(backend_->PauseStep(screen_));
  drawn = Drawn();
  const size_t wipe = drawn.rfind("\x1b[2J");
  ASSERT_NE(wipe, std::string::npos);
  FakeTerminal terminal;
  terminal.Feed(drawn.substr(wipe));
  EXPECT_EQ(terminal.Row(1), "before kept");
}

// What the master side of a pseudo-terminal receives, read by the test
// itself (no thread: the backend runs in a child process that stops).
class MasterReader {
 public:
  explicit MasterReader(int master) : master_(master) {}
  // Reads until what came after `from` holds `text`; hang guard 30 s.
  bool WaitFor(const std::string& text, size_t from = 0) {
    for (int i = 0; i < 3000; ++i) {
      if (got_.size() > from && got_.find(text, from) != std::string::npos) {
        return true;
      }
      pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, 10) == 1) {
        char chunk[4096];
        const ssize_t n = read(master_, chunk, sizeof chunk);
        if (n > 0) got_.append(chunk, static_cast<size_t>(n));
      }
    }
    return false;
  }
  size_t size() const { return got_.size(); }

 private:
  int master_;
  std::string got_;
};

// Waits for the child to stop; false when it ends or does not stop
// within the hang guard (30 s).
bool WaitStopped(pid_t child) {
  for (int i = 0; i < 3000; ++i) {
    int status = 0;
    const pid_t got = waitpid(child, &status, WUNTRACED | WNOHANG);
    if (got == child) return WIFSTOPPED(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Ctrl-Z, and SIGTSTP sent while an answer is typed, give the terminal back
// in the mode it was found in and stop the program; SIGCONT takes raw mode
// again and redraws the whole screen, with the answer being typed intact.
TEST(JobControl, StopGivesTheTerminalBackAndContinueRedraws) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  termios found{};
  ASSERT_EQ(tcgetattr(slave, &found), 0);
  int answers[2];
  ASSERT_EQ(pipe(answers), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A process group of its own, which the system lets stop.
    setpgid(0, 0);
    close(master);
    close(answers[0]);
    alarm(120);  // hang guard
    InstallSignalHandlers();
    Screen screen;
    TerminalBackend backend(slave, slave, true);
    backend.Start(screen);
    for (const char* prompt : {"Name? ", "Call? "}) {
      screen.Write(prompt);
      std::string line;
      if (backend.ReadAnswer(screen, &line) != ReadResult::kLine) _exit(2);
      screen.EndLine();
      line += '\n';
      if (write(answers[1], line.data(), line.size()) < 0) _exit(3);
    }
    backend.Finish(screen);
    _exit(0);
  }
  close(answers[1]);
  MasterReader drawn(master);
  const auto type = [master](std::string_view keys) {
    return write(master, keys.data(), keys.size()) ==
           static_cast<ssize_t>(keys.size());
  };
  const auto mode_is = [slave](const termios& want) {
    termios now{};
    return tcgetattr(slave, &now) == 0 && SameMode(now, want);
  };
  struct Step {
    const char* name;
    bool by_key;  // Ctrl-Z typed, else SIGTSTP sent
    const char* before;
    const char* shown;  // the row with the answer, as redrawn
    const char* after;
  };
  const Step steps[] = {
      {"Ctrl-Z", true, "Ho", "Name? Ho", "me\r"},
      {"SIGTSTP", false, "W1", "Call? W1", "AW\r"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(type(step.before)) << step.name;
    ASSERT_TRUE(drawn.WaitFor(step.shown)) << step.name;
    if (step.by_key) {
      ASSERT_TRUE(type("\x1a")) << step.name;
    } else {
      kill(child, SIGTSTP);
    }
    ASSERT_TRUE(WaitStopped(child)) << step.name;
    EXPECT_TRUE(mode_is(found)) << step.name << ": mode found at start";
    const size_t before_continue = drawn.size();
    kill(child, SIGCONT);
    // The whole screen comes again after a wipe, the answer in it.
    ASSERT_TRUE(drawn.WaitFor("\x1b[2J", before_continue)) << step.name;
    ASSERT_TRUE(drawn.WaitFor(step.shown, before_continue)) << step.name;
    termios running{};
    ASSERT_EQ(tcgetattr(slave, &running), 0);
    EXPECT_EQ(running.c_lflag & (ECHO | ICANON | ISIG), 0u) << step.name;
    ASSERT_TRUE(type(step.after)) << step.name;
  }
  std::string got;
  char chunk[256];
  ssize_t n;
  while ((n = read(answers[0], chunk, sizeof chunk)) > 0) {
    got.append(chunk, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, "Home\nW1AW\n");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(answers[0]);
  close(slave);
  close(master);
}

}  // namespace
}  // namespace hfpath
