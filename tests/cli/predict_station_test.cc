// hfpath predict with a station and the long path, as a user runs it: the
// built program, a saved station file in a temporary XDG_CONFIG_HOME, and
// the output read back by Python's csv and json modules.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli_harness.h"
#include "support/run_program.h"

namespace hfpath {
namespace {

using test_support::ProgramRun;
using test_support::RunPython;
using test_support::RunWithArgs;
using test_support::TempDir;

// GoogleTest builds a new fixture for each test, so each has its own directory and starts with no
// saved station. Within one test the directory is shared by its runs, and a file saved for one run
// stays in effect for the next until it is replaced or removed.
class PredictStation : public ::testing::Test {
 protected:
  // Makes the directory but no station file, so a test that saves nothing runs as a user without
  // one.
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() + "/.config/hfpath");
  }
  // RunWithArgs points XDG_CONFIG_HOME at dir/.config.
  ProgramRun Run(std::vector<std::string> args) {
    return RunWithArgs(HFPATH_EXE, args, "", dir_.path());
  }
  std::string StationFile() const { return dir_.path() + "/.config/hfpath/station"; }
  void SaveStation(const std::string& text) {
    dir_.File(".config/hfpath/station", text);
  }
  // Runs the program with JSON output and takes the answer by way of Python. The status check is
  // an EXPECT because an ASSERT cannot be used in a function that returns a value, so a failed run
  // still goes on to the parse.
  nlohmann::json Json(std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "json"});
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(RunPython(kReadJson, run.out));
  }

  // Loading and dumping again means that the C++ side sees only what Python's parser accepted.
  static constexpr char kReadJson[] = R"(
import json, sys
print(json.dumps(json.load(open(sys.argv[1]))))
)";
  TempDir dir_;
};

// The base command of most runs here. The date is fixed so that the figures do not change with the
// day of the run.
const std::vector<std::string> kPath = {"predict", "--from", "FN20", "--to", "JO01",
                                        "--ssn",   "100",    "--date", "2026-06-21"};

// The additions go after the base options, so a further --to becomes a second far end after JO01
// and does not replace it.
std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args = kPath;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(PredictStation, SavedStationUnderTheCommandLine) {
  SaveStation("# the shack\nfrom = Shack=FN20xr\npower = 400\nmode = ft8\n");
  // The file's from stands in for --from; its settings put a station in effect.
  nlohmann::json paths = Json({"predict", "--to", "JO01", "--ssn", "100"});
  EXPECT_EQ(paths[0]["from"]["label"], "Shack");
  EXPECT_EQ(paths[0]["station"]["power_w"].get<float>(), 400.0f);
  EXPECT_EQ(paths[0]["station"]["mode"], "ft8");
  EXPECT_EQ(paths[0]["station"]["snr_dbhz"].get<float>(), 13.0f);
  // The command line wins key by key; an snr replaces the file's mode.
  paths = Json(With({"--power", "50", "--snr", "20.5"}));
  EXPECT_EQ(paths[0]["from"]["label"], "FN20");
  EXPECT_EQ(paths[0]["station"]["power_w"].get<float>(), 50.0f);
  EXPECT_TRUE(paths[0]["station"]["mode"].is_null());
  EXPECT_EQ(paths[0]["station"]["snr_dbhz"].get<float>(), 20.5f);
  // --no-station reads nothing of the file, a broken one included; the
  // options alone still make a station.
  SaveStation("pwr = 5\n");
  paths = Json(With({"--no-station"}));
  EXPECT_TRUE(paths[0]["station"].is_null());
  paths = Json(With({"--no-station", "--power", "1000", "--mode", "cw"}));
  EXPECT_EQ(paths[0]["station"],
            nlohmann::json::parse(R"({"power_w": 1000.0, "gain_dbi": null,
              "far_gain_dbi": null, "mode": "cw", "snr_dbhz": 24.0,
              "antenna": "dipole@10", "far_antenna": "dipole@10",
              "noise": "residential", "default": false})"));
  // Isotropes and fixed gains give their gains; nothing given is the default.
  paths = Json(With({"--no-station", "--antenna", "isotrope", "--far-gain", "2.5"}));
  EXPECT_EQ(paths[0]["station"]["gain_dbi"].get<float>(), 0.0f);
  EXPECT_EQ(paths[0]["station"]["far_gain_dbi"].get<float>(), 2.5f);
  EXPECT_TRUE(paths[0]["station"]["far_antenna"].is_null());
  SaveStation("from = Shack=FN20xr\n");
  paths = Json({"predict", "--to", "JO01", "--ssn", "100"});
  EXPECT_EQ(paths[0]["station"]["default"], true);
  EXPECT_EQ(paths[0]["station"]["antenna"], "dipole@10");
}

// The empty newline argument leaves the line ends to the csv module, and strict makes it raise an
// error on malformed input where it would otherwise guess.
constexpr char kReadCsv[] = R"(
import csv, json, sys
print(json.dumps(list(csv.DictReader(open(sys.argv[1], newline=''), strict=True))))
)";

// With a station, Python reads the CSV and checks, row by row, what a station changes and
// what it leaves: the classic figures stay, open and the station LUF agree.
constexpr char kCheckCsv[] = R"(
import csv, json, sys
rows = list(csv.DictReader(open(sys.argv[1], newline=''), strict=True))
for r in rows:
    muf = float(r['muf_mhz'])
    if r['station_luf_mhz'] != '':
        assert 1 <= float(r['station_luf_mhz']) < muf, r
    # Open when the best band's reliability reaches 0.5.
    assert (r['open'] == 'true') == (float(r['best_rel']) >= 0.5), r
