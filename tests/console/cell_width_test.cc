#include "console/cell_width.h"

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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TakesOneCell(c.c), c.one_cell) << std::hex << int(c.c);
    EXPECT_EQ(OneCellChar(c.c), c.one_cell ? c.c : U'?') << std::hex << int(c.c);
  }
}

TEST(CellWidth, WideLettersShowAsQuestionMarksOnTheScreen) {
  Screen screen;
  screen.WriteItem("Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC e\xCC\x81");
  EXPECT_EQ(screen.RowText(1), "Z\xC3\xBCrich ?? e?");
  EXPECT_EQ(screen.col(), 13) << "one cell each";
  screen.Put(U'\u6771');
  EXPECT_EQ(screen.Cell(1, 13), U'?');
}

}  // namespace
}  // namespace hfpath
