#include "console/screen.h"

#include "text/cell_width.h"
#include "text/utf8.h"

namespace hfpath {

namespace {

// The characters of `text` as Write takes them.
size_t CharCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) NextChar(text, &i);
  return count;
}

}  // namespace

Screen::Screen() {
  for (auto& row : cells_) row.fill(U' ');
}

void Screen::Clear() {
  for (auto& row : cells_) row.fill(U' ');
  row_ = 1;
  col_ = 1;
  ++clear_count_;
}

bool Screen::PlaceCursor(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) {
    return false;
  }
  row_ = row;
  col_ = col;
  return true;
}

// A character that a terminal would not draw in exactly one cell is held
// as "?", so a row of the model is a row of the terminal.
void Screen::Put(char32_t c) {
  const int col = col_;
  cells_[row_ - 1][col - 1] = OneCellChar(c);
  if (col == kScreenCols) {
    EndLine();
  } else {
    col_ = col + 1;
  }
}

namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// Text beyond ASCII is shown composed (NFC): a letter typed as a base and
// a combining accent is one letter on the screen and in the fit test.
std::string_view Screen::Shown(std::string_view text, std::string* composed) {
  if (IsAscii(text)) return text;
  *composed = ComposedUtf8(text);
  return *composed;
}

void Screen::PutAll(std::string_view shown) {
  for (size_t i = 0; i < shown.size();) Put(NextChar(shown, &i));
}

void Screen::Write(std::string_view text) {
  std::string composed;
  PutAll(Shown(text, &composed));
}

void Screen::WriteItem(std::string_view text) {
  std::string composed;
  const std::string_view shown = Shown(text, &composed);
  // A text has no more characters than bytes, so only one of more bytes
  // than the room needs counting.
  const size_t room = static_cast<size_t>(kScreenCols - (col_ - 1));
  if (col_ != 1 && shown.size() > room && CharCount(shown) > room) EndLine();
  PutAll(shown);
}

void Screen::EndLine() {
  col_ = 1;
  if (row_ >= kScrollRows) {
    Scroll();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
}

void Screen::NextZone() {
  const int c = col_ - 1;
  const int blanks = kZoneWidth - c % kZoneWidth;
  if (c + blanks + kZoneWidth > kScreenCols) {
    EndLine();
    return;
  }
  // The zone after has room, so the blanks never reach column 80.
  for (int i = 0; i < blanks; ++i) Put(U' ');
}

void Screen::AppendRowText(int row, std::string* out) const {
  const auto& cells = cells_[row - 1];
  int end = kScreenCols;
  while (end > 0 && cells[end - 1] == U' ') --end;
  char text[4 * kScreenCols];  // at most 4 bytes a cell
  char* p = text;
  for (int c = 0; c < end; ++c) p = EncodeChar(cells[c], p);
  out->append(text, p);
}

std::string Screen::RowText(int row) const {
  std::string text;
  AppendRowText(row, &text);
  return text;
}

std::vector<std::string> Screen::Rows() const {
  std::vector<std::string> rows;
  for (int r = 1; r <= kScreenRows; ++r) rows.push_back(RowText(r));
  return rows;
}

// Built in one string: a page is written once for every Clear().
std::string Screen::PageText() const {
  std::string page;
  size_t kept = 0;  // the length up to the last row that is not empty
  for (int r = 1; r <= kScreenRows; ++r) {
    const size_t start = page.size();
    AppendRowText(r, &page);
    if (page.size() > start) kept = page.size() + 1;
    page += '\n';
  }
  page.resize(kept);
  return page;
}

// Rows 1 to 24 move up one; row 25 is outside the scrolling area.
void Screen::Scroll() {
  if (listener_ != nullptr) listener_->RowScrolledOff(RowText(1));
  for (int r = 0; r + 1 < kScrollRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kScrollRows - 1].fill(U' ');
}

}  // namespace hfpath
