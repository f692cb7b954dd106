/*
 * Plays scripted answers through the path menu and the transmitter dialogue, then compares the
 * resulting state, screen rows, cursor and pause count with expected ones. The fixture file is the
 * second source for the fixed targets: it supplies the expected table, the expected menu and the
 * expected result of SelectFixedTarget, so a changed target has to be changed there too. The menu
 * only stores MenuChoice; SelectFixedTarget turns it into coordinates and a label in a separate
 * call. A dialogue that runs out of answers stops at its next read, which lets tests look at a
 * prompt still waiting.
 */
#include "input/path_menu.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/dialogue_harness.h"

namespace hfpath {
namespace {

using test_support::DialogueRun;
using test_support::kInvalid;
using test_support::kLatPrompt;
using test_support::kLonPrompt;
using test_support::ExpectRowsAboveCursor;
using test_support::RowOf;
using test_support::RunDialogue;


// One row of tests/data/fixed_targets.txt:
//   choice "menu text" latitude longitude "label"
struct FixtureRow {
  int choice = 0;
  std::string menu_text;
  float TransmitterLat = 0.0f;
  // West is positive, as in the prompt: London is -0.1 and Asuncion 58.0.
  float TransmitterLon = 0.0f;
  std::string TargetLabel;
};

// Takes the next quoted text and leaves the stream behind its closing quote. Blanks inside the
// quotes are kept, since some labels end in one. There is no escape, so a quote within the text
// would end it early.
std::string Quoted(std::istringstream& in) {
  std::string text;
  in >> std::ws;
  // The marker matches no real text, so a malformed row shows up in the comparison instead of
  // passing as an empty string.
  if (in.get() != '"') return "<no quote>";
  std::getline(in, text, '"');
  return text;
}

// Fields are taken strictly from left to right, so the order of the reads must follow the order in
// the file. A file that cannot be opened gives no rows, which the count of 15 in the
// FixedTargetTable test catches.
std::vector<FixtureRow> ReadFixture() {
  std::ifstream file(std::string(HFPATH_TEST_DATA) + "/fixed_targets.txt");
  std::vector<FixtureRow> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    FixtureRow row;
    std::string lat;
    std::string lon;
    in >> row.choice;
    row.menu_text = Quoted(in);
    in >> lat >> lon;
    // strtof gives the nearest float, as a literal such as 51.5f does, so the tests can compare
    // coordinates for exact equality.
    row.TransmitterLat = std::strtof(lat.c_str(), nullptr);
    row.TransmitterLon = std::strtof(lon.c_str(), nullptr);
    row.TargetLabel = Quoted(in);
    rows.push_back(row);
  }
  return rows;
}

std::string Answered(const char* prompt, const std::string& answer) {
  return std::string(prompt) + answer;
}

// The menu as a person sees it before answering, hand-laid: choice n on
// row n + 2, every number from column 1, every text from column 15.
std::vector<std::string> ExpectedMenu() {
  const std::vector<FixtureRow> fixture = ReadFixture();
  std::vector<std::string> rows(25);
  rows[0] = "Path Options";
  for (const FixtureRow& row : fixture) {
    const std::string number = " " + std::to_string(row.choice);
    // Index 0 is row 1, so choice n on row n + 2 has index n + 1: choice 1 goes to index 2 and
    // choice 15 to index 16, right above the three fixed entries.
    rows[static_cast<size_t>(row.choice) + 1] =
        RowOf({{1, number}, {15, row.menu_text}});
  }
  rows[17] = RowOf({{1, " 16"}, {15, " To a Specified Point"}});
  rows[18] = RowOf({{1, " 17"}, {15, " Respecify Month, Flux"}});
  rows[19] = RowOf({{1, " 18"}, {15, " Exit Program"}});
  // Rows are compared without trailing blanks, so the blank behind the colon shows only in the
  // cursor column: 14 characters, then column 15.
  rows[21] = " Your Choice:";
  return rows;
}

TEST(FixedTargetTable, MatchesTheFixtureTextForText) {
  const std::vector<FixtureRow> fixture = ReadFixture();
  ASSERT_EQ(fixture.size(), 15u);
  ASSERT_EQ(FixedTargetTable.size(), 15u);
  for (size_t i = 0; i < fixture.size(); ++i) {
    const FixtureRow& want = fixture[i];
    const FixedTarget& got = FixedTargetTable[i];
    // A target's place in the table is its choice less one, so the fixture has to list the choices
    // in order without gaps.
    EXPECT_EQ(want.choice, static_cast<int>(i) + 1);
    // The added quotes make a missing or extra blank at either end visible in the failure message.
    EXPECT_EQ("\"" + std::string(got.menu_text) + "\"",
              "\"" + want.menu_text + "\"")
        << "choice " << want.choice;
    EXPECT_EQ(got.TransmitterLat, want.TransmitterLat)
        << "choice " << want.choice;
    EXPECT_EQ(got.TransmitterLon, want.TransmitterLon)
        << "choice " << want.choice;
    EXPECT_EQ("\"" + std::string(got.TargetLabel) + "\"",
              "\"" + want.TargetLabel + "\"")
        << "choice " << want.choice;
  }
}

// The snapshot is taken at the read, before the answer is echoed, so row 22 holds the prompt
// without the 9.
TEST(PathMenu, ScreenHoldsTitleEighteenLinesAndPrompt) {
  const DialogueRun run = RunDialogue(PathMenu, {"9"});
  ASSERT_TRUE(run.returned);
  ASSERT_EQ(run.reads.size(), 1u);
  const std::vector<std::string> expected = ExpectedMenu();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(run.reads[0].Row(row), expected[static_cast<size_t>(row - 1)])
        << "row " << row;
  }
  EXPECT_EQ(run.reads[0].row, 22);
  EXPECT_EQ(run.reads[0].col, 15) << "no prompt mark after \" Your Choice: \"";
  EXPECT_EQ(run.clears.size(), 1u);
  EXPECT_EQ(run.state.MenuChoice, 9.0f);
}

