#include "text/cell_width.h"

#include <gtest/gtest.h>

#include "console/screen.h"

namespace hfpath {
namespace {

TEST(CellWidth, OnlyOneCellCharactersReachTheScreen) {
  const struct {
    char32_t c;
    bool one_cell;
  } cases[] = {
      {U'A', true},      {U'~', true},      {U'\u00FC', true},  // ü
      {U'\u00E3', true},  // ã
      {U'\u03A9', true},  // Ω
      {U'\u0416', true},  // Ж
      {U'\u05D0', true},  // א
      {U'\u2500', true},  // box drawing
      {U'\u0301', false},  // combining acute accent
      {U'\u200B', false},  // zero-width space
      {U'\uFE0F', false},  // variation selector
      {U'\u1100', false},  // Hangul choseong, wide
      {U'\u6771', false},  // 東
      {U'\uD55C', false},  // 한
      {U'\uFF21', false},  // full-width A
      {U'\U0001F600', false},  // emoji
      {U'\U00020000', false},  // CJK extension B
      // Where tables of our own went wrong: unassigned, wide, noncharacters,
      // format characters, private use.
      {U'\u0378', false},
      {U'\U0001F7F1', false},
      {U'\U0001F7F0', false},
      {U'\uFDD0', false},
      {U'\uFFFE', false},
      {U'\uFFFF', false},
      {U'\U0010FFFF', false},
      {U'\U00013430', false},
      {U'\U0001BCA0', false},
      {U'\uE000', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TakesOneCell(c.c), c.one_cell) << std::hex << int(c.c);
    EXPECT_EQ(OneCellChar(c.c), c.one_cell ? c.c : U'?') << std::hex << int(c.c);
  }
}

TEST(CellWidth, WideLettersShowAsQuestionMarksOnTheScreen) {
  Screen screen;
  // e and a combining acute compose into one letter; q and a combining
  // tilde do not, and the tilde takes no cell.
  screen.WriteItem("Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC e\xCC\x81 q\xCC\x83");
  EXPECT_EQ(screen.RowText(1), "Z\xC3\xBCrich ?? \xC3\xA9 q?");
  EXPECT_EQ(screen.col(), 15) << "one cell each";
  screen.Put(U'\u6771');
  EXPECT_EQ(screen.Cell(1, 15), U'?');
}

TEST(CellWidth, CellsATerminalGives) {
  const struct {
    char32_t c;
    int cells;
  } cases[] = {
      {U'a', 1},       {U'\u00FC', 1},  {U'\u0301', 0},  // combining acute
      {U'\u200B', 0},  // zero-width space
      {U'\u6771', 2},  {U'\U0001F680', 2},               // CJK, rocket emoji
      {U'\U0001F600', 2}, {U'\x07', 0},  {U'\u0416', 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayWidth(c.c), c.cells) << std::hex << int(c.c);
  }
  EXPECT_EQ(TextWidth("Z\xC3\xBCrich"), 6);
  EXPECT_EQ(TextWidth("e\xCC\x81t\xC3\xA9"), 3);
  EXPECT_EQ(TextWidth("\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80"), 4);

  // FitText keeps whole characters, a combining accent with its letter.
  int used = 0;
  EXPECT_EQ(FitText("\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80x", 3, &used),
            "\xF0\x9F\x9A\x80");
  EXPECT_EQ(used, 2);
  EXPECT_EQ(FitText("ae\xCC\x81" "b", 2, &used), "ae\xCC\x81");
  EXPECT_EQ(used, 2);
  EXPECT_EQ(FitText("abc", 0, &used), "");
  EXPECT_EQ(used, 0);
}

TEST(CellWidth, NamesShowComposed) {
  // "Sa" U+0303 "o Paulo", typed decomposed, shows as S\u00E3o Paulo and
  // counts nine letters in the fit test.
  const std::string decomposed = "Sa\xCC\x83o Paulo";
  Screen screen;
  screen.PlaceCursor(1, 72);
  screen.WriteItem(decomposed);
  std::string row(71, ' ');
  row += "S\xC3\xA3o Paulo";
  EXPECT_EQ(screen.RowText(1), row);
  EXPECT_EQ(ComposedUtf8(decomposed), "S\xC3\xA3o Paulo");
  EXPECT_EQ(ComposedText(U"Sa\u0303o"), U"S\u00E3o");
}

}  // namespace
}  // namespace hfpath
