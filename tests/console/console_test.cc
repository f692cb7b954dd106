/*
 * Drives a console against a scripted backend and checks what lands on the 25 by 80 screen, where
 * the cursor ends and what the backend saw. Answers come from the script; the backend keeps a
 * snapshot of the screen at each read and clear, and can interrupt at a chosen read, pause step or
 * poll. Row text comes without trailing blanks, so often only the cursor column shows that a final
 * blank was written. The last tests use the backend and the fatal report functions without a
 * console.
 */
#include "console/console.h"

#include <cctype>
#include <cmath>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/scripted_backend.h"

namespace hfpath {
namespace {

// A console over a script of answer lines.
class ConsoleTest : public ::testing::Test {
 protected:
  // Assigns into the existing object, so the console goes on using the same backend. Call it
  // before setting an interrupt, since the assignment replaces the backend's state.
  void Script(std::vector<std::string> lines) {
    backend_ = ScriptedBackend(std::move(lines));
  }
  std::string Row(int r) const { return console_.screen().RowText(r); }
  int row() const { return console_.screen().row(); }
  int col() const { return console_.screen().col(); }

  // Must stay declared before console_: members are initialised in this order, and the console's
  // constructor is given the backend.
  ScriptedBackend backend_;
  Console console_{backend_};
};

TEST_F(ConsoleTest, StartsTheBackend) { EXPECT_TRUE(backend_.started()); }

TEST_F(ConsoleTest, PrintNumberFitTest) {
  // The three characters fill columns 78 to 80. Writing column 80 moves the cursor to the next row
  // at once, hence row 4, column 1.
  console_.MoveCursor(3, 78);
  console_.PrintNumber(7);  // " 7 " needs 3, 3 left
  EXPECT_EQ(Row(3), std::string(77, ' ') + " 7");
  EXPECT_EQ(row(), 4);
  EXPECT_EQ(col(), 1);

  // The item moves whole to row 11 and leaves nothing on row 10. Its four characters end in column
  // 4, so the cursor is in column 5.
  console_.MoveCursor(10, 79);
  console_.PrintNumber(12);  // " 12 " needs 4, 2 left
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(Row(11), " 12");
  EXPECT_EQ(row(), 11);
  EXPECT_EQ(col(), 5);
}

TEST_F(ConsoleTest, PrintItemsKeepsTheFitTestOfEachItem) {
  console_.MoveCursor(2, 70);
  // The items take 2 + 2 + 3 columns, so the cursor goes from 70 to 77; the blank after the 5
  // counts there but is not in the row text.
  console_.PrintItems({"ab", "cd", " 5 "});  // 11 columns left
  EXPECT_EQ(Row(2), std::string(69, ' ') + "abcd 5");
  EXPECT_EQ(col(), 77);

  console_.MoveCursor(4, 75);
  console_.PrintItems({"abc", "defg", "h"});  // "defg" needs 4, 3 left
  EXPECT_EQ(Row(4), std::string(74, ' ') + "abc");
  EXPECT_EQ(Row(5), "defgh");
  EXPECT_EQ(row(), 5);
  EXPECT_EQ(col(), 6);

  // Each item is decoded on its own: halves of a letter stay invalid.
  console_.MoveCursor(7, 1);
  // Decoded together, the two bytes would make one ü and the row would read as two characters.
  console_.PrintItems({"\xC3", "\xBC", "x"});
  EXPECT_EQ(Row(7), "??x");
}

TEST_F(ConsoleTest, TextThenZoneMoves) {
  // Fifteen characters from column 45 leave the cursor at 60. The next zone would start at 71,
  // which is not used, so the move becomes a new line.
  console_.MoveCursor(8, 45);
  console_.PrintText("fifteen chars..");
  console_.NextZone();
  console_.PrintText("X");
  EXPECT_EQ(Row(9), "X");

  console_.ClearScreen();
  // Seventeen characters leave the cursor at column 18, and the next zone starts at 29: one blank
  // of the text's own plus eleven of the move give the twelve expected below.
  console_.PrintText("Your Location is ");
  console_.NextZone();
  console_.PrintText("A");
  console_.EndLine();
  console_.PrintText("Longitude :");
  console_.NextZone();
  console_.PrintNumber(75);
  EXPECT_EQ(Row(1), "Your Location is" + std::string(12, ' ') + "A");
  EXPECT_EQ(Row(2), "Longitude :   " " 75");

  // Column 43 is itself a zone start, so the move goes a whole zone further, to 57.
  console_.MoveCursor(12, 43);
  console_.NextZone();
  EXPECT_EQ(col(), 57);
}

TEST_F(ConsoleTest, PrintFormattedHasNoFitTest) {
  console_.MoveCursor(2, 78);
  // The number is formatted as " 12.3", five characters with three columns left. It is split at
  // column 80 instead of moving whole to the next row.
  console_.PrintFormatted("###.#", 12.34f);
  EXPECT_EQ(Row(2), std::string(77, ' ') + " 12");
  EXPECT_EQ(Row(3), ".3");
  EXPECT_EQ(col(), 3);
}

TEST_F(ConsoleTest, ClearScreenShowsTheOldScreenToTheBackend) {
  console_.PrintText("before");
  console_.ClearScreen();
  // The snapshot still holds the old text while the console's own screen is already blank, so the
  // backend was told before the blanking.
  ASSERT_EQ(backend_.clears().size(), 1u);
  EXPECT_EQ(backend_.clears()[0].Row(1), "before");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(row(), 1);
  EXPECT_EQ(col(), 1);
}

TEST_F(ConsoleTest, PrintMarkLinePlacesTheMarkAndEndsTheLine) {
  console_.PrintMarkLine(5, 3, '+');
  EXPECT_EQ(Row(5), "  +");
  EXPECT_EQ(row(), 6);
  EXPECT_EQ(col(), 1);
  // On row 24 the line end scrolls: the mark moves up to row 23.
  console_.PrintMarkLine(24, 2, '_');
  EXPECT_EQ(Row(23), " _");
  // The first mark was on row 5 and moved up with the same scroll.
  EXPECT_EQ(Row(4), "  +");
  EXPECT_EQ(row(), 24);
  EXPECT_EQ(col(), 1);
  // A row off the screen is the cursor's fatal error, with nothing written.
  try {
    console_.PrintMarkLine(26, 2, '-');
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall);
  }
  EXPECT_EQ(Row(23), " _");
  EXPECT_EQ(row(), 24);
}

TEST_F(ConsoleTest, MoveCursorUsesTheNearestWholePosition) {
  struct Case {
    float row, col;
    bool ok;
    int row_after, col_after;
  } cases[] = {
      {1, 1, true, 1, 1},         {25, 80, true, 25, 80},
      {0.6f, 1.4f, true, 1, 1},   {25.4f, 79.6f, true, 25, 80},
      {12, 40, true, 12, 40},     {12.5f, 39.5f, true, 13, 40},
      {0.4f, 1, false, 0, 0},     {25.6f, 1, false, 0, 0},
      {1, 80.6f, false, 0, 0},    {1, 0, false, 0, 0},
      {-3, 5, false, 0, 0},       {1E30f, 5, false, 0, 0},
      {NAN, 5, false, 0, 0},      {5, NAN, false, 0, 0},
  };
  for (const Case& c : cases) {
    ScriptedBackend backend;
    Console console(backend);
    // Both outcomes are checked: a refused position that returns fails on the first expectation,
    // and a good one that throws fails in the handler.
    try {
      console.MoveCursor(c.row, c.col);
      EXPECT_TRUE(c.ok) << c.row << "," << c.col;
      EXPECT_EQ(console.screen().row(), c.row_after) << c.row << "," << c.col;
      EXPECT_EQ(console.screen().col(), c.col_after) << c.row << "," << c.col;
    } catch (const FatalError& error) {
      EXPECT_FALSE(c.ok) << c.row << "," << c.col;
      EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall);
    }
  }
}

