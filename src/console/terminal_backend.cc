#include "console/terminal_backend.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "text/cell_width.h"
#include "text/escape_filter.h"
#include "console/output.h"
#include "console/signals.h"
#include "console/transcript_backend.h"

namespace hfpath {
namespace {

constexpr char kWipe[] = "\x1b[H\x1b[2J";
// Hiding the cursor costs 12 bytes; worth it only for a large redraw.
constexpr size_t kHideCursorAbove = 240;
// After ESC, the rest of a key's sequence follows at once; a lone ESC key
// is given up after this long.
constexpr int kEscapeWaitMs = 40;
constexpr unsigned char kBreakKey = 0x03;    // Ctrl-C
constexpr unsigned char kSuspendKey = 0x1A;  // Ctrl-Z

// What the terminal is sent for a cell: never a control character.
char32_t Visible(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return U'?';
  return c;
}

int DigitCount(int n) {
  int count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

void AppendNumber(int n, std::string* out) {
  char digits[12];
  const char* end = std::to_chars(digits, std::end(digits), n).ptr;
  out->append(digits, static_cast<size_t>(end - digits));
}

// CSI with a count, "ESC [ n f", the count left out when it is 1.
int CsiLength(int n) { return n == 1 ? 3 : 3 + DigitCount(n); }

void AppendCsi(int n, char final, std::string* out) {
  *out += "\x1b[";
  if (n != 1) AppendNumber(n, out);
  *out += final;
}

// The absolute move "ESC [ row ; col H", "ESC [ row H" for column 1.
int AbsoluteLength(int row, int col) {
  return col == 1 ? CsiLength(row) : 4 + DigitCount(row) + DigitCount(col);
}

void AppendAbsolute(int row, int col, std::string* out) {
  if (col == 1) {
    AppendCsi(row, 'H', out);
    return;
  }
  *out += "\x1b[";
  AppendNumber(row, out);
  *out += ';';
  AppendNumber(col, out);
  *out += 'H';
}

// The bytes of c in UTF-8, as AppendUtf8 writes it.
int Utf8Length(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return c <= 0x10FFFF ? 4 : 1;
}

}  // namespace

bool TerminalSize(int fd, int* cols, int* rows) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 ||
      size.ws_row == 0) {
    return false;
  }
  *cols = size.ws_col;
  *rows = size.ws_row;
  return true;
}

TerminalRenderer::TerminalRenderer() { Blank(&state_); }

void TerminalRenderer::Blank(State* state) {
  for (auto& row : state->cells) row.fill(U' ');
  state->row = 1;
  state->col = 1;
  state->row_known = true;
  state->col_known = true;
}

void TerminalRenderer::PutCell(int row, int col, char32_t c, State* state,
                               std::string* out) {
  AppendUtf8(c, out);
  state->cells[row - 1][col - 1] = c;
  if (col == kScreenCols) {
    // The terminal keeps the cursor on column 80 with a wrap pending; only
    // CR and absolute moves are sure to land where meant.
    state->col_known = false;
  } else {
    state->col = col + 1;
  }
}