// Built by hand rather than with RunDialogue, because the old text has to be on the console before
// the menu starts.
TEST(PathMenu, ClearsTheScreenFirst) {
  // What the dialogue left on the screen is gone when the menu shows.
  ScriptedBackend backend({"1"});
  Console console(backend);
  console.PrintText("A Flux of 150 Equates to a Sunspot Number of 104.96 ");
  console.EndLine();
  ProgramState state = test_support::StartState();
  PathMenu(state, console);
  ASSERT_EQ(backend.reads().size(), 1u);
  EXPECT_EQ(backend.reads()[0].Row(1), "Path Options");
  EXPECT_EQ(backend.reads()[0].Row(2), "");
}

// Fractions within the range are accepted and stored unrounded; 2.5 then selects no target in
// SelectFixedTarget.
TEST(PathMenu, AcceptsChoicesFromOneToNineteenAndRecomputesPi) {
  const struct {
    const char* answer;
    float MenuChoice;
  } cases[] = {
      {"1", 1.0f}, {"19", 19.0f}, {"2.5", 2.5f}, {"16.5", 16.5f},
      {"18", 18.0f}, {"17.5", 17.5f},
  };
  for (const auto& c : cases) {
    const DialogueRun run = RunDialogue(PathMenu, {c.answer});
    ASSERT_TRUE(run.returned) << c.answer;
    EXPECT_EQ(run.state.MenuChoice, c.MenuChoice) << c.answer;
    EXPECT_EQ(run.reads.size(), 1u) << c.answer;
    EXPECT_EQ(run.pause_steps, 0) << c.answer;
    // Floats near pi are about 2.4e-7 apart, so the tolerance allows a few steps of rounding.
    EXPECT_NEAR(run.state.Pi, 3.14159265f, 1e-6f) << c.answer;
  }
}

