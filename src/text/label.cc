#include "text/label.h"

#include "text/escape_filter.h"
#include "text/utf8.h"

namespace hfpath {

char32_t AnswerChar(char32_t c) {
  if (c == U'\t') return U' ';
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return 0;
  return c;
}

std::string CleanLabel(std::string_view text) {
  // Plain printable ASCII, the usual case, passes unchanged.
  bool plain = true;
  for (char c : text) {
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
    if (!escapes.Take(c)) continue;
    const char32_t kept = AnswerChar(c);
    if (kept != 0) AppendUtf8(kept, &out);
  }
  return out;
}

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

}  // namespace hfpath
