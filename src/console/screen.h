// The 25 x 80 text screen and its cursor, with the print rules of the
// program: the fit test, the break at column 80, EndLine scrolling rows 1 to
// 24 while row 25 stays, and print zones of 14 columns.  No terminal, no
// escape codes: backends show this model, tests read its rows as strings.
//
// Rows and columns count from 1.  A cell holds one character (a Unicode code
// point; program texts are ASCII, answers may hold letters beyond it).  A
// letter that a terminal draws two cells wide or in none (console/
// cell_width.h) is held as "?".
#ifndef CONSOLE_SCREEN_H_
#define CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace hfpath {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;  // LineWidth
inline constexpr int kZoneWidth = 14;
inline constexpr int kScrollRows = 24;  // rows 1..24 scroll, row 25 stays

// Told about every row that scrolls off the top of the screen.
class ScrollListener {
 public:
  virtual ~ScrollListener() = default;
  // `row` is the lost top row, UTF-8, trailing blanks removed.
  virtual void RowScrolledOff(const std::string& row) = 0;
};

class Screen {
 public:
  Screen();

  // All 25 rows blank; cursor at row 1, column 1.
  void Clear();
  // REQUIRES: 1 <= row <= 25, 1 <= col <= 80.  Returns false, and leaves
  // the cursor where it was, for any other position.
  bool PlaceCursor(int row, int col);

  // Writes one character at the cursor and moves right; writing in column
  // 80 moves the cursor at once to column 1 of the next row (as EndLine).
  void Put(char32_t c);
  // Writes each character of the UTF-8 `text` (decoded as DecodeUtf8 does)
  // with Put; no fit test.
  void Write(std::string_view text);
  // Fit test, then Write: when `text` has more characters than the room
  // left on the line and the cursor is not in column 1, EndLine comes first.
  void WriteItem(std::string_view text);
  // Sets one cell and leaves the cursor alone (the line editor blanks an
  // erased character with it).  REQUIRES: the position is on the screen.
  void SetCell(int row, int col, char32_t c) { cells_[row - 1][col - 1] = c; }
  // Column 1 of the next row; on rows 24 and 25 scrolls rows 1 to 24 up by
  // one (row 24 becomes blank, row 25 untouched) and stays on row 24.
  void EndLine();
  // Blanks up to the next print zone (1 to 14 of them), or EndLine when
  // the zone after would not have room for 14 characters.
  void NextZone();

  int row() const { return row_; }
  int col() const { return col_; }
  char32_t Cell(int row, int col) const { return cells_[row - 1][col - 1]; }
  // Row `row` as UTF-8 with trailing blanks removed.
  std::string RowText(int row) const;
  // All 25 rows as RowText gives them.
  std::vector<std::string> Rows() const;
  // The whole screen as the transcript shows it: rows 1 to 25, trailing
  // blanks removed, trailing empty rows dropped, each row ended by "\n".
  std::string PageText() const;

  // Counts every Clear(), so a renderer can tell that the screen was wiped.
  uint64_t clear_count() const { return clear_count_; }

  void set_scroll_listener(ScrollListener* listener) { listener_ = listener; }

 private:
  void Scroll();
  // `text` as the screen shows it: itself when it is ASCII, else its
  // composed form, kept in *composed.
  static std::string_view Shown(std::string_view text, std::string* composed);
  // Puts each character of `shown`, already composed.
  void PutAll(std::string_view shown);
  // Appends RowText(row) to *out.
  void AppendRowText(int row, std::string* out) const;

  std::array<std::array<char32_t, kScreenCols>, kScreenRows> cells_;
  int row_ = 1;
  int col_ = 1;
  uint64_t clear_count_ = 0;
  ScrollListener* listener_ = nullptr;
};

}  // namespace hfpath

#endif  // CONSOLE_SCREEN_H_