// The cursor moves are worked out by their length in bytes and the
// shortest is sent: an absolute move; a relative move up or down, then
// across; or CR (with line feeds down, or a move up), then across.  On a
// tie the one first in that list wins.  Across a row the cursor moves left,
// moves right, or rewrites the cells in between when the terminal shows in
// them what the screen holds and that is shorter.
void TerminalRenderer::MoveTo(const Screen& screen, int row, int col,
                              State* state, std::string* out) {
  const bool known = state->row_known && state->col_known;
  if (known && state->row == row && state->col == col) return;
  const auto& shown = state->cells[row - 1];

  // The move from column `from` to `col` on the row.
  struct Across {
    int from;
    int length;    // bytes
    bool rewrite;  // the cells in between are written again
  };
  const auto across = [&](int from) {
    if (from >= col) {
      return Across{from, from == col ? 0 : CsiLength(from - col), false};
    }
    const int forward = CsiLength(col - from);
    int rewrite = 0;
    for (int c = from; c < col && rewrite < forward; ++c) {
      if (shown[c - 1] != Visible(screen.Cell(row, c))) {
        return Across{from, forward, false};
      }
      rewrite += Utf8Length(shown[c - 1]);
    }
    return rewrite < forward ? Across{from, rewrite, true}
                             : Across{from, forward, false};
  };
  const auto append_across = [&](const Across& move) {
    if (move.rewrite) {
      for (int c = move.from; c < col; ++c) AppendUtf8(shown[c - 1], out);
    } else if (move.from > col) {
      AppendCsi(move.from - col, 'D', out);
    } else if (move.from < col) {
      AppendCsi(col - move.from, 'C', out);
    }
  };

  enum class Way { kAbsolute, kRelative, kLineStart };
  Way way = Way::kAbsolute;
  int best = AbsoluteLength(row, col);
  Across rest{col, 0, false};  // what follows a relative or CR move
  const int vertical =
      row == state->row ? 0 : CsiLength(std::abs(row - state->row));
  if (known && vertical < best) {
    const Across move = across(state->col);
    if (vertical + move.length < best) {
      way = Way::kRelative;
      best = vertical + move.length;
      rest = move;
    }
  }
  if (state->row_known) {
    // Line feeds only below rows that are not the last: row < 25 here.
    const int down =
        row > state->row
            ? 2 * (row - state->row)
            : 1 + (row < state->row ? CsiLength(state->row - row) : 0);
    if (down < best) {
      const Across move = across(1);
      if (down + move.length < best) {
        way = Way::kLineStart;
        rest = move;
      }
    }
  }

  switch (way) {
    case Way::kAbsolute:
      AppendAbsolute(row, col, out);
      break;
    case Way::kRelative:
      if (row < state->row) AppendCsi(state->row - row, 'A', out);
      if (row > state->row) AppendCsi(row - state->row, 'B', out);
      append_across(rest);
      break;
    case Way::kLineStart:
      if (row > state->row) {
        for (int r = state->row; r < row; ++r) *out += "\r\n";
      } else {
        *out += '\r';
        if (row < state->row) AppendCsi(state->row - row, 'A', out);
      }
      append_across(rest);
      break;
  }
  state->row = row;
  state->col = col;
  state->row_known = true;
  state->col_known = true;
}

void TerminalRenderer::Diff(const Screen& screen, State* state,
                            std::string* out, size_t limit) {
  for (int r = 1; r <= kScreenRows && out->size() <= limit; ++r) {
    auto& shown = state->cells[r - 1];
    // The last non-blank column of the screen's row, and the first column
    // after it that the terminal does not show blank (0: none).
    int last = kScreenCols;
    int erase_from = 0;
    for (; last >= 1 && screen.Cell(r, last) == U' '; --last) {
      if (shown[last - 1] != U' ') erase_from = last;
    }
    // Each run of changed cells: one move to its start, then its cells.
    int c = 1;
    while (c <= last) {
      if (shown[c - 1] == Visible(screen.Cell(r, c))) {
        ++c;
        continue;
      }
      MoveTo(screen, r, c, state, out);
      for (; c <= last; ++c) {
        const char32_t want = Visible(screen.Cell(r, c));
        if (shown[c - 1] == want) break;
        PutCell(r, c, want, state, out);
      }
    }
    if (erase_from != 0) {
      MoveTo(screen, r, erase_from, state, out);
      *out += "\x1b[K";
      for (int c = erase_from; c <= kScreenCols; ++c) shown[c - 1] = U' ';
    }
  }
  MoveTo(screen, screen.row(), screen.col(), state, out);
}

void TerminalRenderer::Update(const Screen& screen, std::string* out) {
  std::string body;
  if (!valid_) {
    Blank(&state_);
    body = kWipe;
    Diff(screen, &state_, &body);
  } else if (screen.clear_count() != clear_count_) {
    // The fewer bytes of a redraw on a wiped terminal and the changes.
    State wiped;
    Blank(&wiped);
    std::string redraw = kWipe;
    Diff(screen, &wiped, &redraw);
    Diff(screen, &state_, &body, redraw.size());
    if (redraw.size() < body.size()) {
      body = std::move(redraw);
      state_ = wiped;
    }
  } else {
    Diff(screen, &state_, &body);
  }
  valid_ = true;
  clear_count_ = screen.clear_count();
  if (body.size() > kHideCursorAbove) {
    *out += "\x1b[?25l";
    *out += body;
    *out += "\x1b[?25h";
  } else {
    *out += body;
  }
}

