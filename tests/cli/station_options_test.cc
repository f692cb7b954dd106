/*
 * Tests the two steps that turn command-line words into a station: options are parsed and applied
 * one by one to a StationOptions, which is then resolved over the station file and the defaults
 * into a StationRun. Error cases compare the whole message, so its wording, the name and the
 * quoted value are part of what is fixed here. Most successful cases compare the one-line summary,
 * which shows at once which source won for each setting. A fixture supplies the environment, with
 * a temporary folder as XDG_CONFIG_HOME.
 */
#include "cli/station_options.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace hfpath {
namespace {

using test_support::MakeTempDir;

// The station options of `words` ("--power", "5", ...), applied in order.
bool Apply(std::vector<std::string> words, StationOptions* options,
           std::string* err) {
  std::vector<char*> argv;
  // Stands where main's argv has the program name. It is an array because argv needs writable
  // chars, which a string literal does not give.
  static char command[] = "predict";
  argv.push_back(command);
  // Must loop by reference: argv borrows the buffers of `words`, and pointers into a loop copy
  // would dangle. `words` is this function's own copy and is not resized afterwards.
  for (std::string& word : words) argv.push_back(word.data());
  std::vector<OptionArg> args;
  if (!ParseOptions(static_cast<int>(argv.size()), argv.data(),
                    kStationOptionSpecs, &args, err)) {
    return false;
  }
  for (const OptionArg& arg : args) {
    // Stops at the first option that is not applied; the options before it have already changed
    // `options`.
    if (ApplyStationOption(arg, options, err) != Applied::kDone) return false;
  }
  return true;
}

TEST(ApplyStationOption, BadValuesNameOptionAndValue) {
  // Values lie just outside a bound where there is one, such as 0.0099 or 30.5. "nan" needs care,
  // since it compares false with both bounds and would pass a test for "too low or too high". The
  // form with '=' gives the same message as two separate words, and a clash reads the same in
  // either order.
  const struct {
    std::vector<std::string> words;
    const char* err;
  } rows[] = {
      {{"--power", "0"}, "--power '0': not a power from 0.01 to 10000000 W"},
      {{"--power", "0.0099"}, "--power '0.0099': not a power from 0.01 to 10000000 W"},
      {{"--power=10000001"}, "--power '10000001': not a power from 0.01 to 10000000 W"},
      {{"--power", "nan"}, "--power 'nan': not a power from 0.01 to 10000000 W"},
      {{"--power", "inf"}, "--power 'inf': not a power from 0.01 to 10000000 W"},
      {{"--power", "100W"}, "--power '100W': not a power from 0.01 to 10000000 W"},
      {{"--power", ""}, "--power '': not a power from 0.01 to 10000000 W"},
      {{"--gain", "30.5"}, "--gain '30.5': not a gain from -30 to 30 dBi"},
      {{"--far-gain", "-31"}, "--far-gain '-31': not a gain from -30 to 30 dBi"},
      {{"--snr", "-20.01"}, "--snr '-20.01': not an SNR from -20 to 100 dB-Hz"},
      {{"--snr", "101"}, "--snr '101': not an SNR from -20 to 100 dB-Hz"},
      {{"--mode", "am"}, "--mode 'am': not cw, ssb, ft8 or wspr"},
      {{"--mode", "SSB"}, "--mode 'SSB': not cw, ssb, ft8 or wspr"},
      {{"--mode", "cw", "--snr", "30"}, "--mode and --snr exclude each other"},
      {{"--snr", "30", "--mode", "cw"}, "--mode and --snr exclude each other"},
  };
  for (const auto& row : rows) {
    // Fresh for each row, or the mode of one row would clash with the snr of another.
    StationOptions options;
    std::string err;
    EXPECT_FALSE(Apply(row.words, &options, &err)) << row.words[0];
    EXPECT_EQ(err, row.err) << row.words[0];
  }
}

// Both ends of a range belong to it. Power and snr are given twice to try both ends in one call:
// an option may be repeated on the command line, whereas a repeated key in a file is an error.
TEST(ApplyStationOption, BoundsAreAccepted) {
  StationOptions options;
  std::string err;
  EXPECT_TRUE(Apply({"--power", "0.01", "--power", "10000000", "--gain", "-30",
                     "--far-gain", "30", "--snr", "-20", "--snr", "100"},
                    &options, &err))
      << err;
}

// A temporary XDG_CONFIG_HOME with or without a station file.
class ResolveStationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    std::filesystem::create_directories(dir_ + "/hfpath");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void WriteStationFile(const std::string& text) {
    // Opening the stream truncates, so each call replaces the whole file.
    std::ofstream(dir_ + "/hfpath/station") << text;
  }
  // The station of `words` over the saved station file, if any.
  bool Resolve(std::vector<std::string> words) {
    // Options, result and message start empty on each call, so calls within a test do not affect
    // each other. Resolving is skipped when an option is already bad; either step leaves its
    // message in err_.
    StationOptions options;
    run_ = StationRun{};
    err_.clear();
    return Apply(std::move(words), &options, &err_) &&
           ResolveStation(options, Env(), &run_, &err_);
  }
  CommandEnv Env() const {
    CommandEnv env;
    // Borrows the buffer of dir_, which must stay unchanged while the result is in use.
    env.xdg_config_home = dir_.c_str();
    env.home = "/nonexistent";
    env.stdin_fd = -1;
    return env;
  }
  // "none" stands for a run without a station, which differs from the default station.
  std::string Summary() const {
    return run_.station ? StationSummary(*run_.station) : "none";
  }

