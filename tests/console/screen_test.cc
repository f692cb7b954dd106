#include "console/screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

class RecordingListener : public ScrollListener {
 public:
  void RowScrolledOff(const std::string& row) override { rows.push_back(row); }
  std::vector<std::string> rows;
};

// Writes "row N" on each of rows 1 to 25.
void LabelRows(Screen* screen) {
  for (int r = 1; r <= kScreenRows; ++r) {
    ASSERT_TRUE(screen->PlaceCursor(r, 1));
    screen->Write("row " + std::to_string(r));
  }
}

TEST(ScreenTest, StartsBlankWithCursorHome) {
  Screen screen;
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 1);
  EXPECT_EQ(screen.Rows(), std::vector<std::string>(25));
  EXPECT_EQ(screen.PageText(), "");
}

TEST(ScreenTest, ClearBlanksEverythingAndCounts) {
  Screen screen;
  LabelRows(&screen);
  EXPECT_EQ(screen.clear_count(), 0u);
  screen.Clear();
  EXPECT_EQ(screen.Rows(), std::vector<std::string>(25));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 1);
  EXPECT_EQ(screen.clear_count(), 1u);
}

TEST(ScreenTest, PlaceCursorAcceptsOnlyScreenPositions) {
  struct Case {
    int row, col;
    bool ok;
  } cases[] = {{1, 1, true},   {25, 80, true}, {0, 1, false},
               {26, 1, false}, {1, 0, false},  {1, 81, false}};
  for (const Case& c : cases) {
    Screen screen;
    ASSERT_TRUE(screen.PlaceCursor(3, 4));
    EXPECT_EQ(screen.PlaceCursor(c.row, c.col), c.ok)
        << c.row << "," << c.col;
    EXPECT_EQ(screen.row(), c.ok ? c.row : 3) << c.row << "," << c.col;
    EXPECT_EQ(screen.col(), c.ok ? c.col : 4) << c.row << "," << c.col;
  }
}

TEST(ScreenTest, WritingColumn80MovesToNextRowAtOnce) {
  Screen screen;
  ASSERT_TRUE(screen.PlaceCursor(5, 79));
  screen.Write("ab");
  EXPECT_EQ(screen.Cell(5, 79), U'a');
  EXPECT_EQ(screen.Cell(5, 80), U'b');
  EXPECT_EQ(screen.row(), 6);
  EXPECT_EQ(screen.col(), 1);
}

TEST(ScreenTest, EightyCharactersThenEndLineLeaveAnEmptyRow) {
  Screen screen;
  screen.WriteItem(std::string(80, 'x'));
  screen.EndLine();
  screen.Write("next");
  EXPECT_EQ(screen.RowText(1), std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(2), "");
  EXPECT_EQ(screen.RowText(3), "next");
}

TEST(ScreenTest, FitTest) {
  struct Case {
    int col;
    int length;
    int start_row, start_col;  // where the item's first character lands
  } cases[] = {
      {1, 80, 1, 1},    // exactly the line
      {78, 3, 1, 78},   // exactly the room left
      {79, 3, 2, 1},    // one too long: a new line first
      {1, 100, 1, 1},   // too long for any line, already at column 1
      {5, 100, 2, 1},   // too long: fresh line, then broken at column 80
      {80, 1, 1, 80},   // one character in the last column
  };
  for (const Case& c : cases) {
    Screen screen;
    ASSERT_TRUE(screen.PlaceCursor(1, c.col));
    std::string text(static_cast<size_t>(c.length), 'a');
    text[0] = 'S';
    screen.WriteItem(text);
    EXPECT_EQ(screen.Cell(c.start_row, c.start_col), U'S')
        << "col " << c.col << " length " << c.length;
  }
}

TEST(ScreenTest, LongItemBreaksAtColumn80) {
  Screen screen;
  ASSERT_TRUE(screen.PlaceCursor(1, 5));
  screen.WriteItem(std::string(100, 'z'));
  EXPECT_EQ(screen.RowText(1), "");
  EXPECT_EQ(screen.RowText(2), std::string(80, 'z'));
  EXPECT_EQ(screen.RowText(3), std::string(20, 'z'));
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.col(), 21);
}

TEST(ScreenTest, EndLineBelowRow24MovesDown) {
  Screen screen;
  ASSERT_TRUE(screen.PlaceCursor(23, 40));
  screen.EndLine();
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 1);
}

