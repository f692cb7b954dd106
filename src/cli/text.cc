/*
 * Formats floats through std::to_chars in a stack buffer, so the locale has no effect, and appends
 * the result to the caller's string.
 */
#include "cli/text.h"

#include <charconv>
#include <string>

namespace hfpath {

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
    // UTF-8 continuation bytes (10xxxxxx) add no column: a two-byte "é" counts as one.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  // Text too wide is appended whole; the test also keeps the unsigned subtraction from wrapping.
  if (columns < width) out->append(width - columns, ' ');
  out->append(text);
}

}  // namespace hfpath