void TerminalRenderer::Leave(const Screen& screen, std::string* out) {
  int lowest = 0;
  for (int r = kScreenRows; r >= 1 && lowest == 0; --r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      if (screen.Cell(r, c) != U' ') {
        lowest = r;
        break;
      }
    }
  }
  int row = screen.row();
  int col = screen.col();
  if (lowest + 1 > row) {
    row = lowest + 1;
    col = 1;
  }
  if (row <= kScreenRows) {
    MoveTo(screen, row, col, &state_, out);
    return;
  }
  // Below the screen: a line feed on row 25 moves down, or scrolls the
  // terminal when row 25 is its last row.
  if (!state_.row_known || state_.row != kScreenRows) {
    MoveTo(screen, kScreenRows, 1, &state_, out);
  }
  *out += "\r\n";
  valid_ = false;
}

std::string TerminalRenderer::EmergencyText() const {
  int row = 1;
  for (int r = kScreenRows; r >= 1 && row == 1; --r) {
    for (char32_t c : state_.cells[r - 1]) {
      if (c != U' ') {
        row = r + 1;
        break;
      }
    }
  }
  if (state_.row_known && state_.row > row) row = state_.row;
  // CAN ends any sequence the drawing was in the middle of.
  std::string text = "\x18\x1b[?25h";
  if (row <= kScreenRows) {
    AppendAbsolute(row, 1, &text);
  } else {
    AppendAbsolute(kScreenRows, 1, &text);
    text += "\r\n";
  }
  return text;
}

TerminalBackend::TerminalBackend(int in_fd, int out_fd, bool raw_keys)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      raw_keys_(raw_keys),
      bytes_(in_fd),
      lines_(bytes_) {}

TerminalBackend::~TerminalBackend() {
  if (!finished_) RestoreMode();
}

void TerminalBackend::Start(Screen& screen) {
  if (raw_keys_ && !raw_active_ && tcgetattr(in_fd_, &saved_mode_) == 0) {
    raw_mode_ = saved_mode_;
    // Keys as typed: no CR to LF mapping, no XON/XOFF, no break signal,
    // all 8 bits.
    raw_mode_.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR |
                                                IGNCR | INPCK | ISTRIP | IXON);
    raw_mode_.c_cflag |= CS8;
    // No echo and no line buffering; Ctrl-C, Ctrl-Z and Ctrl-V arrive as
    // bytes.  Output processing stays as found: the renderer writes "\r\n"
    // itself, which shows the same either way.
    raw_mode_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    // read() returns as soon as one byte is there.
    raw_mode_.c_cc[VMIN] = 1;
    raw_mode_.c_cc[VTIME] = 0;
    have_modes_ = true;
    CatchJobControl();
    EnterRawMode();
  }
  CheckWindowSize();
  renderer_.Forget();
  Sync(screen);
}

void TerminalBackend::EnterRawMode() {
  if (!have_modes_ || raw_active_) return;
  SetEmergencyTerminal(in_fd_, &saved_mode_);
  raw_active_ = tcsetattr(in_fd_, TCSANOW, &raw_mode_) == 0;
  if (!raw_active_) SetEmergencyTerminal(-1, nullptr);
}

void TerminalBackend::Suspend(const Screen& screen) {
  // As at the end: the screen up to date, the shell's cursor below it, the
  // terminal in the mode it was found in.
  if (!too_small_) {
    renderer_.Update(screen, &out_);
    renderer_.Leave(screen, &out_);
  }
  Flush();
  SetEmergencyTerminalText(-1, nullptr, 0);
  RestoreMode();
  StopProcess();
  TakeContinued();
  Continue();
}

void TerminalBackend::Continue() {
  // The shell, or whatever ran meanwhile, may have changed the mode and
  // written anything anywhere: raw mode again, and all of the screen anew.
  raw_active_ = false;
  EnterRawMode();
  CheckWindowSize();
  renderer_.Forget();
}

void TerminalBackend::RestoreMode() {
  if (!raw_active_) return;
  tcsetattr(in_fd_, TCSANOW, &saved_mode_);
  raw_active_ = false;
  SetEmergencyTerminal(-1, nullptr);
}

void TerminalBackend::CheckWindowSize() {
  int cols = 0;
  int rows = 0;
  too_small_ = TerminalSize(out_fd_, &cols, &rows) &&
               (cols < kScreenCols || rows < kScreenRows);
}

