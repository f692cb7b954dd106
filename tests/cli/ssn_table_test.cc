// The solar level from a table of predicted sunspot numbers: both published
// forms read, bad rows named by file and line, and predict and map taking
// the date's month from it (in process, through the CommandEnv seam).
#include "cli/ssn_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli_harness.h"
#include "cli/command_line.h"
#include "cli/output.h"

namespace hfpath {
namespace {

using test_support::TempDir;

// As NOAA SWPC writes predicted-solar-cycle.json, one row a line.
constexpr char kSwpcJson[] = R"([
{"time-tag":"2026-05","predicted_ssn":96.3,"high_ssn":105.3,"low_ssn":87.3,"predicted_f10.7":140.1},
{"time-tag":"2026-06","predicted_ssn":92.8,"high_ssn":101.8,"low_ssn":83.8,"predicted_f10.7":137.2},
{"time-tag":"2026-07","predicted_ssn":89.5,"high_ssn":98.5,"low_ssn":80.5,"predicted_f10.7":134.6}
]
)";

// As SILSO writes its monthly prediction.
constexpr char kSilsoText[] =
    "# Predicted 13-month smoothed monthly sunspot number\n"
    "2026   5 2026.371   96.3   9.8\n"
    "2026   6 2026.453   92.8  10.4\n"
    "\n"
    "2026   7 2026.538   89.5  11.0\n";

// Each form is read twice, plain and behind a UTF-8 byte order mark, so the three bytes of the
// mark must hide neither the opening bracket of the JSON nor the comment sign of the text.
TEST(SsnTable, ReadsBothPublishedForms) {
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::string& text : {std::string(kSwpcJson), std::string(kSilsoText),
                                 bom + kSwpcJson, bom + kSilsoText}) {
    SsnTable table;
    std::string err;
    ASSERT_TRUE(ParseSsnTable("t", text, &table, &err)) << err;
    // The comment line and the blank line of the text form count as no month, so both forms give
    // three.
    EXPECT_EQ(table.by_month.size(), 3u) << text;
    float ssn = 0.0f;
    ASSERT_TRUE(FindMonth(table, 2026, 6, &ssn)) << text;
    // Exact equality holds because both forms must end at the same float, the one nearest to 92.8.
    EXPECT_EQ(ssn, 92.8f) << text;
    // A lookup never borrows a neighbour: 2026-08 lies just past the last row, and 2025-06 shares
    // only its month with a row.
    EXPECT_FALSE(FindMonth(table, 2026, 8, &ssn)) << text;
    EXPECT_FALSE(FindMonth(table, 2025, 6, &ssn)) << text;
  }
}

TEST(SsnTable, NamesTheFileAndLineOfABadRow) {
  const struct {
    std::string text;
    std::string err;
  } cases[] = {
      {"[\n{\"time-tag\":\"2026-05\",\"predicted_ssn\":96.3},\n"
       "{\"time-tag\":\"2026-13\",\"predicted_ssn\":92.8}\n]",
       "t:3: no \"time-tag\" of the form YYYY-MM"},
      {"[\n{\"time-tag\":\"2026-05\",\"predicted_ssn\":96.3},\n\n"
       "  {\"time-tag\":\"2026-06\",\"predicted_ssn\":null}]",
       "t:4: no number \"predicted_ssn\""},
      {"[{\"time-tag\":\"2026-05\",\"predicted_ssn\":96.3},\n"
       " {\"time-tag\":\"2026-05\",\"predicted_ssn\":97}]",
       "t:2: predicted_ssn: 2026-05 is given twice"},
      {"[{\"time-tag\":\"2026-05\",\"predicted_ssn\":-1}]",
       "t:1: predicted_ssn: not a sunspot number of 0 or more"},
      {"[\n{\"time-tag\":\"2026-05\",\n\"predicted_ssn\":96.3\n", "t:4: not valid JSON"},
      // Valid JSON whose number no double holds.
      {"[{\"time-tag\":\"2026-05\",\"predicted_ssn\":96.3},\n"
       " {\"time-tag\":\"2026-06\",\n  \"predicted_ssn\":1e999}]",
       "t:3: a number too large"},
      {"[\n 7\n]", "t:2: not a row {\"time-tag\": ..., \"predicted_ssn\": ...}"},
      {"[]", "t:1: no month in the table"},
      {"2026 5 2026.371 96.3 9.8\n2026 6 2026.453 92,8 10.4\n",
       "t:2: not a row of five numbers 'year month decimal-date forecast error'"},
      {"2026 5 2026.371 96.3\n",
       "t:1: not a row of five numbers 'year month decimal-date forecast error'"},
      {"# header\n2026 0 2026.0 96.3 9.8\n", "t:2: not a year and a month 1 to 12"},
      {"2026 5.5 2026.4 96.3 9.8\n", "t:1: not a year and a month 1 to 12"},
      {"2026 5 2026.371 96.3 9.8\n2026 5 2026.371 96.3 9.8\n",
       "t:2: forecast: 2026-05 is given twice"},
      {"# nothing but a comment\n\n", "t:3: no month in the table"},
  };
  for (const auto& c : cases) {
    SsnTable table;
    std::string err;
    EXPECT_FALSE(ParseSsnTable("t", c.text, &table, &err)) << c.text;
    EXPECT_EQ(err, c.err) << c.text;
  }
}