TEST_F(ConsoleTest, AskNumbersAcceptsTwoNumbers) {
  Script({"75,40"});
  EXPECT_EQ(console_.AskNumbers("Longitude, Latitude", true, 2),
            (std::vector<float>{75.0f, 40.0f}));
  ASSERT_EQ(backend_.reads().size(), 1u);
  EXPECT_EQ(backend_.reads()[0].Row(1), "Longitude, Latitude?");
  // The prompt has 19 characters and its mark "? " two more, so typing starts in column 22.
  EXPECT_EQ(backend_.reads()[0].col, 22);
  EXPECT_EQ(Row(1), "Longitude, Latitude? 75,40");
  EXPECT_EQ(row(), 2);
  EXPECT_EQ(col(), 1);
}

TEST_F(ConsoleTest, RefusedAnswerRedoesFromStart) {
  // Too few numbers, too many, and a field that is no number are each refused as a whole, and the
  // prompt is written again. "7," is accepted because an empty field counts as 0. Three refusals
  // take two rows each, so the fourth read is on row 7.
  Script({"7", "7,15,3", "7 15x", "7,"});
  EXPECT_EQ(console_.AskNumbers("Pair", true, 2),
            (std::vector<float>{7.0f, 0.0f}));
  const std::vector<std::string> expected_rows = {
      "Pair? 7",      "?Redo from start", "Pair? 7,15,3", "?Redo from start",
      "Pair? 7 15x",  "?Redo from start", "Pair? 7,",
  };
  for (size_t i = 0; i < expected_rows.size(); ++i) {
    EXPECT_EQ(Row(static_cast<int>(i) + 1), expected_rows[i]) << i;
  }
  ASSERT_EQ(backend_.reads().size(), 4u);
  EXPECT_EQ(backend_.reads()[3].row, 7);
  EXPECT_EQ(backend_.reads()[3].col, 7);
}

