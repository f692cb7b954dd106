#include "cli/text.h"

#include <charconv>
#include <string>

#include "text/escape_filter.h"
#include "text/label.h"
#include "text/utf8.h"

namespace hfpath {

namespace {

// How a message shows the control character `c` (below U+0020, or U+007F).
void AppendVisibleControl(char32_t c, std::string* out) {
  static constexpr char kLetters[] = "0......abtnvfr";
  if (c < sizeof kLetters - 1 && kLetters[c] != '.') {
    *out += '\\';
    *out += kLetters[c];
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  *out += "\\x";
  *out += kHex[(c >> 4) & 0xF];
  *out += kHex[c & 0xF];
}

// Appends to *out the characters of `text` a message shows, at most
// kMessageTextChars; returns how many bytes of `text` are left out.
size_t AppendShown(std::string_view text, std::string* out) {
  EscapeFilter escapes;
  Utf8Decoder decoder;
  std::u32string decoded;
  size_t shown = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    // Stop only between characters, the last one shown whole.
    if (shown >= kMessageTextChars && !decoder.pending()) {
      return text.size() - at;
    }
    decoded.clear();
    decoder.Feed(static_cast<unsigned char>(text[at]), &decoded);
    if (at + 1 == text.size()) decoder.Finish(&decoded);
    for (char32_t c : decoded) {
      if (!escapes.Take(c)) continue;
      if (c < 0x20 || c == 0x7F) {
        AppendVisibleControl(c, out);
      } else if (c >= 0x80 && c <= 0x9F) {
        continue;  // a C1 control the filter took for itself: not shown
      } else {
        AppendUtf8(c, out);
      }
      ++shown;
    }
  }
  return 0;
}

std::string LeftOutText(size_t bytes) {
  return " (" + std::to_string(bytes) + " more bytes)";
}

}  // namespace

std::string Shown(std::string_view text) {
  std::string out;
  const size_t left_out = AppendShown(text, &out);
  if (left_out > 0) out += "..." + LeftOutText(left_out);
  return out;
}

std::string Quoted(std::string_view text) {
  std::string out = "'";
  const size_t left_out = AppendShown(text, &out);
  if (left_out > 0) {
    out += "...'" + LeftOutText(left_out);
  } else {
    out += "'";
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
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  if (columns < width) out->append(width - columns, ' ');
  out->append(text);
}

}  // namespace hfpath
