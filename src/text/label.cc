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

}  // namespace hfpath
