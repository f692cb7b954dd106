// Which characters a terminal shows in exactly one cell, and the form in
// which the screen shows text, both from utf8proc's Unicode tables.  The
// screen model gives every character one cell; a letter that a terminal
// draws two cells wide (Chinese, Japanese, Korean, most emoji), in none (a
// combining accent, a zero-width space) or not as a letter at all
// (unassigned, format, private-use and surrogate code points) would shift
// the rest of the row there, so the screen shows "?" in its place.  Text is
// shown composed (NFC), so that a letter typed as a base and a combining
// accent takes one cell; answers keep letters as typed.
#ifndef CONSOLE_CELL_WIDTH_H_
#define CONSOLE_CELL_WIDTH_H_

#include <string>
#include <string_view>

namespace hfpath {

// True when a terminal shows `c` in exactly one cell.
bool TakesOneCell(char32_t c);

// `c` itself when it takes one cell, otherwise '?'.
inline char32_t OneCellChar(char32_t c) {
  return (c >= 0x20 && c < 0x7F) || TakesOneCell(c) ? c : U'?';
}

// `text` in Normalization Form C (canonical composition).
std::u32string ComposedText(std::u32string_view text);
// The same for UTF-8; text that is not valid UTF-8 comes back as it is.
std::string ComposedUtf8(std::string_view text);

}  // namespace hfpath

#endif  // CONSOLE_CELL_WIDTH_H_