TEST(PathMenu, BadChoiceShowsMessagePausesAndShowsMenuAgain) {
  std::vector<std::string> blank_rows(25);
  std::vector<std::string> bad_screen = blank_rows;
  bad_screen[11] = RowOf({{30, "Bad Choice Number"}});
  const std::vector<std::string> menu = ExpectedMenu();

  // ".99" and "19.01" lie just outside the range; with 1 and 19 accepted above, they pin both ends
  // as inclusive.
  for (const char* bad : {"0", "20", "-1", ".99", "19.01"}) {
    const DialogueRun run = RunDialogue(PathMenu, {bad, "3"});
    ASSERT_TRUE(run.returned) << bad;
    EXPECT_EQ(run.state.MenuChoice, 3.0f) << bad;
    EXPECT_EQ(run.pause_steps, 2000) << bad;

    // Clears: the first menu, the bad-choice screen, after the pause, and
    // the menu shown again.
    ASSERT_EQ(run.clears.size(), 4u) << bad;
    // A clear's snapshot shows the screen as it was before the wipe, here the menu with the
    // refused answer echoed.
    EXPECT_EQ(run.clears[1].Row(22), Answered(" Your Choice: ", bad)) << bad;
    EXPECT_EQ(run.clears[2].rows, bad_screen) << bad;
    EXPECT_EQ(run.clears[2].row, 13) << bad;
    EXPECT_EQ(run.clears[2].col, 1) << bad;
    // Already blank, because the clear after the pause comes right before the one that opens the
    // menu again.
    EXPECT_EQ(run.clears[3].rows, blank_rows) << bad;

    ASSERT_EQ(run.reads.size(), 2u) << bad;
    EXPECT_EQ(run.reads[1].rows, menu) << bad;
    EXPECT_EQ(run.reads[1].row, 22) << bad;
    EXPECT_EQ(run.reads[1].col, 15) << bad;
  }
}

TEST(PathMenu, AsksUntilTheChoiceIsInRange) {
  const DialogueRun run = RunDialogue(PathMenu, {"0", "99", "-5", "19"});
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.reads.size(), 4u);
  // Each of the three refusals costs a full pause; the accepted 19 costs none.
  EXPECT_EQ(run.pause_steps, 3 * 2000);
  EXPECT_EQ(run.state.MenuChoice, 19.0f);
}

TEST(SelectFixedTarget, SetsEveryRowOfTheFixture) {
  for (const FixtureRow& row : ReadFixture()) {
    // A fresh state for each row keeps values set by the row before from hiding one that was not
    // set.
    ProgramState state = test_support::StartState();
    state.MenuChoice = static_cast<float>(row.choice);
    SelectFixedTarget(state);
    EXPECT_EQ(state.TransmitterLat, row.TransmitterLat) << row.choice;
    EXPECT_EQ(state.TransmitterLon, row.TransmitterLon) << row.choice;
    EXPECT_EQ(state.TargetLabel, row.TargetLabel) << row.choice;
  }
}

TEST(SelectFixedTarget, LondonAndAsuncion) {
  ProgramState state = test_support::StartState();
  state.MenuChoice = 9.0f;
  SelectFixedTarget(state);
  EXPECT_EQ(state.TransmitterLat, 51.5f);
  EXPECT_EQ(state.TransmitterLon, -0.1f);
  EXPECT_EQ(state.TargetLabel, "To W.Europe (London, England) ");

  // The same state is used again, so the second choice has to replace all three values of the
  // first. The two labels also differ in their ending: London's has a trailing blank and this one
  // has none.
  state.MenuChoice = 2.0f;
  SelectFixedTarget(state);
  EXPECT_EQ(state.TransmitterLat, -25.3f);
  EXPECT_EQ(state.TransmitterLon, 58.0f);
  EXPECT_EQ(state.TargetLabel, "To South America (Asuncion, Paraguay)");
}

TEST(SelectFixedTarget, ChangesNothingUnlessTheChoiceIsExactlyARow) {
  // The choice is neither rounded nor cut: 14.9 is not taken as 14 or 15, and 1.0001 is not 1.
  // From 15.5 on, the values lie past the last row.
  for (float choice : {2.5f, 0.0f, 1.0001f, 14.9f, 15.5f, 16.0f, 19.0f}) {
    ProgramState state = test_support::StartState();
    state.MenuChoice = choice;
    // These values stand for a path chosen earlier, so a reset to zero or to an empty label would
    // be noticed as well as a wrong target.
    state.TransmitterLat = 12.5f;
    state.TransmitterLon = -3.0f;
    state.TargetLabel = "Last path";
    SelectFixedTarget(state);
    EXPECT_EQ(state.TransmitterLat, 12.5f) << choice;
    EXPECT_EQ(state.TransmitterLon, -3.0f) << choice;
    EXPECT_EQ(state.TargetLabel, "Last path") << choice;
  }
}

