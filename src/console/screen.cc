#include "console/screen.h"

#include "console/cell_width.h"

namespace hfpath {

namespace {

// The code point of the sequence of two to four bytes that starts at byte
// *i - 1 of `text` (its lead byte, already taken), moving *i past it; '?'
// for anything else, and then only the lead byte is taken, so a cut
// sequence never swallows what follows.
char32_t DecodeSequence(unsigned char lead, std::string_view text, size_t* i) {
  int length = 0;
  char32_t c = 0;
  char32_t least = 0;  // the smallest code point of that length
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07u;
    least = 0x10000;
  } else {
    return U'?';
  }
  if (*i + static_cast<size_t>(length - 1) > text.size()) return U'?';
  for (int k = 0; k < length - 1; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[*i + k]);
    if ((b & 0xC0u) != 0x80u) return U'?';
    c = (c << 6) | (b & 0x3Fu);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return U'?';
  *i += static_cast<size_t>(length - 1);
  return c;
}

// The next character of `text` from byte *i on, moving *i past it: a valid
// UTF-8 sequence gives its code point; any other byte gives '?' and only
// that byte is taken.  Declared inline: every character of every screen
// text comes through here, nearly all of them ASCII.
inline char32_t NextChar(std::string_view text, size_t* i) {
  const unsigned char lead = static_cast<unsigned char>(text[*i]);
  ++*i;
  return lead < 0x80 ? lead : DecodeSequence(lead, text, i);
}

// Writes the UTF-8 form of c at p (1 to 4 bytes, "?" for what is no code
// point) and returns the end.
char* EncodeChar(char32_t c, char* p) {
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c <= 0x10FFFF) {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = '?';
  }
  return p;
}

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

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) out += NextChar(text, &i);
  return out;
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
    return;
  }
  char bytes[4];
  out->append(bytes, static_cast<size_t>(EncodeChar(c, bytes) - bytes));
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(c, &out);
  return out;
}

}  // namespace hfpath
