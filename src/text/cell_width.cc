/*
 * Character measures come from utf8proc's category and width tables, and the string functions
 * build on them. TextWidth and FitText walk the text with NextChar and add up DisplayWidth, so
 * measuring and cutting agree. The two composing functions return ASCII at once and pass the rest
 * through utf8proc_NFC, whose buffer comes from malloc and is freed here.
 */
#include "text/cell_width.h"

#include <utf8proc.h>

#include <cstdlib>

#include "text/utf8.h"

namespace hfpath {

bool TakesOneCell(char32_t c) {
  // Tested before the cast, since a value above 0x7FFFFFFF would turn negative in utf8proc's
  // signed type.
  if (c > 0x10FFFF) return false;
  const auto code = static_cast<utf8proc_int32_t>(c);
  switch (utf8proc_category(code)) {
    // Width 1 alone does not say that a terminal draws these.
    case UTF8PROC_CATEGORY_CN:  // unassigned, noncharacters
    case UTF8PROC_CATEGORY_CF:  // format
    case UTF8PROC_CATEGORY_CO:  // private use
    case UTF8PROC_CATEGORY_CS:  // surrogates
    case UTF8PROC_CATEGORY_CC:  // controls
      return false;
    default:
      return utf8proc_charwidth(code) == 1;
  }
}

int DisplayWidth(char32_t c) {
  if (c > 0x10FFFF) return 1;  // shown as one replacement character
  const auto code = static_cast<utf8proc_int32_t>(c);
  if (utf8proc_category(code) == UTF8PROC_CATEGORY_CC) return 0;
  return utf8proc_charwidth(code);
}

int TextWidth(std::string_view text) {
  int cells = 0;
  for (size_t i = 0; i < text.size();) {
    cells += DisplayWidth(NextChar(text, &i));
  }
  return cells;
}

std::string FitText(std::string_view text, int width, int* used) {
  int cells = 0;
  size_t end = 0;
  for (size_t i = 0; i < text.size();) {
    const int w = DisplayWidth(NextChar(text, &i));
    // At width 3, two letters of two cells each stop here at 2 + 2 > 3, leaving *used at 2 and one
    // cell free. A zero-width mark still passes when cells equals width, so it stays with its
    // letter.
    if (cells + w > width) break;
    cells += w;
    end = i;
  }
  *used = cells;
  return std::string(text.substr(0, end));
}

std::u32string ComposedText(std::u32string_view text) {
  bool ascii = true;
  for (char32_t c : text) ascii = ascii && c < 0x80;
  if (ascii) return std::u32string(text);
  std::string utf8;
  utf8proc_uint8_t bytes[4];
  for (char32_t c : text) {
    const utf8proc_ssize_t n =
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
    utf8.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
  }
  utf8proc_uint8_t* composed = utf8proc_NFC(
      reinterpret_cast<const utf8proc_uint8_t*>(utf8.c_str()));
  // Null means failure, as for a lone surrogate, whose encoded bytes utf8proc rejects; the text
  // then comes back uncomposed.
  if (composed == nullptr) return std::u32string(text);
  std::u32string out;
  const utf8proc_uint8_t* p = composed;
  utf8proc_int32_t c = 0;
  // The zero test must come first: utf8proc_iterate would decode the terminator as a character and
  // p would run past the buffer.
  for (utf8proc_ssize_t n; *p != 0 && (n = utf8proc_iterate(p, -1, &c)) > 0;
       p += n) {
    out.push_back(static_cast<char32_t>(c));
  }
  std::free(composed);
  return out;
}

std::string ComposedUtf8(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(text);
  const std::string copy(text);  // utf8proc_NFC wants it NUL-terminated
  utf8proc_uint8_t* composed =
      utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(copy.c_str()));
  if (composed == nullptr) return copy;
  std::string out(reinterpret_cast<const char*>(composed));
  std::free(composed);
  return out;
}

}  // namespace hfpath
