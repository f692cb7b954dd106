// The whole program in-process: answers in, screens and openings out.
#include "app/run_cycle.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "report/openings_file.h"

namespace hfpath {
namespace {

// The answers of the typical run up to the menu.
const std::vector<std::string> kTypicalDialogue = {
    "Y", "Home", "75", "40", "6,21", "F", "150"};

std::vector<std::string> With(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Keeps the records in a string that outlives the run, which owns its sink.
class RecordingSink : public OpeningsSink {
 public:
  // The string behind `out` must outlive the sink. It is refreshed after each record and after
  // Close(), so it holds the end byte even once the run has destroyed the sink.
  explicit RecordingSink(std::string* out) : out_(out) {}
  void WriteRecord(std::string_view record) override { inner_.WriteRecord(record); *out_ = inner_.contents(); }
  void Close() override { inner_.Close(); *out_ = inner_.contents(); }

 private:
  StringOpeningsSink inner_;
  std::string* out_;
};

// The factory counts a file only when the run calls it, so a count of 0 proves that no sink was
// asked for. `created` may be null when a test does not care.
OpeningsFactory RecordInto(std::string* out, int* created = nullptr) {
  return [out, created]() -> std::unique_ptr<OpeningsSink> {
    if (created != nullptr) ++*created;
    return std::make_unique<RecordingSink>(out);
  };
}

// One program run on a scripted backend with the openings kept in memory.
struct Session {
  // The whole run happens in this constructor; a test then only inspects what is left in the
  // members. Each answer feeds one read, in order.
  explicit Session(std::vector<std::string> lines) : backend(std::move(lines)) {
    Console console(backend);
    status = RunProgram(console, state, RecordInto(&records, &files_created),
                        &diagnostics);
  }

  // The prompts read so far, as the row the cursor stood on at each read.
  std::string PromptAtRead(size_t i) const {
    // Reads are indexed from 0 here, while InterruptAtRead counts from 1; at() throws when the run
    // made fewer reads.
    const ScreenSnapshot& s = backend.reads().at(i);
    return s.Row(s.row);
  }

  ScriptedBackend backend;
  ProgramState state;
  std::string diagnostics;
  int status = -1;
  int files_created = 0;
  std::string records;  // what the openings file received
};

struct Fixture {
  std::vector<std::string> screen;   // rows 1..25
  std::vector<std::string> records;  // without CR LF
};

// Splits the data file at the line "----": screen rows above it, records below. A missing file
// gives two empty lists, which the size checks of the test turn into a failure.
Fixture LoadTypicalRun() {
  std::ifstream in(HFPATH_TEST_DATA "/typical_run_london.txt");
  Fixture f;
  std::string line;
  bool in_records = false;
  while (std::getline(in, line)) {
    if (line == "----") {
      in_records = true;
    } else if (in_records) {
      f.records.push_back(line);
    } else {
      f.screen.push_back(line);
    }
  }
  return f;
}

TEST(RunCycle, TypicalRunMatchesTheWorkedScreenAndRecords) {
  const Fixture fixture = LoadTypicalRun();
  ASSERT_EQ(fixture.screen.size(), 25u);
  ASSERT_EQ(fixture.records.size(), 24u);

  Session s(With(kTypicalDialogue, {"9", "", "18"}));
  ASSERT_EQ(s.status, kExitNormal);
  // Reads: openings, name, longitude, latitude, month/day, source, flux,
  // menu, end-of-run prompt, menu.
  ASSERT_GE(s.backend.reads().size(), 9u);
  // Seven dialogue answers and the menu's "9" take reads 0 to 7, so index 8 is the end-of-run
  // prompt, with the finished chart and report still on the screen.
  const ScreenSnapshot& at_prompt = s.backend.reads()[8];
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(at_prompt.Row(r), fixture.screen[r - 1]) << "row " << r;
  }
  EXPECT_EQ(at_prompt.row, 25);
  // The prompt text has 45 characters from column 1, so the cursor waits in column 46.
  EXPECT_EQ(at_prompt.col, 46) << "behind the end-of-run prompt";

  std::string expected;
  for (const std::string& record : fixture.records) expected += record + "\r\n";
  EXPECT_EQ(s.records, expected + "\x1a");
}

TEST(RunCycle, StartUpBannerAndDialogueBelowIt) {
  Session s({"N", "Home"});
  EXPECT_EQ(s.status, kExitInputEnded);
  const ScreenSnapshot& first = s.backend.reads().at(0);
  EXPECT_EQ(first.Page(),
            "\n"
            "This program calculates the\n"
            "*M.U.F(Maximum Usable Frequency)\n"
            "*L.U.F(Lowest Usable Frequency)\n"
            "Calculations are done for any month and Solar level.\n"
            "\n"
            "Do you wish to write openings to disk [Y,N]?\n");
  // Row 1 is blank, four banner rows and another blank follow, and the question lands on row 7;
  // its 44 characters put the cursor in column 45.
  EXPECT_EQ(first.row, 7);
  EXPECT_EQ(first.col, 45) << "no prompt mark after the question";
  EXPECT_EQ(s.PromptAtRead(1), "Reciever Location?") << "screen not cleared";
  EXPECT_EQ(s.files_created, 0);
}

TEST(RunCycle, OnlyACapitalYCreatesTheOpeningsFile) {
  // Blanks around the answer do not count, but case and further letters do: " Y " creates the
  // file, "y" and "Yes" do not.
  const struct {
    const char* answer;
    int files;
  } cases[] = {{"Y", 1}, {"y", 0}, {"N", 0}, {"Yes", 0}, {"", 0}, {" Y ", 1}};
  for (const auto& c : cases) {
    Session s({c.answer, "Home", "75", "40", "6,21", "S", "100", "9", "", "18"});
    EXPECT_EQ(s.files_created, c.files) << "answer '" << c.answer << "'";
    EXPECT_EQ(s.status, kExitNormal) << c.answer;
    if (c.files == 0) {
      EXPECT_EQ(s.records, "") << c.answer;
    }
  }
}

TEST(RunCycle, MenuChoicesLeadToTheirStates) {
  // What the read after the menu shows, for each kind of choice.
  const struct {
    // Fractions are not rounded to a menu number: 17.5 and 18.2 ask for a transmitter as 16 does,
    // rather than starting over or ending, and 2.5 runs a prediction.
    const char* choice;
    const char* next_prompt;  // the row of the next read's cursor
    int next_prompt_row;
  } cases[] = {
      {"16", "Transmitter Location?", 23},
      {"16.5", "Transmitter Location?", 23},
      {"17.5", "Transmitter Location?", 23},
      {"18.2", "Transmitter Location?", 23},
      {"17", "Reciever Location?", 1},
      {"9", "Computations Completed, press enter for menu.", 25},
      {"1", "Computations Completed, press enter for menu.", 25},
      {"2.5", "Computations Completed, press enter for menu.", 25},
  };
  for (const auto& c : cases) {
    Session s(With(kTypicalDialogue, {c.choice}));
    // Eight answers give nine reads: the one that finds the script used up is recorded as well,
    // and its cursor row shows where the choice led.
    ASSERT_EQ(s.backend.reads().size(), 9u) << c.choice;
    const ScreenSnapshot& next = s.backend.reads()[8];
    EXPECT_EQ(next.row, c.next_prompt_row) << c.choice;
    EXPECT_EQ(next.Row(next.row), c.next_prompt) << c.choice;
  }
}

TEST(RunCycle, ChoiceEighteenClearsTheScreenAndEnds) {
  Session s(With(kTypicalDialogue, {"18"}));
  EXPECT_EQ(s.status, kExitNormal);
  ASSERT_TRUE(s.backend.finished());
  EXPECT_EQ(s.backend.final_screen().Page(), "");
  EXPECT_EQ(s.backend.final_screen().row, 2);
  EXPECT_EQ(s.backend.final_screen().col, 1);
  EXPECT_EQ(s.records, "\x1a") << "file holds only the end byte";
}

TEST(RunCycle, UnmatchedFixedChoicePredictsToTheStartValues) {
  // 2.5 matches no fixed point, so label and coordinates keep the empty text and zeros they start
  // with, and row 1 shows the receiver with no target behind it.
  Session s(With(kTypicalDialogue, {"2.5", "", "18"}));
  EXPECT_EQ(s.state.TargetLabel, "");
  EXPECT_EQ(s.state.TransmitterLat, 0.0f);
  EXPECT_EQ(s.state.TransmitterLon, 0.0f);
  EXPECT_EQ(s.backend.reads().at(8).Row(1), "From Home");
}

TEST(RunCycle, RespecifyKeepsTheFileAndAsksTheWholeDialogueAgain) {
  Session s(With(kTypicalDialogue,
                 {"9", "", "17", "Away", "-10", "20", "12,1", "S", "50", "5", "",
                  "18"}));
  EXPECT_EQ(s.status, kExitNormal);
  EXPECT_EQ(s.files_created, 1) << "the openings question is not asked again";
  // After 17 the screen is cleared and the dialogue starts on row 1.
  const ScreenSnapshot& again = s.backend.reads().at(10);
  EXPECT_EQ(again.row, 1);
  EXPECT_EQ(again.Row(1), "Reciever Location?");
  const size_t london = s.records.find("\"To W.Europe (London, England) \"\r\n");
  const size_t tokyo = s.records.find("\"To Japan (Tokyo) \"\r\n");
  // Both searches must succeed before the order means anything: npos is the largest size_t, so a
  // missing Tokyo would pass the comparison below.
  EXPECT_NE(london, std::string::npos);
  EXPECT_NE(tokyo, std::string::npos);
  EXPECT_LT(london, tokyo) << "records in run order";
  EXPECT_EQ(s.records.back(), '\x1a');
}

TEST(RunCycle, BatchModeRunsTheFifteenFixedPointsAndEnds) {
  Session s(With(kTypicalDialogue, {"19"}));
  EXPECT_EQ(s.status, kExitNormal);
  EXPECT_EQ(s.backend.reads().size(), 8u) << "no prompt between predictions";
  // The counter stands one past the last fixed point, 15, when the batch ends.
  EXPECT_EQ(s.state.MenuChoice, 16.0f);
  EXPECT_EQ(s.state.BatchMode, 1.0f);
  // Every prediction clears the screen; the last report stays.
  EXPECT_EQ(s.backend.clears().size(), 1u + 15u);
  const ScreenSnapshot& last = s.backend.final_screen();
  EXPECT_EQ(last.Row(1), "From Home  To S.Africa (Lusaka, Zambia)");
  // Only 31 columns are compared, because a grayline line can stand on this row from column 40.
  EXPECT_EQ(last.Row(22).substr(0, 31), " 0 2 4 6 8 1 1 1 1 1 2 2 H(UTC)");
  EXPECT_EQ(last.Row(25), "");
  // The openings of all fifteen paths, in menu order, then the end byte.
  const char* labels[] = {"To E.Coast USA (Wash.D.C.) ", "To Japan (Tokyo) ",
                          "To S.Africa (Lusaka, Zambia) "};
  size_t at = 0;
  for (const char* label : labels) {
    // Each search starts at the previous hit, so the labels must appear in this order; three of
    // the fifteen paths are sampled.
    const size_t found = s.records.find(std::string("\"") + label + "\"", at);
    ASSERT_NE(found, std::string::npos) << label;
    at = found;
  }
  EXPECT_EQ(s.records.back(), '\x1a');
}

TEST(RunCycle, BatchModeWithoutOpeningsEndsNormally) {
  std::vector<std::string> lines = kTypicalDialogue;
  lines[0] = "N";
  Session s(With(lines, {"19"}));
  EXPECT_EQ(s.status, kExitNormal);
  EXPECT_EQ(s.files_created, 0);
}

TEST(RunCycle, EndOfRunPromptTakesANumberOrNothing) {
  // After the menu's 9, "abc" and "5" both answer the end-of-run prompt: 5 is only a number there
  // and does not pick a fixed point. "1" is the next menu choice.
  Session s(With(kTypicalDialogue, {"9", "abc", "5", "1", "", "18"}));
  EXPECT_EQ(s.status, kExitNormal);
  // "abc" is refused by the re-entry rule; the prompt comes again.
  const ScreenSnapshot& redo = s.backend.reads().at(9);
  EXPECT_EQ(redo.Row(redo.row - 1), "?Redo from start");
  EXPECT_EQ(redo.Row(redo.row), "Computations Completed, press enter for menu.");
  // "5" returns to the menu; "1" runs another prediction.
  EXPECT_EQ(s.backend.reads().at(10).Row(22), " Your Choice:");
}

TEST(RunCycle, EndOfInputExitStatus) {
  // Where the answers stop decides the status: inside a dialogue it is kExitInputEnded, even for
  // the transmitter's after choice 16, but at the menu or the end-of-run prompt it is a normal
  // end.
  const struct {
    std::vector<std::string> lines;
    int status;
  } cases[] = {
      {{}, kExitInputEnded},                       // openings question
      {{"Y", "Home", "75"}, kExitInputEnded},      // latitude
      {{"Y", "Home", "75", "40", "6,21", "F"}, kExitInputEnded},  // flux
      {kTypicalDialogue, kExitNormal},             // at the menu
      {With(kTypicalDialogue, {"9"}), kExitNormal},  // at the run end
      {With(kTypicalDialogue, {"16", "Far"}), kExitInputEnded},
  };
  for (const auto& c : cases) {
    Session s(c.lines);
    EXPECT_EQ(s.status, c.status) << c.lines.size() << " answers";
    EXPECT_TRUE(s.backend.finished());
    if (s.files_created > 0) {
      EXPECT_EQ(s.records.back(), '\x1a');
    }
  }
}

TEST(RunCycle, BreakKeyWritesBreakOnTheNextRowAndClosesTheFile) {
  // Interrupt at the menu's read, the 8th.
  ScriptedBackend interrupted(With(kTypicalDialogue, {"9"}));
  // The interrupt comes in place of the answer "9", so no prediction runs and the file gets only
  // its end byte.
  interrupted.InterruptAtRead(8);
  ProgramState state;
  std::string records;
  int status;
  {
    Console console(interrupted);
    status = RunProgram(console, state, RecordInto(&records), nullptr);
  }
  EXPECT_EQ(status, 130);
  const ScreenSnapshot& end = interrupted.final_screen();
  EXPECT_EQ(end.Row(22), " Your Choice:");
  EXPECT_EQ(end.Row(23), "*Break*");
  EXPECT_EQ(end.row, 24);
  EXPECT_EQ(records, "\x1a");
}

TEST(RunCycle, SignalsEndTheProgramAsTheBreakKeyDoes) {
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGPIPE, 141}};
  for (const auto& c : cases) {
    // A run with openings, then the signal while the menu waits.
    ScriptedBackend backend(With(kTypicalDialogue, {"9", ""}));
    // Seven dialogue answers, the menu's 9 and the empty prompt answer make nine reads, so the
    // tenth is the second menu, after one set of records was written.
    backend.InterruptAtRead(10, c.signal);
    ProgramState state;
    std::string records;
    int status;
    {
      Console console(backend);
      status = RunProgram(console, state, RecordInto(&records), nullptr);
    }
    // The status is 128 plus the signal number: SIGTERM 15 gives 143, SIGHUP 1 gives 129, SIGPIPE
    // 13 gives 141.
    EXPECT_EQ(status, c.status) << c.signal;
    EXPECT_NE(backend.final_screen().Page().find("*Break*"), std::string::npos);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.substr(records.size() - 3), "\r\n\x1a") << "whole records";
  }
}

