// hfpath predict as a user runs it: the built program with arguments, its
// standard output read by Python's csv and json modules, its figures and
// screens set against the classic dialogue's for the same paths.
#include <charconv>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli_harness.h"
#include "console/number_text.h"
#include "support/run_program.h"

namespace hfpath {
namespace {

using test_support::ProgramRun;
using test_support::RunPython;
using test_support::RunWithArgs;
using test_support::TempDir;

// Runs the new command line and the classic dialogue in one temporary directory, which is new for
// each test. Files made with dir_.File are therefore found by their bare names in the arguments.
class Predict : public ::testing::Test {
 protected:
  // The input goes to standard input, which --to-file - reads; env holds further settings for the
  // environment, such as NO_COLOR=1.
  ProgramRun Run(std::vector<std::string> args, const std::string& input = "",
                 const std::vector<std::string>& env = {}) {
    return RunWithArgs(HFPATH_EXE, args, input, dir_.path(), env);
  }
  // The classic dialogue, piped, with these answers; muf.dat in *openings.
  ProgramRun Classic(const std::string& answers, std::string* openings = nullptr) {
    // Several cases run in the same directory, so the muf.dat of an earlier one is removed first;
    // otherwise it could be taken for the result of this run. If there is none, remove just fails
    // and its result is ignored.
    std::remove((dir_.path() + "/muf.dat").c_str());
    ProgramRun run = test_support::RunProgram(answers, dir_.path());
    if (openings != nullptr) *openings = test_support::ReadFile(dir_.path() + "/muf.dat");
    return run;
  }
  TempDir dir_;
};

// Python reads the CSV and hands back the rows as dictionaries.
constexpr char kCsvRows[] = R"(
import csv, json, sys
with open(sys.argv[1], newline='') as f:
    print(json.dumps(list(csv.DictReader(f, strict=True))))
)";

// Reads the whole output as one JSON document, so text after its end or an array left open makes
// Python fail.
constexpr char kJsonPaths[] = R"(
import json, sys
with open(sys.argv[1]) as f:
    print(json.dumps(json.load(f)))
)";

// Reads a float straight from the text, with no detour through double that could round twice, and
// without regard to the locale. The text must be used up to its last character, so a stray unit or
// blank is a failure.
float ReadFloat(const std::string& text) {
  float x = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
  return x;
}

// One opening record in the file form of the classic program.
std::string OpeningRecord(int hour, float muf, float luf, const std::string& label) {
  // FileNumberText spells the numbers as the classic file does. The label stands in quotes exactly
  // as given, and the record ends with a carriage return and a newline whatever the platform.
  return std::to_string(hour) + "," + FileNumberText(muf) + "," +
         FileNumberText(luf) + ",\"" + label + "\"\r\n";
}

// The classic openings file with each fixed point's label ("To Japan
// (Tokyo) ") as the command line names the place ("Japan (Tokyo)").
std::string WithPlaceNames(std::string openings) {
  for (size_t at = 0; (at = openings.find(",\"To ", at)) != std::string::npos;) {
    openings.erase(at + 2, 3);
  }
  for (size_t at = 0; (at = openings.find(" \"\r\n", at)) != std::string::npos;) {
    openings.erase(at, 1);
  }
  return openings;
}

