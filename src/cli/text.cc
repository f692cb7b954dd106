/*
 * Makes outside text fit to print and formats floats without regard to the locale, through
 * std::to_chars into a buffer of kFloatTextRoom bytes. The Append functions add to the end of *out
 * and keep what it holds.
 */
#include "cli/text.h"

#include <charconv>
#include <string>

#include "console/escape_filter.h"
#include "console/line_input.h"
#include "console/screen.h"

namespace hfpath {

std::string CleanLabel(std::string_view text) {
  // Plain printable ASCII, the usual case, passes unchanged.
  bool plain = true;
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without the cast.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) {
      plain = false;
      break;
    }
  }
  if (plain) return std::string(text);

  std::string out;
  out.reserve(text.size());
  EscapeFilter escapes;
  for (char32_t c : DecodeUtf8(text)) {
    // The filter keeps state between characters, so it must see each one in order, before
    // AnswerChar can drop any.
    if (!escapes.Take(c)) continue;
    const char32_t kept = AnswerChar(c);
    if (kept != 0) AppendUtf8(kept, &out);
  }
  return out;
}

char* WriteShortestFloat(float x, char* out) {
  return std::to_chars(out, out + kFloatTextRoom, x).ptr;
}

void AppendShortestFloat(float x, std::string* out) {
  char text[kFloatTextRoom];
  out->append(text, WriteShortestFloat(x, text));
}

void AppendFixed(float x, int decimals, std::string* out) {
  char text[kFloatTextRoom];
  const std::to_chars_result r = std::to_chars(
      text, text + sizeof text, x, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {  // only a magnitude beyond the room: none here
    AppendShortestFloat(x, out);
    return;
  }
  out->append(text, r.ptr);
}

void AppendRightAligned(std::string_view text, size_t width, std::string* out) {
  size_t columns = 0;
  for (char c : text) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so "é", two bytes long, counts as one column.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  // Text wider than the column is appended whole, without blanks.
  if (columns < width) out->append(width - columns, ' ');
  out->append(text);
}

}  // namespace hfpath