TEST(RunCycle, BreakDuringBatchModeIsNoticedBetweenPredictions) {
  ScriptedBackend backend(With(kTypicalDialogue, {"19"}));
  // Batch mode reads no answers, so the break can be seen only where the run polls for it.
  backend.InterruptAtPoll(3);
  ProgramState state;
  int status;
  {
    Console console(backend);
    std::string records;
    status = RunProgram(console, state, RecordInto(&records), nullptr);
  }
  EXPECT_EQ(status, 130);
  EXPECT_EQ(state.MenuChoice, 3.0f) << "stopped after the third prediction";
}

TEST(RunCycle, LettersBeyondAsciiOnTheScreenAndInTheFile) {
  // Zürich takes one cell a letter; 東京, which a terminal draws two cells
  // wide a letter, shows as "??"; the file keeps both as typed.
  Session s(With(kTypicalDialogue,
                 {"16", "Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC", "-8.5", "47.4",
                  "", "18"}));
  EXPECT_EQ(s.status, kExitNormal);
  // Read 11 is the end-of-run prompt: choice 16 adds the name, longitude and latitude questions
  // before it.
  EXPECT_EQ(s.backend.reads().at(11).Row(1), "From Home  Z\xC3\xBCrich ??");
  EXPECT_NE(s.records.find(",\"Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC\"\r\n"),
            std::string::npos)
      << s.records;
}