TEST(ScreenTest, EndLineOnRows24And25ScrollsRows1To24) {
  for (int start_row : {24, 25}) {
    Screen screen;
    RecordingListener listener;
    screen.set_scroll_listener(&listener);
    LabelRows(&screen);
    ASSERT_TRUE(screen.PlaceCursor(start_row, 30));
    screen.EndLine();
    EXPECT_EQ(screen.row(), 24) << start_row;
    EXPECT_EQ(screen.col(), 1) << start_row;
    EXPECT_EQ(screen.RowText(1), "row 2") << start_row;
    EXPECT_EQ(screen.RowText(23), "row 24") << start_row;
    EXPECT_EQ(screen.RowText(24), "") << start_row;
    EXPECT_EQ(screen.RowText(25), "row 25") << start_row;
    EXPECT_EQ(listener.rows, std::vector<std::string>{"row 1"}) << start_row;
  }
}

TEST(ScreenTest, BreakInLastColumnOfRow25Scrolls) {
  Screen screen;
  RecordingListener listener;
  screen.set_scroll_listener(&listener);
  LabelRows(&screen);
  ASSERT_TRUE(screen.PlaceCursor(25, 80));
  screen.Put(U'!');
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 1);
  EXPECT_EQ(screen.Cell(25, 80), U'!');
  EXPECT_EQ(screen.RowText(24), "");
  EXPECT_EQ(listener.rows, std::vector<std::string>{"row 1"});
}

TEST(ScreenTest, ScrolledRowIsReportedWithoutTrailingBlanks) {
  Screen screen;
  RecordingListener listener;
  screen.set_scroll_listener(&listener);
  screen.Write("  top  \xc3\xa9  ");
  ASSERT_TRUE(screen.PlaceCursor(24, 1));
  screen.EndLine();
  EXPECT_EQ(listener.rows, std::vector<std::string>{"  top  \xc3\xa9"});
}

TEST(ScreenTest, NextZone) {
  struct Case {
    int col;          // cursor before the move
    int row_after;    // cursor after the move (starting on row 8)
    int col_after;
  } cases[] = {
      {1, 8, 15},    // c = 0: 14 blanks
      {2, 8, 15},
      {12, 8, 15},   // after "Longitude :"
      {15, 8, 29},   // at a zone start: a whole zone of blanks
      {18, 8, 29},   // after "Your Location is "
      {43, 8, 57},   // c = 42: 14 blanks
      {56, 8, 57},   // one blank
      {57, 9, 1},    // the next zone would be 71: a new line
      {60, 9, 1},    // after a 15-character text from column 45
      {71, 9, 1},
      {80, 9, 1},
  };
  for (const Case& c : cases) {
    Screen screen;
    ASSERT_TRUE(screen.PlaceCursor(8, c.col));
    screen.NextZone();
    EXPECT_EQ(screen.row(), c.row_after) << "from column " << c.col;
    EXPECT_EQ(screen.col(), c.col_after) << "from column " << c.col;
  }
}

TEST(ScreenTest, NextZoneWritesBlanksOverOldText) {
  Screen screen;
  screen.Write(std::string(30, 'x'));
  ASSERT_TRUE(screen.PlaceCursor(1, 3));
  screen.NextZone();
  EXPECT_EQ(screen.RowText(1), "xx" + std::string(12, ' ') +
                                   std::string(16, 'x'));
}

TEST(ScreenTest, NextZoneThatBecomesANewLineWritesNoBlanks) {
  Screen screen;
  screen.Write(std::string(70, 'x'));
  ASSERT_TRUE(screen.PlaceCursor(1, 60));
  screen.NextZone();
  EXPECT_EQ(screen.RowText(1), std::string(70, 'x'));
  EXPECT_EQ(screen.row(), 2);
}

TEST(ScreenTest, PageTextDropsTrailingEmptyRows) {
  Screen screen;
  ASSERT_TRUE(screen.PlaceCursor(2, 3));
  screen.Write("ab  ");
  ASSERT_TRUE(screen.PlaceCursor(4, 1));
  screen.Write("c");
  EXPECT_EQ(screen.PageText(), "\n  ab\n\nc\n");
  ASSERT_TRUE(screen.PlaceCursor(25, 1));
  screen.Write("z");
  EXPECT_EQ(screen.PageText(), "\n  ab\n\nc\n" + std::string(20, '\n') + "z\n");
}