  std::string dir_;
  StationRun run_;
  std::string err_;
};

// Adjacent string literals are joined, so writing D after a row's text appends the noise that
// applies when neither source names one.
#define D ", residential noise"
TEST_F(ResolveStationTest, CommandLineOverFileOverDefaults) {
  // "(default)" appears only while no station option is set: a file with just `from` keeps it, and
  // `--power 5` removes it. A mode brings its own SNR, for example 13 dB-Hz for FT8, while a bare
  // snr shows no mode. Giving --snr over a file with power 400 and ft8 keeps the 400 W but drops
  // the mode. Gain and antenna replace each other in the same way at each end of the path.
  const struct {
    const char* file;  // nullptr: no file
    std::vector<std::string> words;
    const char* station;
  } rows[] = {
      {nullptr, {}, "100 W, dipole@10 / dipole@10, SSB (44 dB-Hz), residential noise (default)"},
      {"from = FN20\n", {},
       "100 W, dipole@10 / dipole@10, SSB (44 dB-Hz), residential noise (default)"},
      {nullptr, {"--power", "5"}, "5 W, dipole@10 / dipole@10, SSB (44 dB-Hz)" D},
      {nullptr, {"--gain", "-3"}, "100 W, -3 dBi / dipole@10, SSB (44 dB-Hz)" D},
      {nullptr, {"--snr", "30"}, "100 W, dipole@10 / dipole@10, 30 dB-Hz" D},
      {nullptr, {"--mode", "wspr", "--far-gain", "2.5"},
       "100 W, dipole@10 / 2.5 dBi, WSPR (6 dB-Hz)" D},
      {nullptr, {"--power", "1000", "--mode", "cw"},
       "1000 W, dipole@10 / dipole@10, CW (24 dB-Hz)" D},
      {nullptr, {"--power", "10000000", "--power", "0.01"},
       "0.01 W, dipole@10 / dipole@10, SSB (44 dB-Hz)" D},
      {"power = 400\nmode = ft8\n", {}, "400 W, dipole@10 / dipole@10, FT8 (13 dB-Hz)" D},
      {"power = 400\nmode = ft8\n", {"--power", "5"},
       "5 W, dipole@10 / dipole@10, FT8 (13 dB-Hz)" D},
      {"power = 400\nmode = ft8\n", {"--snr", "20"},
       "400 W, dipole@10 / dipole@10, 20 dB-Hz" D},
      {"snr = 20\ngain = 6\n", {"--mode", "cw"},
       "100 W, 6 dBi / dipole@10, CW (24 dB-Hz)" D},
      // The antennas and the noise, and a fixed gain on the command line
      // over the file's antenna.
      {nullptr, {"--antenna", "yagi@15", "--far-antenna", "vertical", "--noise", "quiet"},
       "100 W, yagi@15 / vertical, SSB (44 dB-Hz), quiet noise"},
      {"antenna = isotrope\nnoise = city\n", {"--gain", "3"},
       "100 W, 3 dBi / dipole@10, SSB (44 dB-Hz), city noise"},
      {"gain = 3\n", {"--antenna", "dipole@20.5"},
       "100 W, dipole@20.5 / dipole@10, SSB (44 dB-Hz)" D},
      // --no-station with station options: those alone, on the defaults.
      {"power = 400\n", {"--no-station", "--mode", "cw"},
       "100 W, dipole@10 / dipole@10, CW (24 dB-Hz)" D},
      {"power = 400\n", {"--no-station"}, "none"},
  };
  for (const auto& row : rows) {
    // Clears the file of the row before, so a row with nullptr runs without one. Removing a file
    // that is not there is no error.
    std::filesystem::remove(dir_ + "/hfpath/station");
    if (row.file) WriteStationFile(row.file);
    ASSERT_TRUE(Resolve(row.words)) << err_;
    EXPECT_EQ(Summary(), row.station) << (row.file ? row.file : "no file");
  }
}
#undef D