TEST(RunCycle, AbsurdSunspotNumberEndsWithTheOverflowReport) {
  Session s({"Y", "Home", "75", "40", "6,21", "S", "1E22", "9"});
  EXPECT_EQ(s.status, kExitFatal);
  const std::string page = s.backend.final_screen().Page();
  // The report starts on the row below the cursor, over what stands there.
  EXPECT_NE(page.find("\nOverflow at address 0B1E:0600"), std::string::npos)
      << page;
  EXPECT_EQ(page.find("inf"), std::string::npos);
  EXPECT_EQ(s.records.back(), '\x1a');
}

// An openings file on a disk with no room left for the end byte.
class NoRoomForTheEndByte : public OpeningsSink {
 public:
  // Records vanish and Close() reports nothing, as it may not throw; close_error() is the only
  // sign that the end byte is missing.
  void WriteRecord(std::string_view) override {}
  void Close() override {}
  std::string close_error() const override {
    return "muf.dat: No space left on device";
  }
};

TEST(RunCycle, EndByteWithoutRoomIsDiskFull) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int interrupt_at_read;  // 0: none
    int status;
  };
  // Without the close error these runs would end with kExitNormal, kExitInputEnded and 130. The
  // first two become 1, while the break keeps its own status.
  const Case cases[] = {
      {"choice 18", {"Y", "Home", "75", "40", "6,21", "S", "100", "18"}, 0, 1},
      {"input ends in the dialogue", {"Y", "Home"}, 0, 1},
      {"break key", {"Y", "Home"}, 3, 130},
  };
  for (const Case& c : cases) {
    ScriptedBackend backend(c.lines);
    if (c.interrupt_at_read > 0) backend.InterruptAtRead(c.interrupt_at_read);
    Console console(backend);
    ProgramState state;
    std::string diagnostics;
    const int status = RunProgram(
        console, state,
        [] { return std::make_unique<NoRoomForTheEndByte>(); }, &diagnostics);
    EXPECT_EQ(status, c.status) << c.name;
    // The reason appears exactly once, with a line end added, even when the break decides the
    // status.
    EXPECT_EQ(diagnostics, "muf.dat: No space left on device\n") << c.name;
    const std::string page = backend.final_screen().Page();
    EXPECT_NE(page.find("Disk full at address"), std::string::npos)
        << c.name << "\n" << page;
  }
}

}  // namespace
}  // namespace hfpath
