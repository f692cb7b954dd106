#include "console/screen.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/cell_width.h"

namespace hfpath {

namespace {

using Cells = std::array<std::array<char32_t, kScreenCols>, kScreenRows>;

constexpr Cells BlankCells() {
  Cells cells{};
  for (auto& row : cells) {
    for (char32_t& c : row) c = U' ';
  }
  return cells;
}

constexpr Cells kBlankCells = BlankCells();

uint64_t Load64(const void* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint32_t Load32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Eight bytes at a time; the last load may overlap the one before.
bool IsAscii(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t bits = 0;
  if (n >= 8) {
    for (size_t i = 0; i + 8 <= n; i += 8) bits |= Load64(p + i);
    bits |= Load64(p + n - 8);
  } else if (n >= 4) {
    bits = Load32(p) | Load32(p + n - 4);
  } else {
    for (size_t i = 0; i < n; ++i) bits |= static_cast<unsigned char>(p[i]);
  }
  return (bits & 0x8080808080808080u) == 0;
}

// Widens n bytes (ASCII) into cells.
void WidenBytes(const char* text, size_t n, char32_t* cells) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    __m128i* out = reinterpret_cast<__m128i*>(cells + i);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, zero));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high, zero));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high, zero));
  }
  if (i + 8 <= n) {
    const __m128i bytes =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + i));
    const __m128i halves = _mm_unpacklo_epi8(bytes, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i),
                     _mm_unpacklo_epi16(halves, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i + 4),
                     _mm_unpackhi_epi16(halves, zero));
    i += 8;
  }
  if (i + 4 <= n) {
    uint32_t four;
    std::memcpy(&four, text + i, sizeof four);
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i),
                     _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    i += 4;
  }
#endif
  for (; i < n; ++i) cells[i] = static_cast<unsigned char>(text[i]);
}

// A character that a terminal would not draw in exactly one cell is shown
// as "?", so a row of the model is a row of the terminal.
void WidenBytes(const char32_t* text, size_t n, char32_t* cells) {
  for (size_t i = 0; i < n; ++i) cells[i] = OneCellChar(text[i]);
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

// Writes eight cells as eight bytes and returns true when all of them are
// ASCII; returns false otherwise (the bytes at `out` are then unspecified).
bool NarrowEightAscii(const char32_t* cells, char* out) {
#if defined(__SSE2__)
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
  const __m128i high =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 4));
  const __m128i beyond =
      _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi32(~0x7F));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(beyond, _mm_setzero_si128())) !=
      0xFFFF) {
    return false;
  }
  // Each value is below 0x80, so neither saturating pack changes it.
  const __m128i words = _mm_packs_epi32(low, high);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                   _mm_packus_epi16(words, words));
  return true;
#else
  char32_t wide[8];
  std::memcpy(wide, cells, sizeof wide);
  char32_t any = 0;
  for (char32_t c : wide) any |= c;
  if (any >= 0x80) return false;
  char bytes[8];
  for (int j = 0; j < 8; ++j) bytes[j] = static_cast<char>(wide[j]);
  std::memcpy(out, bytes, sizeof bytes);
  return true;
#endif
}

}  // namespace

Screen::Screen() : cells_(kBlankCells) {}

void Screen::Clear() {
  cells_ = kBlankCells;
  row_ends_.fill(0);
  row_ = 1;
  col_ = 1;
  ++clear_count_;
}

void Screen::Put(char32_t c) {
  cells_[row_ - 1][col_ - 1] = OneCellChar(c);
  MarkWritten(row_, col_);
  if (col_ == kScreenCols) {
    EndLine();
  } else {
    ++col_;
  }
}

template <typename Char>
void Screen::WriteRun(const Char* text, size_t n) {
  // Most texts end before column 80.
  if (n < static_cast<size_t>(kScreenCols - (col_ - 1))) {
    WidenBytes(text, n, &cells_[row_ - 1][col_ - 1]);
    col_ += static_cast<int>(n);
    MarkWritten(row_, col_ - 1);
    return;
  }
  while (n > 0) {
    const size_t room = static_cast<size_t>(kScreenCols - (col_ - 1));
    const size_t k = n < room ? n : room;
    WidenBytes(text, k, &cells_[row_ - 1][col_ - 1]);
    MarkWritten(row_, col_ - 1 + static_cast<int>(k));
    text += k;
    n -= k;
    if (k == room) {
      EndLine();  // the last one went into column 80
    } else {
      col_ += static_cast<int>(k);
    }
  }
}

void Screen::Write(std::u32string_view text) {
  WriteRun(text.data(), text.size());
}

void Screen::WriteItem(std::u32string_view text) {
  const size_t room = static_cast<size_t>(kScreenCols - (col_ - 1));
  if (text.size() > room && col_ != 1) EndLine();
  Write(text);
}

// Program texts are ASCII: one byte, one character, no decoding.
void Screen::WriteText(std::string_view utf8) {
  if (IsAscii(utf8)) {
    WriteRun(utf8.data(), utf8.size());
  } else {
    Write(DecodeUtf8(utf8));
  }
}

