// Which characters a terminal shows in exactly one cell.  The screen model
// gives every character one cell; a letter that a terminal draws two cells
// wide (Chinese, Japanese, Korean, most emoji) or in none (a combining
// accent, a zero-width space) would shift the rest of the row there, so the
// screen shows "?" in its place.  Answers keep such letters as typed.
#ifndef CONSOLE_CELL_WIDTH_H_
#define CONSOLE_CELL_WIDTH_H_

namespace hfpath {

// True when a terminal shows `c` in exactly one cell.
bool TakesOneCell(char32_t c);

// `c` itself when it takes one cell, otherwise '?'.
inline char32_t OneCellChar(char32_t c) {
  return c < 0x300 || TakesOneCell(c) ? c : U'?';
}

}  // namespace hfpath

#endif  // CONSOLE_CELL_WIDTH_H_