// From column 72 the room left is 9 characters: the fit test counts
// characters, so a 9-character text of 10 or more bytes still fits.
TEST(ScreenTest, Utf8TextItemFitTestCountsCharacters) {
  struct Case {
    const char* text;
    int start_row;
    char32_t first, last;  // the text's first and last character
  } cases[] = {
      {"K\xc3\xb8" "benhavn", 1, U'K', U'n'},  // 9 characters, 10 bytes
      {"abcdefgh\xc3\xa9", 1, U'a', U'\u00e9'},
      {"abcdefgh\xff", 1, U'a', U'?'},
      {"\xc3\xa9", 1, U'\u00e9', U'\u00e9'},
      {"ab\xc3\xa9" "cd", 1, U'a', U'd'},
      {"abcdefghi", 1, U'a', U'i'},
      {"abcdefghij", 2, U'a', U'j'},  // 10 ASCII characters: new line first
      {"abcdefgh\xc3\xa9\xc3\xa9", 2, U'a', U'\u00e9'},
  };
  for (const Case& c : cases) {
    Screen screen;
    ASSERT_TRUE(screen.PlaceCursor(1, 72));
    screen.WriteItem(c.text);
    const int start_col = c.start_row == 1 ? 72 : 1;
    const size_t length = DecodeUtf8(c.text).size();
    EXPECT_EQ(screen.Cell(c.start_row, start_col), c.first) << c.text;
    EXPECT_EQ(screen.Cell(c.start_row,
                          start_col + static_cast<int>(length) - 1),
              c.last)
        << c.text;
  }
}

TEST(ScreenTest, Utf8TextBreaksAtColumn80AndReadsBackAsWritten) {
  Screen screen;
  ASSERT_TRUE(screen.PlaceCursor(1, 70));
  screen.Write("0123456789ABCDEFGHIJ");  // no fit test
  EXPECT_EQ(screen.RowText(1), std::string(69, ' ') + "0123456789A");
  EXPECT_EQ(screen.RowText(2), "BCDEFGHIJ");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.col(), 10);

  // ASCII runs longer than eight around letters beyond it, of two, three
  // and four bytes (the last a mathematical capital A, one cell wide).
  const std::string mixed =
      "abcdefghijkl\xc3\xa9mnopqrstuvwxyz\xe2\x82\xac" "0123456789"
      "\xf0\x9d\x90\x80";
  screen.Clear();
  screen.Write(mixed);
  EXPECT_EQ(screen.RowText(1), mixed);
  EXPECT_EQ(screen.PageText(), mixed + "\n");
}

TEST(ScreenTest, RowTextOfEveryLengthEndsAtItsLastCharacter) {
  // Rows of short, middling and full lengths, with and without a character
  // of more than one byte at the end, and with blanks after the text that
  // the row text drops.
  const struct {
    int length;
    bool wide_last;
  } rows[] = {{1, false},  {7, false},  {8, false},  {9, false},
              {15, false}, {71, false}, {72, false}, {73, false},
              {79, false}, {80, false}, {9, true},   {72, true},
              {75, true},  {80, true}};
  for (const auto& row : rows) {
    Screen screen;
    std::string text;
    for (int c = 0; c < row.length; ++c) {
      text += static_cast<char>('a' + c % 26);
    }
    if (row.wide_last) text.replace(text.size() - 1, 1, "\xC3\xA9");
    screen.Write(text);
    if (row.length < kScreenCols) screen.Write("  ");
    EXPECT_EQ(screen.RowText(1), text) << row.length;
    EXPECT_EQ(screen.PageText(), text + "\n") << row.length;
  }
}

TEST(Utf8Test, DecodeTurnsInvalidBytesIntoQuestionMarks) {
  struct Case {
    const char* input;
    std::u32string decoded;
  } cases[] = {
      {"abc", U"abc"},
      {"K\xc3\xb8" "benhavn", U"K\u00f8benhavn"},
      {"\xe2\x82\xac", U"\u20ac"},
      {"\xf0\x9f\x93\xbb", U"\U0001F4FB"},
      {"a\xffz", U"a?z"},
      {"\xc3", U"?"},              // truncated at the end
      {"\xc3z", U"?z"},            // truncated before an ASCII letter
      {"\xc0\xaf", U"??"},         // overlong form
      {"\xed\xa0\x80", U"???"},    // a surrogate
      {"\x80", U"?"},              // a lone continuation byte
      {"abcdefghij\xc3\xa9klmnopqrstu\xe2\x82", U"abcdefghij\u00e9klmnopqrstu??"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.input), c.decoded) << c.input;
  }
}

TEST(Utf8Test, EncodeRoundTrips) {
  const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x93\xbb";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
}

}  // namespace
}  // namespace hfpath