void Screen::WriteTextItem(std::string_view utf8) {
  // One ASCII character always fits: the marks of the chart, ":" and " ".
  if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) < 0x80) {
    Put(static_cast<unsigned char>(utf8[0]));
    return;
  }
  if (IsAscii(utf8)) {
    WriteAsciiItem(utf8);
  } else {
    WriteItem(DecodeUtf8(utf8));
  }
}

void Screen::WriteAscii(std::string_view ascii) {
  WriteRun(ascii.data(), ascii.size());
}

void Screen::WriteAsciiItem(std::string_view ascii) {
  const size_t n = ascii.size();
  const size_t room = static_cast<size_t>(kScreenCols - (col_ - 1));
  if (n < room) {
    // Ends before column 80: neither the fit test nor the break applies.
    WidenBytes(ascii.data(), n, &cells_[row_ - 1][col_ - 1]);
    col_ += static_cast<int>(n);
    MarkWritten(row_, col_ - 1);
    return;
  }
  if (n > room && col_ != 1) EndLine();
  WriteRun(ascii.data(), n);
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
  char32_t* cell = &cells_[row_ - 1][c];
  for (int i = 0; i < blanks; ++i) cell[i] = U' ';
  col_ += blanks;
}

int Screen::RowLength(int row) const {
  const auto& cells = cells_[row - 1];
  int end = row_ends_[row - 1];
  while (end > 0 && cells[end - 1] == U' ') --end;
  return end;
}

void Screen::AppendRowText(int row, std::string* out) const {
  char buf[kRowTextRoom];
  out->append(buf, static_cast<size_t>(WriteRowText(row, buf) - buf));
}

char* Screen::WriteRowText(int row, char* p) const {
  const int end = RowLength(row);
  if (end == 0) return p;
  const auto& cells = cells_[row - 1];
  int i = 0;
  for (; i + 8 <= end; i += 8) {
    if (!NarrowEightAscii(&cells[i], p)) break;
    p += 8;
  }
  // The last few cells as one more group of eight, when the row holds
  // eight from here: the cells from `end` on are blanks, and the bytes they
  // leave after the row's end lie within the room of the row text.
  if (i < end && i + 8 <= kScreenCols && NarrowEightAscii(&cells[i], p)) {
    return p + (end - i);
  }
  for (; i < end; ++i) {
    const char32_t c = cells[i];
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
    } else {
      p = EncodeChar(c, p);
    }
  }
  return p;
}

std::string Screen::RowText(int row) const {
  std::string out;
  AppendRowText(row, &out);
  return out;
}

std::vector<std::string> Screen::Rows() const {
  std::vector<std::string> rows;
  rows.reserve(kScreenRows);
  for (int r = 1; r <= kScreenRows; ++r) rows.push_back(RowText(r));
  return rows;
}

void Screen::AppendPageText(std::string* out) const {
  int last = kScreenRows;
  while (last > 0 && RowLength(last) == 0) --last;
  // Room for the longest rows, written in place, then cut to what they took.
  const size_t start = out->size();
  out->resize(start + static_cast<size_t>(last) * (kRowTextRoom + 1));
  char* const begin = out->data();
  char* p = begin + start;
  for (int r = 1; r <= last; ++r) {
    p = WriteRowText(r, p);
    *p++ = '\n';
  }
  out->resize(static_cast<size_t>(p - begin));
}

std::string Screen::PageText() const {
  std::string out;
  AppendPageText(&out);
  return out;
}

// Rows 1 to 24 move up one; row 25 is outside the scrolling area.
void Screen::Scroll() {
  if (listener_ != nullptr) listener_->RowScrolledOff(RowText(1));
  std::memmove(&cells_[0], &cells_[1], sizeof(cells_[0]) * (kScrollRows - 1));
  cells_[kScrollRows - 1] = kBlankCells[0];
  std::memmove(&row_ends_[0], &row_ends_[1], kScrollRows - 1);
  row_ends_[kScrollRows - 1] = 0;
}

std::u32string DecodeUtf8(std::string_view text) {
  const size_t n = text.size();
  std::u32string out(n, U'\0');  // never more characters than bytes
  char32_t* p = out.data();
  size_t i = 0;
  while (i < n) {
    const unsigned char b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      *p++ = b0;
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
      *p++ = cp;
      i += static_cast<size_t>(len);
    } else {
      // One '?' for the offending lead byte; the scan restarts right after
      // it, so a truncated sequence never swallows a following character.
      *p++ = U'?';
      ++i;
    }
  }
  out.resize(static_cast<size_t>(p - out.data()));
  return out;
}

bool IsAsciiText(std::string_view text) { return IsAscii(text); }

void AppendUtf8(char32_t c, std::string* out) {
  char buf[4];
  out->append(buf, static_cast<size_t>(EncodeChar(c, buf) - buf));
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out(4 * text.size(), '\0');
  char* p = out.data();
  for (char32_t c : text) p = EncodeChar(c, p);
  out.resize(static_cast<size_t>(p - out.data()));
  return out;
}

}  // namespace hfpath