struct CommandRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs commands inside the test process with a fixed clock and a configuration directory under the
// test's own temporary one, so that neither the day of the run nor the user's station file can
// change a figure.
class SsnTableRun : public ::testing::Test {
 protected:
  // The arguments come by value because argv needs writable characters. The program name goes in
  // first: the pointers collected next lead into these strings, and a later insertion would move
  // them.
  CommandRun Command(std::vector<std::string> args, int stdin_fd = -1) {
    args.insert(args.begin(), "hfpath");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    CommandEnv env;
    env.stdin_fd = stdin_fd;
    env.now = 1782043200;  // 2026-06-21 12:00 UTC
    // A named local keeps the characters behind c_str() alive until the command has returned.
    const std::string config = dir_.path() + "/config";
    env.xdg_config_home = config.c_str();
    Output out, err;
    CommandRun run;
    run.status = RunCommandLine(static_cast<int>(argv.size()), argv.data(),
                                env, out, err);
    run.out = out.text();
    run.err = err.text();
    return run;
  }
  // Gives the first path only, enough for callers that ask for one far end. A failed run shows its
  // error text through the EXPECT before the parse throws on output that is not JSON.
  nlohmann::json Path(std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "json"});
    const CommandRun run = Command(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out).at(0);
  }
  TempDir dir_;
};

const std::vector<std::string> kPredict = {"predict", "--from", "FN20",
                                           "--to", "JO01", "--no-station",
                                           "--date", "2026-06-21"};