void TerminalBackend::Sync(const Screen& screen) {
  if (have_modes_ && !finished_) {
    if (TakeStopRequest()) Suspend(screen);
    if (TakeContinued()) Continue();
  }
  if (TakeWindowResized()) {
    CheckWindowSize();
    // The terminal may have moved or cut what it showed: draw it all anew.
    renderer_.Forget();
    if (too_small_) {
      out_ += kWipe;
      out_ += kWindowTooSmall;
    }
  }
  if (!too_small_) {
    renderer_.Update(screen, &out_);
    const std::string text = renderer_.EmergencyText();
    SetEmergencyTerminalText(out_fd_, text.data(), text.size());
  }
  Flush();
}

void TerminalBackend::Flush() {
  if (!output_gone_ && !out_.empty()) {
    int error = 0;
    switch (WriteOutput(out_fd_, out_, &error)) {
      case OutputStatus::kWritten:
        break;
      case OutputStatus::kFailed:
        output_error_ =
            std::string("standard output: ") + std::strerror(error);
        output_gone_ = true;
        break;
      case OutputStatus::kBrokenPipe:
      case OutputStatus::kInterrupted:
        output_gone_ = true;  // the program is ending anyway
        break;
    }
  }
  out_.clear();
}

bool TerminalBackend::Ending() const {
  return PendingSignal() != 0 || !output_error_.empty();
}

ReadResult TerminalBackend::ReadAnswer(Screen& screen, std::string* line) {
  if (Ending()) return ReadResult::kInterrupt;
  return raw_keys_ ? EditAnswer(screen, line) : ReadPipedAnswer(screen, line);
}

ReadResult TerminalBackend::ReadPipedAnswer(Screen& screen, std::string* line) {
  Sync(screen);
  for (;;) {
    std::u32string text;
    switch (lines_.Read(&text)) {
      case LineReader::Status::kLine:
        *line = EchoAnswer(text, screen);
        return ReadResult::kLine;
      case LineReader::Status::kEnd:
        return ReadResult::kEndOfInput;
      case LineReader::Status::kWake:
        if (Ending()) return ReadResult::kInterrupt;
        Sync(screen);  // the window may have changed
        break;
    }
  }
}

ReadResult TerminalBackend::EditAnswer(Screen& screen, std::string* line) {
  answer_.clear();
  answer_cells_.clear();
  shown_.clear();
  Utf8Decoder decoder;
  EscapeFilter escapes;
  std::u32string typed;
  const auto finish_line = [&] {
    Flush();  // beeps for keys refused in the last batch
    *line = EncodeUtf8(answer_);
    return ReadResult::kLine;
  };
  const auto type = [&](char32_t c) {
    if (escapes.Take(c)) TypeChar(c, screen);
  };
  for (;;) {
    if (Ending()) return ReadResult::kInterrupt;
    // Keys already read ahead are taken before the echo is shown.
    if (!bytes_.has_buffered()) Sync(screen);
    unsigned char byte = 0;
    // The rest of a key's sequence follows its ESC at once; a lone Esc key
    // is given up after a short wait.
    const FdReader::Status status =
        bytes_.Next(escapes.idle() ? -1 : kEscapeWaitMs, &byte);
    if (status == FdReader::Status::kTimeout) escapes.Reset();
    if (status == FdReader::Status::kWake ||
        status == FdReader::Status::kTimeout) {
      continue;
    }
    if (status == FdReader::Status::kEnd) {
      typed.clear();
      decoder.Finish(&typed);
      for (char32_t c : typed) type(c);
      if (answer_.empty()) return ReadResult::kEndOfInput;
      return finish_line();
    }
    const bool after_cr = skip_line_feed_;
    skip_line_feed_ = false;
    if (byte >= 0x80 || decoder.pending()) {
      typed.clear();
      if (byte >= 0x80) {
        decoder.Feed(byte, &typed);
      } else {
        decoder.Finish(&typed);
      }
      for (char32_t c : typed) type(c);
      if (byte >= 0x80) continue;
    }
    // The break key, Ctrl-Z and Enter act whatever sequence is in
    // progress.
    switch (byte) {
      case kBreakKey:
        RaisePendingSignal(SIGINT);
        return ReadResult::kInterrupt;
      case kSuspendKey:
        escapes.Reset();
        Suspend(screen);
        break;
      case '\r':
        skip_line_feed_ = true;
        return finish_line();
      case '\n':
        // A terminal that sends CR LF for Enter ends the line once.
        if (after_cr && answer_.empty()) break;
        return finish_line();
      default:
        if (!escapes.Take(byte)) break;
        if (byte == 0x7F || byte == 0x08) {
          EraseChar(screen);
        } else {
          TypeChar(byte, screen);  // control keys are dropped there
        }
        break;
    }
  }
}