TEST_F(ResolveStationTest, FromOfTheFile) {
  WriteStationFile("# home\nfrom = Home=FN20\n");
  ASSERT_TRUE(Resolve({})) << err_;
  ASSERT_TRUE(run_.from.has_value());
  EXPECT_EQ(run_.from->label, "Home");
  // FN20 is a field and a square, and the point is the square's centre. F and 2 give -180 + 5 x 20
  // + 2 x 2 = -76, plus half of 2 degrees: -75. N and 0 give -90 + 13 x 10 + 0 = 40, plus half a
  // degree: 40.5.
  EXPECT_FLOAT_EQ(run_.from->lat_deg, 40.5f);
  EXPECT_FLOAT_EQ(run_.from->lon_deg, -75.0f);
  // The saved position goes with the rest of the file, so the caller gets no start point from it.
  ASSERT_TRUE(Resolve({"--no-station"})) << err_;
  EXPECT_FALSE(run_.from.has_value());
}

TEST_F(ResolveStationTest, BadValuesOfTheFileNameFileAndLine) {
  const std::string file = dir_ + "/hfpath/station";
  // With two bad values the earlier line is reported, not the earlier key of some fixed order: the
  // snr and gain rows hold the same lines swapped and give different messages.
  const struct {
    const char* text;
    std::vector<std::string> words;
    std::string err;
  } rows[] = {
      {"power = 0\n", {}, file + ":1: power '0': not a power from 0.01 to 10000000 W"},
      // Checked even where the command line replaces it.
      {"\npower = 0\n", {"--power", "5"},
       file + ":2: power '0': not a power from 0.01 to 10000000 W"},
      // The first bad line of the file.
      {"snr = 200\ngain = 40\n", {}, file + ":1: snr '200': not an SNR from -20 to 100 dB-Hz"},
      {"gain = 40\nsnr = 200\n", {}, file + ":1: gain '40': not a gain from -30 to 30 dBi"},
      {"mode = am\n", {}, file + ":1: mode 'am': not cw, ssb, ft8 or wspr"},
      {"from = XX99\n", {}, file + ":1: from 'XX99': not a locator or latitude,longitude"},
      {"far-gain = \n", {}, file + ":1: far-gain '': not a gain from -30 to 30 dBi"},
      {"pwr = 5\n", {}, file + ":1: unknown key 'pwr'"},
      {"", {"--station", dir_ + "/none"},
       "--station '" + dir_ + "/none': No such file or directory"},
      {"", {"--station", dir_ + "/hfpath/station", "--no-station"},
       "--station and --no-station exclude each other"},
  };
  for (const auto& row : rows) {
    // An empty text still creates the file. The last row names that file with --station, so it
    // exists and only the clash with --no-station can fail.
    WriteStationFile(row.text);
    EXPECT_FALSE(Resolve(row.words)) << row.text;
    EXPECT_EQ(err_, row.err) << row.text;
  }
}

}  // namespace
}  // namespace hfpath