TEST(TransmitterDialogue, AsksNameLongitudeAndLatitude) {
  const DialogueRun run =
      RunDialogue(TransmitterDialogue, {"Paris", "-2.3", "48.8"});
  ASSERT_TRUE(run.returned);
  // The longitude is asked before the latitude, the reverse of their order in the fixture, so
  // swapped answers would show here and in the state below.
  const std::vector<std::string> expected = {
      "Transmitter Location? Paris",
      "",
      "Transmitter Longitude",
      "In degrees(W=+/E=-)? -2.3",
      "",
      "Transmitter Latitude",
      "In degrees(N=+/S=-)? 48.8",
      "",
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(run.screen.Row(static_cast<int>(i) + 1), expected[i])
        << "row " << i + 1;
  }
  EXPECT_EQ(run.screen.row, 8);
  EXPECT_EQ(run.state.TargetLabel, "Paris");
  EXPECT_EQ(run.state.TransmitterLon, -2.3f);
  EXPECT_EQ(run.state.TransmitterLat, 48.8f);
}

TEST(TransmitterDialogue, EmptyNameGivesEmptyLabel) {
  ProgramState before = test_support::StartState();
  // The old label must give way even to an empty answer; it is not kept as a default.
  before.TargetLabel = "To Japan (Tokyo) ";
  const DialogueRun run =
      RunDialogue(TransmitterDialogue, {"", "0", "0"}, before);
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.state.TargetLabel, "");
  EXPECT_EQ(run.screen.Row(1), "Transmitter Location?");
}

struct CheckCase {
  const char* name;
  std::vector<std::string> answers;
  // The last of these is the prompt that got no answer, where the cursor must stand right behind
  // its "? ".
  std::vector<std::string> rows;  // from the answer to the next prompt
};

TEST(TransmitterDialogue, CoordinateChecks) {
  // The limits themselves are valid: 180 leads on to the latitude, while 181 brings the message,
  // an empty row, the heading and the same prompt again. The answers run out on purpose, so each
  // case ends at that next prompt.
  const CheckCase cases[] = {
      {"longitude 181", {"P", "181"},
       {Answered(kLonPrompt, "181"), kInvalid, "", "Transmitter Longitude",
        kLonPrompt}},
      {"longitude -181", {"P", "-181"},
       {Answered(kLonPrompt, "-181"), kInvalid, "", "Transmitter Longitude",
        kLonPrompt}},
      {"longitude 180", {"P", "180"},
       {Answered(kLonPrompt, "180"), "", "Transmitter Latitude", kLatPrompt}},
      {"longitude -180", {"P", "-180"},
       {Answered(kLonPrompt, "-180"), "", "Transmitter Latitude", kLatPrompt}},
      {"latitude 90.5", {"P", "10", "90.5"},
       {Answered(kLatPrompt, "90.5"), kInvalid, "", "Transmitter Latitude",
        kLatPrompt}},
      {"latitude -90.5", {"P", "10", "-90.5"},
       {Answered(kLatPrompt, "-90.5"), kInvalid, "", "Transmitter Latitude",
        kLatPrompt}},
  };
  for (const CheckCase& c : cases) {
    const DialogueRun run = RunDialogue(TransmitterDialogue, c.answers);
    EXPECT_FALSE(run.returned) << c.name;
    ExpectRowsAboveCursor(run.screen, c.rows, c.name);
  }
  // The latitude is the last question, so an accepted limit shows as a return and not as another
  // prompt.
  for (const char* lat : {"90", "-90"}) {
    const DialogueRun run = RunDialogue(TransmitterDialogue, {"P", "10", lat});
    EXPECT_TRUE(run.returned) << lat;
  }
}

TEST(TransmitterDialogue, RefusedLatitudeKeepsTheLongitude) {
  // Only the refused question is repeated: 181 is replaced by 10, then 90.5 by 45, and the name
  // and the accepted longitude stay as they were.
  const DialogueRun run =
      RunDialogue(TransmitterDialogue, {"Spot", "181", "10", "90.5", "45"});
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.reads.size(), 5u)
      << "name once, longitude twice, latitude twice";
  EXPECT_EQ(run.state.TargetLabel, "Spot");
  EXPECT_EQ(run.state.TransmitterLon, 10.0f);
  EXPECT_EQ(run.state.TransmitterLat, 45.0f);
}

}  // namespace
}  // namespace hfpath