// Every hour that the command line calls open, written in the classic
// record form, is the classic program's muf.dat, record for record: the
// MUF and LUF are the same floats, the labels the places' names.  Read back
// from CSV and from JSON.
TEST_F(Predict, FiguresAreTheClassicProgramsForTheSamePaths) {
  const struct {
    const char* name;
    const char* from;     // North and East positive
    const char* answers;  // the classic dialogue: West positive longitudes
    const char* date;
    const char* solar_option;
    const char* solar_value;
    std::vector<std::string> far_ends;
  } cases[] = {
      {"Home", "40,-75", "Y\nHome\n75\n40\n6,21\nS\n100\n19\n", "2026-06-21", "--ssn",
       "100", {"--fixed", "all"}},
      {"Sydney", "-33.9,151.2", "Y\nSydney\n-151.2\n-33.9\n12,21\nF\n150\n19\n",
       "2025-12-21", "--flux", "150", {"--fixed", "all"}},
      {"Reykjavik", "64.1N,21.9W", "Y\nReykjavik\n21.9\n64.1\n3,5\nS\n12.5\n19\n",
       "03-05", "--ssn", "12.5", {"--fixed", "all"}},
      // Typed far ends, then the menu's exit.
      {"Quito", "-0.2,-78.5",
       "Y\nQuito\n78.5\n-.2\n9,30\nS\n180\n"
       "16\nTokyo\n-139.75\n35.68\n\n16\nPole\n0\n90\n\n16\nDateline\n180\n-17.5\n\n18\n",
       "2026-09-30", "--ssn", "180",
       {"--to", "Tokyo=35.68,139.75", "--to", "Pole=90,0", "--to", "Dateline=17.5S,180W"}},
  };
  for (const auto& c : cases) {
    std::string openings;
    const ProgramRun classic = Classic(c.answers, &openings);
    ASSERT_EQ(classic.status, 0) << c.name << classic.err;
    ASSERT_GT(openings.size(), 100u) << c.name;
    openings = WithPlaceNames(openings);

    std::vector<std::string> args = {"predict", "--from", std::string(c.name) + "=" + c.from,
                                     c.solar_option, c.solar_value, "--date", c.date};
    args.insert(args.end(), c.far_ends.begin(), c.far_ends.end());

    // The classic program's open rule: no station.
    args.push_back("--format=csv");
    args.push_back("--no-station");
    const ProgramRun csv = Run(args);
    ASSERT_EQ(csv.status, 0) << c.name << csv.err;
    std::string from_csv;
    for (const auto& row : nlohmann::json::parse(RunPython(kCsvRows, csv.out))) {
      EXPECT_EQ(row["from"], c.name);
      if (row["open"] == "true") {
        from_csv += OpeningRecord(std::stoi(row["utc"].get<std::string>()),
                                  ReadFloat(row["muf_mhz"]), ReadFloat(row["luf_mhz"]),
                                  row["to"]);
      }
    }
    EXPECT_EQ(from_csv + "\x1a", openings) << c.name;

    args[args.size() - 2] = "--format=json";
    const ProgramRun json = Run(args);
    ASSERT_EQ(json.status, 0) << c.name << json.err;
    std::string from_json;
    for (const auto& path : nlohmann::json::parse(RunPython(kJsonPaths, json.out))) {
      for (const auto& hour : path["hours"]) {
        if (hour["open"]) {
          from_json += OpeningRecord(hour["utc"], hour["muf_mhz"].get<float>(),
                                     hour["luf_mhz"].get<float>(), path["to"]["label"]);
        }
      }
    }
    EXPECT_EQ(from_json + "\x1a", openings) << c.name;
  }
}

// The pages of a piped classic run, each as its 25 rows.
std::vector<std::vector<std::string>> Pages(const std::string& transcript) {
  // Cuts the transcript at each form feed line, then each piece at its newlines. For example
  // "a\nb\n\f\nc\n" gives one page with a and b and a second one with c.
  std::vector<std::vector<std::string>> pages;
  size_t start = 0;
  while (start < transcript.size()) {
    size_t end = transcript.find("\f\n", start);
    if (end == std::string::npos) end = transcript.size();
    std::vector<std::string> rows;
    size_t at = start;
    while (at < end) {
      const size_t eol = transcript.find('\n', at);
      rows.push_back(transcript.substr(at, eol - at));
      at = eol + 1;
    }
    // Fills a short page with empty rows and cuts a longer one, so callers can use the row indices
    // 0 to 24 without a check of their own.
    rows.resize(25);
    pages.push_back(rows);
    // Steps over the form feed and the newline after it. On the last page this goes past the end
    // of the text, which ends the loop.
    start = end + 2;
  }
  return pages;
}

// --fixed all in chart form is the classic batch run's fifteen screens: the
// chart always, and the whole screen where both ends lie on whole degrees
// (where reading a fraction as minutes of arc changes nothing).
TEST_F(Predict, ChartIsTheClassicScreen) {
  // Choice 19 again, here for the screens; the flux, month and day match the command line below.
  const ProgramRun classic = Classic("N\nHome\n75\n40\n6,21\nF\n150\n19\n");
  ASSERT_EQ(classic.status, 0);
  const auto classic_pages = Pages(classic.out);
  ASSERT_EQ(classic_pages.size(), 2u + 15u);  // the dialogue, the menu, 15 paths

  const ProgramRun run = Run({"predict", "--from", "Home=40,-75", "--fixed", "all",
                              "--flux", "150", "--date", "2024-06-21", "--format", "chart"});
  ASSERT_EQ(run.status, 0) << run.err;
  // 25 rows and a form feed line per path.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 15 * 26);
  const auto pages = Pages(run.out);
  ASSERT_EQ(pages.size(), 15u);
  // The fixed points whose position is in whole degrees. Home at 40,-75 is whole too, so for these
  // the two programs work from the same positions and every row can be compared.
  const std::vector<int> whole_degrees = {1, 4, 5, 6, 7, 8, 11, 14, 15};
  for (int n = 1; n <= 15; ++n) {
    // Fixed point n is page n - 1 here but page n + 1 of the classic run, where the dialogue and
    // the menu come first: point 1 is page 0 against page 2.
    const auto& mine = pages[static_cast<size_t>(n - 1)];
    const auto& theirs = classic_pages[static_cast<size_t>(n + 1)];
    if (std::find(whole_degrees.begin(), whole_degrees.end(), n) != whole_degrees.end()) {
      EXPECT_EQ(mine, theirs) << "fixed point " << n;
    } else {
      for (size_t row = 0; row < 25; ++row) {
        // The chart lies within the first 36 columns. The rest of the row depends on how the
        // fraction of a degree was read, so it is left out here; the next test compares the sun
        // report.
        EXPECT_EQ(mine[row].substr(0, 36), theirs[row].substr(0, 36))
            << "fixed point " << n << ", row " << row + 1;
      }
    }
  }
}