TEST_F(ConsoleTest, OverflowThenRedo) {
  // 1E39 is beyond the largest float, about 3.4E38. The overflow message comes on a row of its own
  // before the usual request to redo.
  Script({"1E39", "5"});
  EXPECT_EQ(console_.AskNumber("Month", true), 5.0f);
  EXPECT_EQ(Row(1), "Month? 1E39");
  EXPECT_EQ(Row(2), "Overflow");
  EXPECT_EQ(Row(3), "?Redo from start");
  EXPECT_EQ(Row(4), "Month? 5");
}

TEST_F(ConsoleTest, NumberAnswerFormsThroughTheConsole) {
  // Blanks inside a number are skipped, so "1 2" is 12, and an empty line is 0 instead of a
  // refusal.
  struct Case {
    const char* line;
    float value;
  } cases[] = {{"1 2", 12.0f}, {"1e2", 100.0f}, {"", 0.0f}, {"-0.5", -0.5f}};
  for (const Case& c : cases) {
    ScriptedBackend backend({c.line});
    Console console(backend);
    EXPECT_EQ(console.AskNumber("N", true), c.value) << c.line;
  }
  Script({"12abc", "12"});
  EXPECT_EQ(console_.AskNumber("N", true), 12.0f);
  EXPECT_EQ(Row(2), "?Redo from start");
}

TEST_F(ConsoleTest, AskTextRulesAndPromptMark) {
  // Outer blanks are dropped from the result but stay in the echo. A comma outside quotes makes
  // the answer be refused; inside quotes it is kept, and the quotes are removed. The flag decides
  // whether "? " follows the prompt, even an empty one.
  Script({"  Amsterdam  ", "Paris, France", "\"Paris, France\"", "y"});
  EXPECT_EQ(console_.AskText("Name", true), "Amsterdam");
  EXPECT_EQ(console_.AskText("City", false), "Paris, France");
  EXPECT_EQ(console_.AskText("", true), "y");
  EXPECT_EQ(Row(1), "Name?   Amsterdam");
  EXPECT_EQ(Row(2), "CityParis, France");
  EXPECT_EQ(Row(3), "?Redo from start");
  EXPECT_EQ(Row(4), "City\"Paris, France\"");
  EXPECT_EQ(Row(5), "? y");
}

TEST_F(ConsoleTest, PromptIsOneItemForTheFitTest) {
  Script({"x"});
  // "Longer" alone would fit exactly in the six columns, so the move to row 5 shows that the mark
  // is counted with it.
  console_.MoveCursor(4, 75);
  console_.AskText("Longer", true);  // "Longer? " needs 8, 6 left
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "Longer? x");
}

TEST_F(ConsoleTest, EchoedAnswerWrapsAndScrolls) {
  // Eight of the twenty letters fit in columns 73 to 80, and the other twelve go on the next row.
  Script({std::string(20, 'a')});
  console_.MoveCursor(24, 70);
  console_.AskText("Q", true);
  // "Q? " in columns 70 to 72, the answer to column 80, where the break
  // scrolls; the rest of the answer on row 24, and EndLine scrolls again.
  EXPECT_EQ(Row(22), std::string(69, ' ') + "Q? " + std::string(8, 'a'));
  EXPECT_EQ(Row(23), std::string(12, 'a'));
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(row(), 24);
  EXPECT_EQ(col(), 1);
}

