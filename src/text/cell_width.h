// How many cells a terminal gives a character, which characters it shows in
// exactly one cell, and the form in which the screen shows text, all from
// utf8proc's Unicode tables: the console, the command line and the map
// measure text with them.  The
// screen model gives every character one cell; a letter that a terminal
// draws two cells wide (Chinese, Japanese, Korean, most emoji), in none (a
// combining accent, a zero-width space) or not as a letter at all
// (unassigned, format, private-use and surrogate code points) would shift
// the rest of the row there, so the screen shows "?" in its place.  Text is
// shown composed (NFC), so that a letter typed as a base and a combining
// accent takes one cell; answers keep letters as typed.
#ifndef TEXT_CELL_WIDTH_H_
#define TEXT_CELL_WIDTH_H_

#include <string>
#include <string_view>

namespace hfpath {

// True when a terminal shows `c` in exactly one cell.
bool TakesOneCell(char32_t c);

// `c` itself when it takes one cell, otherwise '?'.
inline char32_t OneCellChar(char32_t c) {
  return (c >= 0x20 && c < 0x7F) || TakesOneCell(c) ? c : U'?';
}

// The cells a terminal gives `c`: 2 for the wide East Asian letters and
// the emoji, 0 for a combining mark, a zero-width character or a control
// character, 1 for every other.
int DisplayWidth(char32_t c);

// The cells of the UTF-8 `text` (decoded as DecodeUtf8 does).
int TextWidth(std::string_view text);

// The longest start of the UTF-8 `text` that fits in `width` cells, whole
// characters only (a combining mark stays with the letter before it);
// *used is set to its cells.
std::string FitText(std::string_view text, int width, int* used);

// `text` in Normalization Form C (canonical composition).
std::u32string ComposedText(std::u32string_view text);
// The same for UTF-8; text that is not valid UTF-8 comes back as it is.
std::string ComposedUtf8(std::string_view text);

}  // namespace hfpath

#endif  // TEXT_CELL_WIDTH_H_