// The sun report of the command line is the classic one for the same place
// typed in degrees and minutes: 51.5 N 0.5 W is the classic 51.30, 0.30.
TEST_F(Predict, SunOfTruePositionsIsTheClassicReportInMinutesOfArc) {
  // The fraction is multiplied by 60 to get the classic spelling: 73.9 West is 73 degrees and 0.9
  // x 60 = 54 minutes, typed as 73.54, and 12.05 South is typed as -12.03. Longitudes also change
  // sign, as the dialogue counts West as positive.
  const struct {
    const char* from;
    const char* to;
    const char* date;
    const char* answers;
  } cases[] = {
      {"Home=51.5,-0.5", "Far=35.25,139.75", "2026-06-21",
       "N\nHome\n.30\n51.30\n6,21\nS\n100\n16\nFar\n-139.45\n35.15\n\n18\n"},
      {"Home=-33.75,151.5", "Far=40.75,-73.9", "2026-12-21",
       "N\nHome\n-151.30\n-33.45\n12,21\nS\n100\n16\nFar\n73.54\n40.45\n\n18\n"},
      {"Home=64.5,-21.25", "Far=-12.05,-77.05", "2026-03-20",
       "N\nHome\n21.15\n64.30\n3,20\nS\n100\n16\nFar\n77.03\n-12.03\n\n18\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun classic = Classic(c.answers);
    ASSERT_EQ(classic.status, 0) << c.from;
    const auto classic_pages = Pages(classic.out);
    ASSERT_GE(classic_pages.size(), 3u);
    // Pages 0 and 1 are the dialogue and the menu; the one path asked for is on page 2.
    const auto& theirs = classic_pages[2];
    const ProgramRun run = Run({"predict", "--from", c.from, "--to", c.to, "--ssn", "100",
                                "--date", c.date, "--format", "chart"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The at call throws if there is no page, so an empty output ends the test with an error.
    const auto mine = Pages(run.out).at(0);
    // Columns 40 on, rows 3 to 23: both sun blocks and the grayline lines.
    for (size_t row = 2; row < 23; ++row) {
      // Column 40 is index 39. A row may end before it, and substr throws when its start lies
      // beyond the end of the string, so a short row counts as empty on both sides.
      EXPECT_EQ(mine[row].size() > 39 ? mine[row].substr(39) : "",
                theirs[row].size() > 39 ? theirs[row].substr(39) : "")
          << c.from << ", row " << row + 1;
    }
    // Empty rows on both sides would have compared equal above; this proves that the sun report
    // really is on the page.
    EXPECT_NE(mine[8].find("Time Of Sunrise:"), std::string::npos) << c.from;
  }
}

// The clock of the process gives today (command_options_test.cc marks the
// hour of a set time).
TEST_F(Predict, TodayIsTheDefaultDateAndItsHourIsMarked) {
  const std::time_t before = std::time(nullptr);
  const ProgramRun run =
      Run({"predict", "--from", "FN20", "--to", "JO01", "--ssn", "100", "--format", "bands"});
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(run.status, 0) << run.err;
  auto date_line = [](std::time_t t) {
    char text[40];
    std::tm utc{};
    gmtime_r(&t, &utc);
    std::strftime(text, sizeof text, "Date     %Y-%m-%d  SSN 100  model classic\n", &utc);
    return std::string(text);
  };
  EXPECT_TRUE(run.out.find(date_line(before)) != std::string::npos ||
              run.out.find(date_line(after)) != std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("v\nUTC "), std::string::npos) << run.out;

  const ProgramRun other = Run({"predict", "--from", "FN20", "--to", "JO01", "--ssn",
                                "100", "--format", "bands", "--date", "1999-06-21"});
  EXPECT_EQ(other.out.find("v\nUTC "), std::string::npos);
}

TEST_F(Predict, AnOutputThatCannotBeWrittenIsAnError) {
  // On Linux each write to /dev/full fails for lack of space. Output that is buffered may meet the
  // failure only when it is flushed, so the program has to check then as well and not just after
  // each line.
  const ProgramRun run =
      RunWithArgs(HFPATH_EXE, {"predict", "--from", "FN20", "--fixed", "all", "--ssn", "100"},
                  "", dir_.path(), {}, "/dev/full");
  // Status 1 stands for a run that failed, as with the overflow above; 2 is kept for errors in the
  // usage, and no hint follows here.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "hfpath: standard output: No space left on device\n");
}

}  // namespace
}  // namespace hfpath