TEST_F(ConsoleTest, EndOfInputIsThrown) {
  Script({"abc"});
  EXPECT_THROW(console_.AskNumber("N", true), EndOfInput);
  EXPECT_EQ(Row(1), "N? abc");
  EXPECT_EQ(Row(2), "?Redo from start");
  EXPECT_EQ(Row(3), "N?");
  // The read that found no more input is recorded too.
  EXPECT_EQ(backend_.reads().size(), 2u);
}

TEST_F(ConsoleTest, InterruptAtAReadIsThrownWithItsSignal) {
  Script({"1", "2"});
  backend_.InterruptAtRead(2, SIGTERM);
  EXPECT_EQ(console_.AskNumber("A", true), 1.0f);
  try {
    console_.AskNumber("B", true);
    ADD_FAILURE() << "no interrupt";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, SIGTERM);
  }
  // The interrupted read does not use up its answer: "2" is still in the script.
  EXPECT_EQ(backend_.lines_left(), 1u);
}

TEST_F(ConsoleTest, PauseAndPoll) {
  backend_.InterruptAtPauseStep(3);
  console_.PauseStep();
  console_.PauseStep();
  try {
    console_.PauseStep();
    ADD_FAILURE() << "no interrupt";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, SIGINT);
  }
  // The interrupted step counts as well, so the total is 3 and not 2.
  EXPECT_EQ(backend_.pause_steps(), 3);

  backend_.InterruptAtPoll(2, SIGHUP);
  console_.CheckInterrupt();
  try {
    console_.CheckInterrupt();
    ADD_FAILURE() << "no interrupt";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, SIGHUP);
  }
}

TEST_F(ConsoleTest, FatalReportLayout) {
  // The report ends the current line, writes its message on row 6 and ends two more lines, which
  // leaves row 7 empty and the cursor on row 8.
  console_.MoveCursor(5, 10);
  console_.PrintText("partial");
  console_.ReportFatal(FatalReport::kDivisionByZero);
  EXPECT_EQ(Row(5), std::string(9, ' ') + "partial");
  EXPECT_EQ(Row(6), "Division by zero at address 0B1E:0B00");
  EXPECT_EQ(Row(7), "");
  EXPECT_EQ(row(), 8);
  EXPECT_EQ(col(), 1);
}

// The first line end is made even when the cursor is already in column 1, hence the empty row 2.
TEST_F(ConsoleTest, FatalReportFromColumn1LeavesAnEmptyRow) {
  console_.PrintText("line");
  console_.EndLine();
  console_.ReportFatal(FatalReport::kIllegalFunctionCall);
  EXPECT_EQ(Row(1), "line");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "Illegal function call at address 0B1E:0500");
  EXPECT_EQ(row(), 5);
}

TEST_F(ConsoleTest, FatalReportAtTheBottomScrolls) {
  console_.MoveCursor(1, 1);
  console_.PrintText("top");
  console_.MoveCursor(25, 1);
  console_.PrintText("bottom");
  console_.ReportFatal(FatalReport::kOverflow);
  // Three EndLines from row 25 scroll three times; the message was written
  // on row 24 and moved up by the last two.
  EXPECT_EQ(Row(22), "Overflow at address 0B1E:0600");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(24), "");
  // Scrolling moves rows 1 to 24 only, so row 25 keeps its text, while "top" left the screen with
  // the first scroll.
  EXPECT_EQ(Row(25), "bottom");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(row(), 24);
}

TEST_F(ConsoleTest, BreakReportStartsTheNextRow) {
  console_.MoveCursor(3, 20);
  console_.ReportBreak();
  EXPECT_EQ(Row(4), "*Break*");
  // No line end follows the message: its seven characters leave the cursor in column 8.
  EXPECT_EQ(col(), 8);

  console_.MoveCursor(25, 1);
  console_.PrintText("Computations Completed, press enter for menu.");
  console_.ReportBreak();
  EXPECT_EQ(Row(24), "*Break*");
  EXPECT_EQ(Row(25), "Computations Completed, press enter for menu.");
  // One entry means exactly one scroll, and it is empty because row 1 was blank.
  EXPECT_EQ(backend_.scrolled_off(), std::vector<std::string>{""});
}

TEST_F(ConsoleTest, FinishHandsOverTheFinalScreen) {
  console_.PrintText("last words");
  console_.Finish();
  ASSERT_TRUE(backend_.finished());
  EXPECT_EQ(backend_.final_screen().Row(1), "last words");
  EXPECT_EQ(backend_.final_screen().col, 11);
}

