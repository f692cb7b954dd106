#include "console/screen.h"

namespace hfpath {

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

void Screen::Put(char32_t c) {
  cells_[row_ - 1][col_ - 1] = c;
  if (col_ == kScreenCols) {
    EndLine();
  } else {
    ++col_;
  }
}

void Screen::Write(std::u32string_view text) {
  for (char32_t c : text) Put(c);
}

void Screen::WriteItem(std::u32string_view text) {
  const size_t room = static_cast<size_t>(kScreenCols - (col_ - 1));
  if (text.size() > room && col_ != 1) EndLine();
  Write(text);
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
  for (int i = 0; i < blanks; ++i) Put(U' ');
}

std::string Screen::RowText(int row) const {
  const auto& cells = cells_[row - 1];
  int end = kScreenCols;
  while (end > 0 && cells[end - 1] == U' ') --end;
  std::string out;
  for (int i = 0; i < end; ++i) AppendUtf8(cells[i], &out);
  return out;
}

std::vector<std::string> Screen::Rows() const {
  std::vector<std::string> rows;
  rows.reserve(kScreenRows);
  for (int r = 1; r <= kScreenRows; ++r) rows.push_back(RowText(r));
  return rows;
}

std::string Screen::PageText() const {
  std::vector<std::string> rows = Rows();
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& row : rows) {
    out += row;
    out += '\n';
  }
  return out;
}

// Rows 1 to 24 move up one; row 25 is outside the scrolling area.
void Screen::Scroll() {
  if (listener_ != nullptr) listener_->RowScrolledOff(RowText(1));
  for (int r = 0; r + 1 < kScrollRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kScrollRows - 1].fill(U' ');
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const unsigned char b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
      cp = b0 & 0x1Fu;
      min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      cp = b0 & 0x0Fu;
      min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      cp = b0 & 0x07u;
      min = 0x10000;
    }
    bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0u) != 0x80u) {
        ok = false;
      } else {
        cp = (cp << 6) | (b & 0x3Fu);
      }
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
      ok = false;
    }
    if (ok) {
      out.push_back(cp);
      i += static_cast<size_t>(len);
    } else {
      // One '?' for the offending lead byte; the scan restarts right after
      // it, so a truncated sequence never swallows a following character.
      out.push_back(U'?');
      ++i;
    }
  }
  return out;
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c <= 0x10FFFF) {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back('?');
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(c, &out);
  return out;
}

}  // namespace hfpath