print(json.dumps(rows))
)";

TEST_F(PredictStation, StationLufInEveryFormatShortAndLong) {
  const std::vector<std::string> station = {"--power", "1000", "--mode", "cw",
                                            "--path", "both", "--to", "PM95"};
  ProgramRun run =
      Run(With({"--format", "csv", "--path", "both", "--to", "PM95", "--no-station"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto plain = nlohmann::json::parse(RunPython(kReadCsv, run.out));
  std::vector<std::string> args = With(station);
  args.insert(args.end(), {"--format", "csv"});
  run = Run(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = nlohmann::json::parse(RunPython(kCheckCsv, run.out));
  ASSERT_EQ(rows.size(), 4u * 24u);
  int open = 0, closed = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Each far end short, then long.
    EXPECT_EQ(rows[i]["to"], i < 48 ? "JO01" : "PM95") << i;
    EXPECT_EQ(rows[i]["path"], (i / 24) % 2 == 0 ? "short" : "long") << i;
    EXPECT_EQ(plain[i]["station_luf_mhz"], "") << i;
    for (const char* key : {"muf_mhz", "luf_mhz", "distance_km", "azimuth_deg", "hops"}) {
      EXPECT_EQ(rows[i][key], plain[i][key]) << key << " " << i;
    }
    (rows[i]["open"] == "true" ? open : closed)++;
  }
  EXPECT_GT(open, 0);
  EXPECT_GT(closed, 0);
  // The long way: the short azimuth turned by 180 degrees, more hops.
  const float short_azimuth = std::stof(rows[0]["azimuth_deg"].get<std::string>());
  EXPECT_EQ(std::stof(rows[24]["azimuth_deg"].get<std::string>()),
            short_azimuth + 180.0f);
  EXPECT_GT(std::stof(rows[24]["hops"].get<std::string>()),
            std::stof(rows[0]["hops"].get<std::string>()));

  // JSON: the same station LUFs, and bands open only above them.
  const nlohmann::json paths = Json(With(station));
  ASSERT_EQ(paths.size(), 4u);
  const float band_mhz[] = {1.85f, 3.6f, 5.36f, 7.1f, 10.12f, 14.1f,
                            18.1f, 21.2f, 24.93f, 28.5f, 50.1f};
  const char* band_name[] = {"160m", "80m", "60m", "40m", "30m", "20m",
                             "17m",  "15m", "12m", "10m", "6m"};
  for (size_t p = 0; p < paths.size(); ++p) {
    EXPECT_EQ(paths[p]["path"], p % 2 == 0 ? "short" : "long");
    for (size_t h = 0; h < 24; ++h) {
      const auto& hour = paths[p]["hours"][h];
      const auto& row = rows[p * 24 + h];
      std::vector<std::string> bands;
      if (hour["station_luf_mhz"].is_null()) {
        EXPECT_EQ(row["station_luf_mhz"], "");
      } else {
        const float sluf = hour["station_luf_mhz"].get<float>();
        EXPECT_EQ(std::stof(row["station_luf_mhz"].get<std::string>()), sluf);
        EXPECT_LT(sluf, hour["muf_mhz"].get<float>());
      }
      // The open bands are those of reliability 0.5 and up, each band's
      // figures at its frequency; an hour is open when one band is.
      const auto& figures = hour["band_figures"];
      ASSERT_EQ(figures.size(), std::size(band_mhz));
      for (size_t b = 0; b < std::size(band_mhz); ++b) {
        EXPECT_EQ(figures[b]["band"], band_name[b]);
        EXPECT_EQ(figures[b]["mhz"].get<float>(), band_mhz[b]);
        const float rel = figures[b]["rel"].get<float>();
        EXPECT_TRUE(rel >= 0.0f && rel <= 1.0f);
        EXPECT_EQ(figures[b]["open"], rel >= 0.5f);
        if (rel >= 0.5f) bands.push_back(band_name[b]);
      }
      EXPECT_EQ(hour["open"], !bands.empty());
      EXPECT_EQ(hour["bands"].get<std::vector<std::string>>(), bands) << p << " " << h;
    }
  }

  // Table and bands: the station line; the table's SLUF column.
  args = With({"--power", "1000", "--mode", "cw"});
  run = Run(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\nstation: 1000 W, dipole@10 / dipole@10, CW (24 dB-Hz), "
                         "residential noise\n\n"
                         "UTC   MUF   FOT   LUF  SLUF  best   rel  open\n"),
            std::string::npos)
      << run.out;
  args.insert(args.end(), {"--format", "bands", "--path", "long"});
  run = Run(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  long path\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nstation: 1000 W"), std::string::npos) << run.out;
}

// The chart is the classic screen, which knows no station.
TEST_F(PredictStation, ChartIsUnchangedByAStation) {
  const ProgramRun plain = Run(With({"--format", "chart"}));
  const ProgramRun station =
      Run(With({"--format", "chart", "--power", "5", "--mode", "wspr"}));
  // Stops here if the plain run failed, since two failed runs with empty output would compare
  // equal.
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(station.status, 0) << station.err;
  EXPECT_EQ(station.out, plain.out);
}

TEST_F(PredictStation, HelpNamesTheStationFile) {
  const ProgramRun run = Run({"predict", "--help"});
  EXPECT_EQ(run.status, 0);
  // Only these pieces are looked for, so the wording around them can change without breaking the
  // test.
  for (const char* text : {"--power W", "--far-gain DBI", "--snr DBHZ", "--path P",
                           "--no-station", "$XDG_CONFIG_HOME/hfpath/station",
                           "~/.config/hfpath/station"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace hfpath