// The screen shows the answer composed (NFC): a key that composes with the
// letter before it (an accent after its base) changes that letter's cell
// instead of taking one of its own.
void TerminalBackend::TypeChar(char32_t c, Screen& screen) {
  c = AnswerChar(c);
  if (c == 0) return;
  // The limit counts the letters as typed.
  if (answer_.size() >= static_cast<size_t>(kMaxAnswerChars)) {
    out_ += '\a';
    return;
  }
  answer_.push_back(c);
  std::u32string shown = ComposedText(answer_);
  const auto same_before = [&](size_t n) {
    return shown.compare(0, n, shown_, 0, n) == 0;
  };
  if (!answer_cells_.empty() && shown.size() == shown_.size() &&
      same_before(shown.size() - 1)) {
    Cell& last = answer_cells_.back();
    ++last.typed;
    screen.SetCell(last.row, last.col, OneCellChar(shown.back()));
    shown_ = std::move(shown);
    return;
  }
  // A new letter: the composed one when the rest stays as shown, else (a
  // reordering of several marks, which no language types) the key itself.
  const char32_t letter =
      shown.size() == shown_.size() + 1 && same_before(shown_.size())
          ? shown.back()
          : c;
  shown_ = std::move(shown);
  const Cell cell = {screen.row(), screen.col(), 1};
  const bool scrolls = cell.col == kScreenCols && cell.row >= kScrollRows;
  screen.Put(letter);
  answer_cells_.push_back(cell);
  if (scrolls) {
    // Rows 1 to 24 moved up under the answer; row 25 stays.
    for (Cell& earlier : answer_cells_) {
      if (earlier.row <= kScrollRows) --earlier.row;
    }
  }
}

// Backspace takes away the letter the screen shows last, with every key
// typed into it.
void TerminalBackend::EraseChar(Screen& screen) {
  if (answer_cells_.empty()) return;
  const Cell cell = answer_cells_.back();
  answer_cells_.pop_back();
  answer_.resize(answer_.size() - static_cast<size_t>(cell.typed));
  shown_ = ComposedText(answer_);
  screen.SetCell(cell.row, cell.col, U' ');
  screen.PlaceCursor(cell.row, cell.col);
}

void TerminalBackend::CheckBreakKey() {
  if (raw_keys_ && bytes_.Holds(kBreakKey)) RaisePendingSignal(SIGINT);
}

bool TerminalBackend::PauseStep(Screen& screen) {
  if (Ending()) return false;
  Sync(screen);
  // Steps follow each other on a fixed beat, so that the pause as a whole
  // lasts its 1.5 s whatever each step costs besides the wait.
  const auto now = std::chrono::steady_clock::now();
  if (now - pause_deadline_ > std::chrono::milliseconds(50)) {
    pause_deadline_ = now;
  }
  pause_deadline_ += kPauseStep;
  for (;;) {
    const FdReader::Status status =
        bytes_.WaitUntil(pause_deadline_, raw_keys_);
    CheckBreakKey();
    if (Ending()) return false;
    if (status == FdReader::Status::kTimeout) return true;
    Sync(screen);  // woken by a window change
  }
}

bool TerminalBackend::PollInterrupt(Screen& /*screen*/) {
  if (raw_keys_) {
    bytes_.ReadAvailable();
    CheckBreakKey();
  }
  return Ending();
}

int TerminalBackend::InterruptSignal() const {
  const int signal = PendingSignal();
  if (signal != 0) return signal;
  return output_error_.empty() ? SIGINT : 0;
}

void TerminalBackend::Finish(const Screen& screen) {
  if (finished_) return;
  finished_ = true;
  if (TakeWindowResized()) CheckWindowSize();
  if (too_small_) {
    // Too small for the screen: its rows as plain lines, so that what the
    // program left can still be read.
    out_ += kWipe;
    std::string page = screen.PageText();
    for (char c : page) {
      if (c == '\n') out_ += '\r';
      out_ += c;
    }
  } else {
    renderer_.Update(screen, &out_);
    renderer_.Leave(screen, &out_);
  }
  Flush();
  SetEmergencyTerminalText(-1, nullptr, 0);
  RestoreMode();
}

}  // namespace hfpath