// Works on its own copy of the arguments, so the shared kPredict stays as it is from one call to
// the next.
std::vector<std::string> With(std::vector<std::string> args,
                              const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(SsnTableRun, PredictTakesTheMonthFromTheTableOnTheOldScale) {
  const std::string json = dir_.File("cycle.json", kSwpcJson);
  const std::string text = dir_.File("prediML.txt", kSilsoText);
  // 0.7 x 92.8, to two decimals: the figure the model runs with.
  nlohmann::json plain = Path(With(kPredict, {"--ssn", "64.96"}));
  for (const std::string& table : {json, text}) {
    nlohmann::json path = Path(With(kPredict, {"--ssn-table", table}));
    // Comparing the dumped text also checks how the number is written: 92.8 widened from float to
    // double would print a tail of further digits.
    EXPECT_EQ(path["ssn"].dump(), "92.8") << table;
    EXPECT_EQ(path["ssn_old_scale"].dump(), "64.96") << table;
    EXPECT_EQ(path["ssn_table"],
              (nlohmann::json{{"file", table}, {"month", "2026-06"}}));
    // The table run must match the run given 64.96 by hand, which shows that the converted figure,
    // not 92.8, reaches the model.
    EXPECT_EQ(path["hours"], plain["hours"]) << table;
    EXPECT_EQ(path["hops"], plain["hops"]) << table;
  }
  // --ssn and --flux win over the table.
  EXPECT_EQ(Path(With(kPredict, {"--ssn-table", json, "--ssn", "64.96"})),
            plain);

  // "-": the table on the command's standard input.
  const int fd = open(json.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const CommandRun piped =
      Command(With(kPredict, {"--ssn-table", "-", "--format", "json"}), fd);
  // Closed ahead of the assertion below, which leaves the test on failure and would otherwise leak
  // the descriptor.
  close(fd);
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(nlohmann::json::parse(piped.out).at(0)["hours"], plain["hours"]);

  const CommandRun table = Command(With(kPredict, {"--ssn-table", json}));
  EXPECT_NE(table.out.find("Date     2026-06-21  SSN 92.8 (table " + json +
                           ", 2026-06; 64.96 on the old scale)  model classic\n"),
            std::string::npos)
      << table.out;
  const CommandRun csv = Command(With(kPredict, {"--ssn-table", json, "--format", "csv"}));
  EXPECT_NE(csv.out.find(",2026-06-21,92.8,"), std::string::npos) << csv.out;
  // File and month share one CSV field, parted by a space.
  EXPECT_NE(csv.out.find(",64.96," + json + " 2026-06,classic,"), std::string::npos)
      << csv.out;
}

// The station file gives the table by bare name, and it is found in the station file's own
// directory. The start point comes from the same file, so the arguments name neither.
TEST_F(SsnTableRun, TheStationFileNamesATableBesideIt) {
  std::filesystem::create_directories(dir_.path() + "/config/hfpath");
  dir_.File("config/hfpath/cycle.txt", kSilsoText);
  dir_.File("config/hfpath/station", "from = FN20\nssn-table = cycle.txt\n");
  std::vector<std::string> args = {"predict", "--to", "JO01", "--date",
                                   "2026-07-01"};
  nlohmann::json path = Path(args);
  EXPECT_EQ(path["ssn"].dump(), "89.5");
  // July's row: 0.7 x 89.5 = 62.65.
  EXPECT_EQ(path["ssn_old_scale"].dump(), "62.65");
  // The command line's table wins over the file's.
  const std::string other = dir_.File("other.json", kSwpcJson);
  EXPECT_EQ(Path(With(args, {"--ssn-table", other}))["ssn_table"]["file"], other);
}

// The table ends at 2026-07, so 2026-08 has no figure, and 2027-06 shows that a matching month in
// another year does not serve. In bad.txt the June row is sound, yet the broken row after it still
// fails the whole table.
TEST_F(SsnTableRun, AMonthOutsideOrABadTableIsAUsageError) {
  const std::string json = dir_.File("cycle.json", kSwpcJson);
  const std::string bad =
      dir_.File("bad.txt", "2026 6 2026.453 92.8 10.4\n2026 7 x 89.5 11.0\n");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"predict", "--from", "FN20", "--to", "JO01", "--date", "2026-08-01",
        "--ssn-table", json},
       "hfpath: --ssn-table '" + json + "': no figure for 2026-08\n"},
      {{"map", "--from", "FN20", "--date", "2027-06-01", "--ssn-table", json,
        "--format", "csv"},
       "hfpath: --ssn-table '" + json + "': no figure for 2027-06\n"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn-table", bad},
       "hfpath: " + bad +
           ":2: not a row of five numbers 'year month decimal-date forecast "
           "error'\n"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn-table",
        dir_.path() + "/none.json"},
       "hfpath: --ssn-table '" + dir_.path() +
           "/none.json': No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Command(c.args);
    EXPECT_EQ(run.status, kExitUsage) << c.err;
    EXPECT_EQ(run.out, "") << c.err;
    // Only the first line of the error text is compared. With no newline at all, npos + 1 wraps to
    // 0 and the empty result fails the check.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err);
  }
}

TEST_F(SsnTableRun, TheMapTitleSaysTheTableGaveIt) {
  const std::string json = dir_.File("cycle.json", kSwpcJson);
  // The date is in May while the fixed clock stands in June, so the title proves that the date
  // picks the row: 0.7 x 96.3 = 67.41.
  const CommandRun run = Command({"map", "--from", "FN20", "--date", "2026-05-10",
                           "--ssn-table", json, "--utc", "12", "--format",
                           "svg", "--no-station"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("SSN 96.3 (table 2026-05, 67.41 old scale)"),
            std::string::npos);
}

}  // namespace
}  // namespace hfpath