TEST(ScriptedBackendTest, EchoesAsAPersonTypes) {
  // A tab becomes one blank and an invalid byte a question mark. The limit of 255 counts
  // characters, not bytes: 254 letters and one é are kept, 256 bytes in all, and the second é is
  // dropped. The literal is split between \x1b and c because a hex escape would take the c as
  // another digit.
  struct Case {
    std::string line;
    std::string answer;
    int cells;  // columns the echo takes
  } cases[] = {
      {"plain", "plain", 5},
      {"a\tb", "a b", 3},
      {"a\rb\x1b" "c\x7f", "abc", 3},
      {"K\xc3\xb8" "ge", "K\xc3\xb8" "ge", 4},
      {"bad\xff", "bad?", 4},
      {std::string(300, 'x'), std::string(255, 'x'), 255},
      {std::string(254, 'x') + "\xc3\xa9\xc3\xa9",
       std::string(254, 'x') + "\xc3\xa9", 255},
  };
  for (const Case& c : cases) {
    ScriptedBackend backend({c.line});
    Screen screen;
    std::string answer;
    ASSERT_EQ(backend.ReadAnswer(screen, &answer), ReadResult::kLine);
    EXPECT_EQ(answer, c.answer) << c.line;
    // Counts cells from the cursor, across wrapped rows: 255 cells end at row 4, column 16, and 3
    // * 80 + 15 is 255.
    EXPECT_EQ((screen.row() - 1) * 80 + screen.col() - 1, c.cells) << c.line;
    // Compares the second character, taking two bytes if its first byte has the high bit set. This
    // relies on the first character of each answer being one byte, and the second at most two.
    EXPECT_EQ(EncodeUtf8(std::u32string(1, screen.Cell(1, 2))),
              c.answer.substr(1, c.answer[1] & 0x80 ? 2 : 1))
        << c.line;
  }
}

// Without a console nothing ends the line after the answer, so the second snapshot has the cursor
// right behind "one", in column 7.
TEST(ScriptedBackendTest, SnapshotBeforeEachReadAndEndOfInput) {
  ScriptedBackend backend({"one"});
  Screen screen;
  screen.Write("Q? ");
  std::string answer;
  EXPECT_EQ(backend.ReadAnswer(screen, &answer), ReadResult::kLine);
  EXPECT_EQ(backend.ReadAnswer(screen, &answer), ReadResult::kEndOfInput);
  ASSERT_EQ(backend.reads().size(), 2u);
  EXPECT_EQ(backend.reads()[0].Row(1), "Q?");
  EXPECT_EQ(backend.reads()[0].col, 4);
  EXPECT_EQ(backend.reads()[1].Row(1), "Q? one");
  EXPECT_EQ(backend.reads()[1].col, 7);
  EXPECT_EQ(backend.reads()[1].Page(), "Q? one\n");
}

}  // namespace
}  // namespace hfpath

namespace hfpath {
namespace {

TEST(FatalReport, MessagesAndFixedAddresses) {
  struct Case {
    FatalReport report;
    const char* message;
  } cases[] = {
      {FatalReport::kDivisionByZero, "Division by zero"},
      {FatalReport::kOverflow, "Overflow"},
      {FatalReport::kIllegalFunctionCall, "Illegal function call"},
      {FatalReport::kTooManyFiles, "Too many files"},
      {FatalReport::kDiskFull, "Disk full"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(FatalReportMessage(c.report), c.message);
    const char* address = FatalReportAddress(c.report);
    // Must be an ASSERT: the loop below reads nine characters and would run past the end of a
    // shorter address.
    ASSERT_EQ(std::strlen(address), 9u) << c.message;
    for (int i = 0; i < 9; ++i) {
      if (i == 4) {
        EXPECT_EQ(address[i], ':') << c.message;
      } else {
        // isxdigit is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast.
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(address[i])))
            << c.message << " " << address;
      }
    }
  }
  EXPECT_EQ(FatalReportOf(FatalKind::kOverflow), FatalReport::kOverflow);
  EXPECT_EQ(FatalReportOf(FatalKind::kDivisionByZero),
            FatalReport::kDivisionByZero);
  EXPECT_EQ(FatalReportOf(FatalKind::kIllegalFunctionCall),
            FatalReport::kIllegalFunctionCall);
}

}  // namespace
}  // namespace hfpath
