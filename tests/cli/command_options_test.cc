// The option handling of hfpath predict and hfpath map, run in this process
// through the CommandEnv seam: tables of argument lists with the exit
// status, standard output and standard error each must give.  What only a
// process shows (signals, terminals, descriptors, files being replaced) is
// tested on the built program (predict_test.cc, tests/e2e).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/command_harness.h"

namespace hfpath {
namespace {

using test_support::CommandRun;
using test_support::InProcess;

// Takes `a` by value, so the shared constants below stay as they are. `b` goes behind it, which
// puts the options a row adds last on the command line.
std::vector<std::string> Join(std::vector<std::string> a,
                              const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Names no far end, so that tests can add one of their own or expect the error for lacking it.
// There is no --date either: such runs use the day of the harness's fixed clock, 2026-06-21.
const std::vector<std::string> kPredict = {"predict", "--from", "FN20", "--ssn", "100"};
// Must stay below kPredict: constants of one file that are built at run time are built in the
// order they are defined, and this one copies the other.
const std::vector<std::string> kPath = Join(kPredict, {"--to", "JO01"});

// A usage error: one line naming the option and the value, the hint, exit
// status 2, nothing on standard output.
struct UsageCase {
  std::vector<std::string> args;
  // The text between "hfpath: " and the end of the line.
  std::string err;           // without the hint
  // Matters to the rows that give '-' as a file name.
  std::string input = "";    // standard input
  // The content of the file, not its name; null means the row runs with no such file.
  const char* saved = nullptr;  // the saved station file, or none
};

// Runs each row in the same folder and compares the whole of standard error, so one more warning
// or a second line fails the row too. `hint` is the last line, newline included, and differs
// between the commands.
void ExpectUsageErrors(InProcess& run, const std::vector<UsageCase>& cases,
                       const std::string& hint) {
  // Lies under the XDG_CONFIG_HOME that InProcess sets, which is how the run comes to find it.
  const std::string station = run.dir() + "/.config/hfpath/station";
  for (const UsageCase& c : cases) {
    // A station saved for one row would otherwise still apply to the next. Removing a file that
    // does not exist is no error here.
    std::filesystem::remove(station);
    if (c.saved != nullptr) run.File(".config/hfpath/station", c.saved);
    const CommandRun r = run.Run(c.args, c.input);
    // The expected message is also the label of the checks, since the rows have no names.
    EXPECT_EQ(r.err, "hfpath: " + c.err + "\n" + hint) << c.err;
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
  }
}

// The rows cover positions, sunspot numbers, dates, files, station options and the saved station
// in turn. They share one folder, so the files written first serve them all, and each expected
// text quotes the value as it was typed.
TEST(PredictOptions, UsageErrorsSayWhatIsWrongAndWriteNothing) {
  InProcess run;
  run.File("targets.txt", "# far ends\nJO01\n\nXX99\n");
  // The 500.0 is on the newer scale of sunspot numbers. 500 times 0.7 is the 350 of the expected
  // message, above the limit of 300.
  run.File("strong.txt", "2026 6 2026.453 500.0 10.4\n");
  // The third line is the bad one. Its message quotes 'JO01 x' without the carriage return, and
  // the two good lines before it must pass despite theirs.
  run.File("crlf.txt", "JO01\r\nFN20\r\nJO01 x\r\n");
  // The name holds a sequence that sets a terminal's title, ended by \x07, and one that sets a
  // colour. With both taken out, "t.txt" is left, as the message must show it.
  run.File("t\x1b]0;title\x07\x1b[31m.txt", "XX99\n");
  // Errors in the saved station name the file by its full path, so the rows need it to build their
  // expected text.
  const std::string station = run.dir() + "/.config/hfpath/station";
  // Leaves the far end to the row, for the cases of --to, --to-file and --fixed.
  const auto with = [](std::vector<std::string> more) { return Join(kPredict, more); };
  // Has a valid far end already, so the value the row adds is the one thing wrong.
  const auto path = [](std::vector<std::string> more) { return Join(kPath, more); };
  const std::string kNotAPosition = "not a locator or latitude,longitude";
  // Values that begin with a minus, as in `--to -40N,3` or `--fixed -1`, must reach the check of
  // their own option and not be taken for options. A flux of 346 gives the number 300.43 and is
  // refused, while 345 gives 299.35 and passes in the next test. /dev/zero has no newline, so the
  // limit on the length of a line is what ends the reading. The saved station is checked even
  // where an option overrides it: `--gain 3` does not hide the bad gain in the file.
  ExpectUsageErrors(run, {
      {with({"--to", "XX99"}), "--to 'XX99': " + kNotAPosition},
      {with({"--to", "JO01", "--to=95N,0"}), "--to '95N,0': latitude outside -90..90"},
      {with({"--to", "-40N,3"}), "--to '-40N,3': a sign and N or S on the latitude"},
      // Not a number with a hemisphere letter after it.
      {with({"--to", "0,nan"}), "--to '0,nan': " + kNotAPosition},
      {with({"--to", "0,1e400"}), "--to '0,1e400': longitude outside -180..180"},
      {{"predict", "--to", "JO01", "--ssn", "100"}, "--from is required"},
      {{"predict", "--from", "nowhere", "--to", "JO01", "--ssn", "100"},
       "--from 'nowhere': " + kNotAPosition},
      {kPredict, "a far end is required (--to, --to-file or --fixed)"},
      {{"predict", "--from", "FN20", "--to", "JO01"}, "--ssn, --flux or --ssn-table is required"},
      {path({"--flux", "150"}), "--ssn and --flux exclude each other"},
      // Standard input holds one file.
      {{"predict", "--from", "FN20", "--to-file", "-", "--station", "-", "--ssn", "1"},
       "--to-file '-' and --station '-' both read standard input: give one of "
       "them a file"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn-table", "-",
        "--to-file=-"},
       "--ssn-table '-' and --to-file '-' both read standard input: give one of "
       "them a file"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn", "0"},
       "--ssn '0': not a sunspot number above 0"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn", "nan"},
       "--ssn 'nan': not a sunspot number above 0"},
      // Above the highest the model takes.
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn", "300.01"},
       "--ssn '300.01': a sunspot number above 300, the highest taken (the "
       "highest smoothed one on record is 285)"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn", "1e20"},
       "--ssn '1e20': a sunspot number above 300, the highest taken (the "
       "highest smoothed one on record is 285)"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn-table", "strong.txt",
        "--date", "2026-06-21"},
       "--ssn-table 'strong.txt': the figure for 2026-06 (350 on the older "
       "scale) is above 300, the highest taken"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--flux", "64.9"},
       "--flux '64.9': a flux below 65"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--flux", "346"},
       "--flux '346': its sunspot number 300.43 is above 300, the highest taken"},
      {{"predict", "--from", "FN20", "--to", "JO01", "--flux", "1e20"},
       "--flux '1e20': its sunspot number is above 300, the highest taken"},
      {path({"--date", "2025-02-29"}), "--date '2025-02-29': February 2025 has no day 29"},
      {path({"--date", "13-01"}), "--date '13-01': no month 13"},
      {path({"--date", "21.6."}), "--date '21.6.': not a date (YYYY-MM-DD or MM-DD)"},
      {with({"--fixed", "16"}), "--fixed '16': not a fixed point 1 to 15, or all"},
      {with({"--fixed", "0"}), "--fixed '0': not a fixed point 1 to 15, or all"},
      // Once multiplied on past the range of int.
      {with({"--fixed", "99999999999"}),
       "--fixed '99999999999': not a fixed point 1 to 15, or all"},
      {with({"--fixed", "-1"}), "--fixed '-1': not a fixed point 1 to 15, or all"},
      {path({"--format", "xml"}),
       "--format 'xml': not table, bands, chart, csv, json or jsonl"},
      {path({"--color", "yes"}), "--color 'yes': not auto, always or never"},
      {path({"--bogus"}), "unknown option '--bogus'"},
      {with({"--to"}), "option '--to' needs a value"},
      {path({"FN20"}), "unexpected argument 'FN20'"},
      {with({"--to-file", "missing.txt"}), "--to-file 'missing.txt': No such file or directory"},
      {path({"--to-file", "targets.txt"}),
       "targets.txt:4: 'XX99': " + kNotAPosition},
      {with({"--to-file", "crlf.txt"}), "crlf.txt:3: 'JO01 x': " + kNotAPosition},
      // The file's name reaches the terminal without its escape sequences.
      {with({"--to-file", "t\x1b]0;title\x07\x1b[31m.txt"}),
       "t.txt:1: 'XX99': " + kNotAPosition},
      {with({"--to-file", "-"}), "standard input:2: 'FN2': " + kNotAPosition,
       "FN20\n\x1b[2JFN2\n"},
      // Files without end are refused, not read until the memory is gone.
      {with({"--to-file", "/dev/zero"}),
       "--to-file '/dev/zero': line 1 is longer than 4096 bytes"},
      {with({"--to-file", "-"}), "--to-file '-': line 1 is longer than 4096 bytes",
       std::string(5000, 'A')},
      {path({"--station", "/dev/zero"}),
       "--station '/dev/zero': line 1 is longer than 4096 bytes"},
      // The station options and the saved station file.
      {path({"--power", "0"}), "--power '0': not a power from 0.01 to 10000000 W"},
      {path({"--power", "1e-400"}), "--power '1e-400': not a power from 0.01 to 10000000 W"},
      {path({"--gain", "inf"}), "--gain 'inf': not a gain from -30 to 30 dBi"},
      {path({"--gain", "1e99999999999"}),
       "--gain '1e99999999999': not a gain from -30 to 30 dBi"},
      {path({"--mode", "am"}), "--mode 'am': not cw, ssb, ft8 or wspr"},
      {path({"--mode", "cw", "--snr", "30"}), "--mode and --snr exclude each other"},
      // The antennas, the noise and --per-band.
      {path({"--antenna", "beam"}),
       "--antenna 'beam': not isotrope, dipole@H, vertical or yagi@H"},
      {path({"--far-antenna", "dipole"}),
       "--far-antenna 'dipole': not isotrope, dipole@H, vertical or yagi@H"},
      {path({"--antenna", "dipole@1"}), "--antenna 'dipole@1': not a height from 2 to 100 m"},
      {path({"--far-antenna", "yagi@100.5"}),
       "--far-antenna 'yagi@100.5': not a height from 2 to 100 m"},
      {path({"--antenna", "yagi@x"}), "--antenna 'yagi@x': not a height from 2 to 100 m"},
      {path({"--gain", "3", "--antenna", "vertical"}),
       "--gain and --antenna exclude each other"},
      {path({"--far-antenna", "isotrope", "--far-gain", "3"}),
       "--far-gain and --far-antenna exclude each other"},
      {path({"--noise", "loud"}), "--noise 'loud': not city, residential, rural or quiet"},
      {path({"--per-band"}), "--per-band: only with --format csv"},
      {kPath, station + ":1: antenna 'dipole@200': not a height from 2 to 100 m", "",
       "antenna = dipole@200\n"},
      {kPath, station + ":2: gain and antenna exclude each other", "",
       "gain = 3\nantenna = vertical\n"},
      {kPath, station + ":1: noise 'suburban': not city, residential, rural or quiet", "",
       "noise = suburban\n"},
      {path({"--path", "sideways"}), "--path 'sideways': not short, long or both"},
      {path({"--path", "long", "--format", "chart"}),
       "--path 'long': not with --format chart, which shows the short path only"},
      {path({"--format", "chart", "--path=both"}),
       "--path 'both': not with --format chart, which shows the short path only"},
      {kPath, station + ":4: unknown key 'pwr'", "", "# mine\npower = 100\n\npwr = 5\n"},
      {kPath, station + ":2: repeated key 'power'", "", "power = 100\npower = 5\n"},
      {kPath, station + ":2: mode and snr exclude each other", "", "snr = 24\nmode = cw\n"},
      {path({"--gain", "3"}), station + ":1: gain '3 dBi': not a gain from -30 to 30 dBi",
       "", "gain = 3 dBi\n"},
      {path({"--station", "nowhere"}), "--station 'nowhere': No such file or directory"},
      {path({"--station", "nowhere", "--no-station"}),
       "--station and --no-station exclude each other"},
      {{"predict", "--to", "JO01", "--ssn", "100"}, "--from is required", "", "power = 5\n"},
      {{"predict", "--to", "JO01", "--ssn", "100"},
       station + ":1: from 'XX99': " + kNotAPosition, "", "from = XX99\n"},
  }, "Try 'hfpath predict --help'.\n");

  // No command is recognised in these rows, so the hint points to the general help. The harness
  // adds no --model here, because the first word is neither predict nor map. The station left by
  // the last row above is removed before the first run.
  ExpectUsageErrors(run, {
      {{"forecast"}, "unknown command 'forecast'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--version", "x"}, "unexpected argument 'x'"},
  }, "Try 'hfpath --help'.\n");
}

// What a value reads as, where it shows: standard output holds each of
// `shown`, standard error is `err`, the status 0.
TEST(PredictOptions, ValuesReadAsTheUserMeansThem) {
  // No station is saved in this folder, so the station line of the output shows the defaults
  // together with what the row sets.
  InProcess run;
  // Each piece in `shown` is searched for anywhere in the output. The newlines and commas around a
  // value fix its place: ",300," cannot match a longer number such as 1300 or 300.5.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> shown;
    // Left empty, it demands that the run prints nothing on standard error, so a warning has to be
    // spelled out in its row.
    std::string err = "";
  } cases[] = {
      // Too small for a float: 0, not out of range.
      {{"predict", "--from", "1e-400,1e-46", "--to", "JO01", "--ssn", "100",
        "--format", "csv"},
       {"\n\"1e-400,1e-46\",JO01,0,0,51.5,1,"}},
      // -0 is 0, in the header and in JSON.
      {Join(kPath, {"--gain", "-0", "--far-gain", "-0.0"}),
       {"station: 100 W, 0 dBi / 0 dBi, SSB (44 dB-Hz), residential noise\n"}},
      {Join(kPath, {"--gain", "-0", "--far-gain", "-0", "--format", "json"}),
       {"\"gain_dbi\":0.0,", "\"far_gain_dbi\":0.0,"}},
      {Join(kPath, {"--snr", "-0", "--format", "json"}), {"\"snr_dbhz\":0.0,"}},
      // The highest sunspot number taken, and the highest flux.
      {{"predict", "--from", "FN20", "--to", "JO01", "--ssn", "300", "--format", "csv"},
       {",2026-06-21,300,"}},
      {{"predict", "--from", "FN20", "--to", "JO01", "--flux", "345", "--format", "csv"},
       {",2026-06-21,299.35,"},
       "hfpath: warning: a flux of 345 is above 245, where its sunspot number "
       "may be inaccurate\n"},
      // The flux as given, not as its nearest float (245.00002).
      {{"predict", "--from", "FN20", "--to", "JO01", "--flux", "245.00001",
        "--format", "csv"},
       {",2026-06-21,200,"},
       "hfpath: warning: a flux of 245.00001 is above 245, where its sunspot "
       "number may be inaccurate\n"},
      // Leading zeros, and --fixed given as many digits as the user likes.
      {Join(kPredict, {"--fixed", "0009", "--date", "0006-06-21"}),
       {"To       W.Europe (London, England)  51.5,0.1\n"}},
      // The fixed points' own names, without the menu's "To " and blank.
      {Join(kPredict, {"--fixed", "1", "--format", "csv"}),
       {"\nFN20,E.Coast USA (Wash.D.C.),40.5,-75,38,-75,"}},
      {Join(kPredict, {"--fixed", "3", "--format", "json"}),
       {"\"to\":{\"label\":\"Carribean (Bonaire)\","}},
      {Join(kPredict, {"--fixed", "1", "--fixed", "09", "--format", "bands"}),
       {"To       E.Coast USA (Wash.D.C.)  38,-75\n"}},
      // The chart stays the classic screen, with the menu's label.
      {Join(kPredict, {"--fixed", "1", "--format", "chart"}),
       {"From FN20  To E.Coast USA (Wash.D.C.)\n"}},
  };
  // A longitude of 1e-46 is below the smallest float above zero (about 1.4e-45), and 1e-400 is
  // below even the range of double; both must read as 0. The flux of 245.00001 shows that the
  // warning compares and prints what was typed, while the sunspot number still comes out as 200.
  for (const auto& c : cases) {
    const CommandRun r = run.Run(c.args);
    // The printed argument list names the row in each failure.
    const std::string name = ::testing::PrintToString(c.args);
    // Standard error is added to the label, since it tells why a run failed.
    EXPECT_EQ(r.status, 0) << name << r.err;
    EXPECT_EQ(r.err, c.err) << name;
    for (const std::string& text : c.shown) {
      // A missing piece is reported with the whole output, so that a changed layout can be told
      // from a wrong value.
      EXPECT_NE(r.out.find(text), std::string::npos) << name << " lacks " << text
                                                     << " in\n" << r.out;
    }
  }
}

// One date and one hour, which makes one map. Rows that add another --utc give the option twice,
// and the later value is the one that counts: `--utc 18 --utc all` asks for the whole day.
const std::vector<std::string> kMap = {"map", "--from", "FN20", "--ssn", "100",
                                       "--date", "2026-06-21", "--utc", "18"};

// Uses the same checker as predict, with the hint of the map command. Bad values of shared options
// such as --station and --ssn must give the same words in both commands.
TEST(MapOptions, UsageErrorsSayWhatIsWrongAndWriteNothing) {
  InProcess run;
  // kMap alone is a valid command, so the options a row adds are what makes it fail.
  const auto with = [](std::vector<std::string> more) { return Join(kMap, more); };
  // The rows on -o check the file name against the format. Which option comes first makes no
  // difference: `--format csv -o map.svg` and `-o map.JSON --format jsonl` are both refused. The
  // name "day" has no extension and so chooses no format, which leaves --utc all as wrong as it is
  // without -o. The extension is quoted in the case it was typed in, '.TXT', but the format it
  // names is given in small letters.
  ExpectUsageErrors(run, {
      {with({"--colour", "never"}), "unknown option '--colour'"},
      {with({"--station", "/dev/zero"}),
       "--station '/dev/zero': line 1 is longer than 4096 bytes"},
      {{"map", "--ssn", "100"}, "--from is required"},
      {{"map", "--from", "FN20"}, "--ssn, --flux or --ssn-table is required"},
      {{"map", "--from", "FN20", "--ssn", "1e30"},
       "--ssn '1e30': a sunspot number above 300, the highest taken (the "
       "highest smoothed one on record is 285)"},
      {with({"--utc", "24"}), "--utc '24': not an hour 0 to 23, or all"},
      {with({"--utc", "-1"}), "--utc '-1': not an hour 0 to 23, or all"},
      {with({"--utc", "99999999999"}), "--utc '99999999999': not an hour 0 to 23, or all"},
      {with({"--projection", "mercator"}),
       "--projection 'mercator': not azimuthal or world"},
      {with({"--band", "11m"}), "--band '11m': not a band 160m to 6m"},
      {with({"--format", "png"}), "--format 'png': not term, svg, csv, json or jsonl"},
      {with({"--grid", "2"}), "--grid '2': not 1 or 0.5"},
      {with({"--jobs", "0"}), "--jobs '0': not a number of threads 1 to 1024"},
      {with({"--jobs", "1025"}), "--jobs '1025': not a number of threads 1 to 1024"},
      {with({"--jobs", "99999999999999"}),
       "--jobs '99999999999999': not a number of threads 1 to 1024"},
      {with({"--jobs", "many"}), "--jobs 'many': not a number of threads 1 to 1024"},
      {with({"--path", "both"}), "--path 'both': a map shows one path: short or long"},
      {with({"-o", ""}), "--output '': an empty file name"},
      {with({"--utc", "all"}),
       "--utc all draws a sheet of 24 maps: give --format svg, csv, json or jsonl"},
      {with({"--utc", "all", "-o", "day"}),
       "--utc all draws a sheet of 24 maps: give --format svg, csv, json or jsonl"},
      // The name's extension names the format, or is refused.
      {with({"-o", "map.png"}),
       "--output 'map.png': the map writes no '.png' file (.svg, .csv, .json "
       "or .jsonl; or give --format)"},
      {with({"-o", "out/Map.TXT"}),
       "--output 'out/Map.TXT': the map writes no '.TXT' file (.svg, .csv, "
       ".json or .jsonl; or give --format)"},
      {with({"--format", "csv", "-o", "map.svg"}),
       "--output 'map.svg': its extension names svg, not the csv of --format"},
      {with({"-o", "map.JSON", "--format", "jsonl"}),
       "--output 'map.JSON': its extension names json, not the jsonl of --format"},
      {with({"--format", "term", "-o", "map.csv"}),
       "--output 'map.csv': its extension names csv, not the term of --format"},
  }, "Try 'hfpath map --help'.\n");
  // These are the names given to -o above, with "out" for the folder of out/Map.TXT. A refused
  // command must not have created its output, not even as an empty file.
  for (const char* name : {"map.png", "out", "map.svg", "map.JSON", "map.csv", "day"}) {
    EXPECT_FALSE(std::filesystem::exists(run.dir() + "/" + name)) << name;
  }
}

// Without --format the extension, either case, chooses what is written;
// with it any name whose extension names no other format will do.
TEST(MapOptions, TheOutputNameChoosesTheFormat) {
  // The files of all rows land in this one folder, so each row has a name of its own. MAP.SVG and
  // map.svg stand for the same extension in either case.
  InProcess run;
  // The first characters are enough to tell the formats apart: json opens a list with "[" and a
  // newline, jsonl starts at once with an object, and the terminal map starts with its "From"
  // line. A dot that begins the name (.hidden) or belongs to a folder (map.d/x) makes no
  // extension, so these two get the terminal map.
  const struct {
    std::vector<std::string> more;
    const char* file;
    std::string begins;
  } cases[] = {
      {{"-o", "map.svg"}, "map.svg", "<?xml"},
      {{"-o", "MAP.SVG"}, "MAP.SVG", "<?xml"},
      {{"-o", "map.Csv"}, "map.Csv", "lat,lon,utc,"},
      {{"-o", "map.json"}, "map.json", "[\n{\"lat\":"},
      {{"-o", "map.jsonl"}, "map.jsonl", "{\"lat\":"},
      {{"-o", "map"}, "map", "From FN20 (40.50 N, 75.00 W)"},
      {{"-o", ".hidden"}, ".hidden", "From FN20 (40.50 N, 75.00 W)"},
      {{"-o", "map.d/x"}, "map.d/x", "From FN20 (40.50 N, 75.00 W)"},
      {{"--format", "csv", "-o", "map.txt"}, "map.txt", "lat,lon,utc,"},
      {{"--format", "jsonl", "-o", "map.JSONL"}, "map.JSONL", "{\"lat\":"},
  };
  // Has to exist before the run, as an output in a folder that does not exist is an error (see the
  // next test).
  std::filesystem::create_directory(run.dir() + "/map.d");
  for (const auto& c : cases) {
    // The row's options go last, after a grid of 1, the coarser of the two that --grid takes, and
    // two threads.
    const CommandRun r = run.Run(Join(kMap, Join({"--grid", "1", "--jobs", "2"}, c.more)));
    EXPECT_EQ(r.status, 0) << c.file << r.err;
    EXPECT_EQ(r.err, "") << c.file;
    // With -o the map goes to the file alone, and nothing of it may appear on standard output.
    EXPECT_EQ(r.out, "") << c.file;
    // The run resolved the relative name in its own working folder. The harness has gone back to
    // the previous one since, so the path is built in full here.
    const std::string text = test_support::ReadFile(run.dir() + "/" + c.file);
    // A map can be long; a failure shows its first 60 characters.
    EXPECT_TRUE(text.starts_with(c.begins)) << c.file << ": " << text.substr(0, 60);
  }
}

// A file that cannot be opened is reported before anything is computed
// (it would take seconds here), and nothing is made.
TEST(MapOptions, AnOutputThatCannotBeOpenedIsAnErrorAtOnce) {
  InProcess run;
  // The folder "nowhere" is not made, so opening the file fails with the system's own message.
  const std::string name = run.dir() + "/nowhere/map.json";
  // All 24 hours on the finer grid is the largest job the options allow for one path. The .json of
  // the name chooses the format, without which --utc all would be refused as a usage error before
  // the file is tried.
  const CommandRun r = run.Run(Join(kMap, {"--utc", "all", "--grid", "0.5", "-o", name}));
  // Status 1, not the 2 of a usage error: the command was well formed, and its message comes
  // without the hint.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "hfpath: " + name + ": No such file or directory\n");
  EXPECT_EQ(r.out, "");
  // The missing folder must not be created on the way.
  EXPECT_FALSE(std::filesystem::exists(run.dir() + "/nowhere"));
}

}  // namespace
}  // namespace hfpath

namespace hfpath {
namespace {

// --help wins over every other option, good or bad, in both commands.
TEST(CommandOptions, HelpWinsOverBadValues) {
  // The rows put the help option both before and after the bad value. The first wrong value
  // therefore must not end the reading of the arguments, as a --help may still follow.
  test_support::InProcess run;
  const struct {
    std::vector<std::string> args;
    // The blank at the end makes sure it is the usage of the command and not a longer word.
    std::string begins;
  } cases[] = {
      {{"predict", "--to", "XX99", "--help"}, "Usage: hfpath predict "},
      {{"predict", "-h", "--ssn", "1e30"}, "Usage: hfpath predict "},
      {{"map", "--utc", "99", "--help"}, "Usage: hfpath map "},
      {{"map", "-o", "map.png", "-h", "--format", "csv"}, "Usage: hfpath map "},
  };
  for (const auto& c : cases) {
    const test_support::CommandRun r = run.Run(c.args);
    EXPECT_EQ(r.status, 0) << c.begins;
    EXPECT_EQ(r.err, "") << c.begins;
    EXPECT_TRUE(r.out.starts_with(c.begins)) << r.out.substr(0, 80);
  }
  // The last row names an output next to -h; asking for help must not create it.
  EXPECT_FALSE(std::filesystem::exists(run.dir() + "/map.png"));
}

// Each format of --format F is described under it, before the next option
// of the help: an option put in the middle of the list would take the
// formats after it for its own.
TEST(CommandOptions, HelpListsEveryFormatUnderFormat) {
  test_support::InProcess run;
  const struct {
    // The texts looked for are the labels as the help prints them, with their colons, so a mere
    // mention of the word "csv" elsewhere in the entry is not enough.
    std::string command;
    std::vector<std::string> formats;
  } cases[] = {
      {"predict", {"table (the default)", "bands:", "chart:", "csv:", "json:", "jsonl:"}},
      {"map", {"term:", "svg:", "csv, json, jsonl:"}},
  };
  for (const auto& c : cases) {
    const std::string help = run.Run({c.command, "--help"}).out;
    // The newline and two blanks tie the match to the start of an entry, so a mention of --format
    // inside another option's description is passed over.
    const size_t begin = help.find("\n  --format F ");
    // Stops the test, because substr throws when it is given npos as its start.
    ASSERT_NE(begin, std::string::npos) << c.command;
    // The next line that starts an option ends the entry.
    const size_t end = help.find("\n  -", begin + 1);
    // The search for the end starts one past `begin`, or it would find this entry itself. If
    // --format were the last option, `end` would be npos and substr would take the rest of the
    // help.
    const std::string entry = help.substr(begin, end - begin);
    for (const std::string& format : c.formats) {
      EXPECT_NE(entry.find(format), std::string::npos)
          << c.command << ": " << format << " not under --format:" << entry;
    }
  }
}

// With the default station the map colours by reliability (its legend says
// so); the help's summary and --band must say it too, not only the rule
// of --no-station.
TEST(MapOptions, HelpSaysTheDefaultStationColoursByReliability) {
  test_support::InProcess run;
  const std::string help = run.Run({"map", "--help"}).out;
  // The summary runs from the top of the help to the first blank line after the word "Draws",
  // which takes in the usage lines above it. Blank lines before that word do not end it.
  const std::string summary = help.substr(0, help.find("\n\n", help.find("Draws")));
  const size_t band = help.find("\n  --band ");
  // The cut below needs a valid start, so the test ends here when the entry is gone.
  ASSERT_NE(band, std::string::npos);
  // Cut in the same way as the --format entry above: up to the next line that starts an option.
  const std::string entry = help.substr(band, help.find("\n  -", band + 1) - band);
  // Both parts have to name the colouring and the option that turns it off, each by itself; one of
  // them saying it does not excuse the other.
  for (const std::string& text : {summary, entry}) {
    EXPECT_NE(text.find("reliability"), std::string::npos) << text;
    EXPECT_NE(text.find("--no-station"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace hfpath

namespace hfpath {
namespace {

using test_support::CommandRun;
using test_support::InProcess;

TEST(PredictCommand, HelpAndVersion) {
  InProcess run;
  // The first element spells out its type, and the bare {"-h"} after it takes the same one. The
  // loop below is written the same way.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}}) {
    const CommandRun r = run.Run(args);
    EXPECT_EQ(r.status, 0);
    // The newline right after the name tells the general help from that of a command, which goes
    // on with the command's name.
    EXPECT_TRUE(r.out.starts_with("Usage: hfpath\n")) << r.out;
    EXPECT_NE(r.out.find("predict"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"predict", "--help"}, {"predict", "-h"}}) {
    const CommandRun r = run.Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("Usage: hfpath predict")) << r.out;
    // A list of options that must appear somewhere in the help; their order and their descriptions
    // are not checked.
    for (const char* option : {"--from", "--to", "--to-file", "--fixed", "--date",
                               "--ssn", "--flux", "--format", "--color"}) {
      EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
    // The fixed points are listed with their places' names.
    EXPECT_NE(r.out.find(" 9 W.Europe (London, England)"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  const CommandRun r = run.Run({"--version"});
  EXPECT_EQ(r.status, 0);
  // "hfpath X.Y.Z": three whole numbers.
  ASSERT_TRUE(r.out.starts_with("hfpath ") && r.out.ends_with("\n")) << r.out;
  // Counts the numbers by the dots that end them. `digit` says whether the number being read has a
  // digit yet.
  int numbers = 0;
  bool digit = false;
  // Drops the 7 characters of "hfpath " and the newline, 8 in all, which the check above has shown
  // to be there. The added dot ends the last number like the others: "hfpath 1.2.3" and its
  // newline are read as "1.2.3." and count 3.
  for (char c : r.out.substr(7, r.out.size() - 8) + ".") {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      // A dot needs a digit before it, so "1..3" fails, and so does a letter or a suffix such as
      // "-rc".
      EXPECT_TRUE(c == '.' && digit) << r.out;
      digit = false;
      ++numbers;
    }
  }
  EXPECT_EQ(numbers, 3) << r.out;
}

TEST(PredictCommand, FarEndsComeOutInTheOrderGiven) {
  InProcess run;
  // Has comments, blank lines, indents by blanks and by a tab, and carriage returns. None of them
  // may show up in the labels, which are the words before the equals signs.
  run.File("list.txt", "# two far ends\r\n\r\n  Paris=48.85N,2.35E\r\n\tRio=-22.9,-43.2\r\n");
  // The options are mixed on purpose of the order: --to, a file, a fixed point, standard input and
  // --to again. Grouping the far ends by option would put "Last" right behind JO01.
  const CommandRun r =
      run.Run({"predict", "--from", "FN20", "--ssn", "100", "--to", "JO01", "--to-file",
               "list.txt", "--fixed", "9", "--to-file", "-", "--to", "Last=0,0",
               "--format", "jsonl"},
              "# from standard input\nPM95\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> labels;
  // jsonl has one object on each line, so every line is parsed by itself and gives the label of
  // one far end.
  for (size_t at = 0; at < r.out.size();) {
    const size_t eol = r.out.find('\n', at);
    labels.push_back(nlohmann::json::parse(r.out.substr(at, eol - at))["to"]["label"]);
    at = eol + 1;
  }
  // The two places of list.txt stay together where the file was named, and fixed point 9 comes
  // between them and PM95 from standard input. A place without a name of its own has its locator
  // as its label.
  EXPECT_EQ(labels, (std::vector<std::string>{"JO01", "Paris", "Rio",
                                              "W.Europe (London, England)", "PM95",
                                              "Last"}));
}

TEST(PredictCommand, LabelsKeepNoControlCharacters) {
  InProcess run;
  // "Ho", a colour sequence and "me" must join to "Home", and the tab must become a blank, so that
  // the words around it stay apart. The far end's name holds a lone \x07 and a title sequence, and
  // only "Far" may be left.
  const CommandRun r =
      run.Run({"predict", "--from", "Ho\x1b[31mme\tQTH=FN20", "--to",
               "Far\x07\x1b]0;x\x07=JO01", "--ssn", "100", "--format", "chart"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("From Home QTH  Far\n")) << r.out.substr(0, 80);
  for (char c : r.out) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the comparison with
    // 0x20 as if they were control characters.
    const unsigned char b = static_cast<unsigned char>(c);
    // Newlines and form feeds are part of the chart's own layout and are allowed.
    EXPECT_TRUE(b >= 0x20 || c == '\n' || c == '\f') << static_cast<int>(b);
  }
}

// Colour when asked, or with auto when standard output is a terminal and
// NO_COLOR is unset or empty; only the band view and the table have any.
TEST(PredictCommand, ColourOnlyWhenAskedOrOnATerminal) {
  InProcess run;
  const struct {
    std::vector<std::string> more;
    bool terminal;
    // Null stands for a variable that is not set, "" for one that is set but empty; both must
    // leave colour on.
    const char* no_color;
    bool coloured;
  } cases[] = {
      {{}, false, nullptr, false},
      {{}, true, nullptr, true},
      {{}, true, "", true},
      {{}, true, "1", false},
      {{"--color=never"}, true, nullptr, false},
      {{"--color=always"}, false, nullptr, true},
      {{"--color", "always"}, false, "1", true},
      {{"--color", "auto"}, false, "1", false},
      {{"--color=always", "--format=csv"}, true, nullptr, false},
  };
  for (const auto& c : cases) {
    // Run copies `env` at its start, so changes made between two runs take effect in the next.
    // Both fields are set for each row, or the values of the row before would stay.
    run.env.stdout_is_terminal = c.terminal;
    run.env.no_color = c.no_color;
    // The row's options come behind `--format bands`, which lets the last row replace it with csv
    // and show that even --color=always puts no colour there.
    const CommandRun r = run.Run(
        Join(Join(kPath, {"--format", "bands"}), c.more));
    EXPECT_EQ(r.status, 0) << r.err;
    // The escape character is the sign of colour: one anywhere in the output counts, whichever
    // colour it sets.
    EXPECT_EQ(r.out.find('\x1b') != std::string::npos, c.coloured)
        << ::testing::PrintToString(c.more) << c.terminal
        << (c.no_color ? c.no_color : "unset");
  }
}

// Today (UTC, 2026-06-21 12:00 here) is the default date, and its hour is
// marked in the band view; another date has no mark.
TEST(PredictCommand, TodayIsTheDefaultDateAndItsHourIsMarked) {
  InProcess run;
  const CommandRun today = run.Run(Join(kPath, {"--format", "bands"}));
  ASSERT_EQ(today.status, 0) << today.err;
  EXPECT_NE(today.out.find("Date     2026-06-21  SSN 100"), std::string::npos);
  // The mark is the last character of its line, and the hour line, which starts with "UTC ",
  // follows at once. Finding the two together avoids taking some other "v" for the mark.
  const size_t mark = today.out.find("v\nUTC ");
  ASSERT_NE(mark, std::string::npos) << today.out;
  // The start of the mark's line, one past the newline before it, from which its column is
  // counted.
  const size_t line = today.out.rfind('\n', mark) + 1;
  // Steps over the "v" and its newline.
  const size_t next = mark + 2;  // the hour line
  // The mark stands over the last digit of hour 12 in the hour line.
  const std::string hours = today.out.substr(next, today.out.find('\n', next) - next);
  // The mark's column is mark - line, and the hour's first digit stands one column before it. With
  // the mark in column 20, for example, the two characters from column 19 must be "12".
  EXPECT_EQ(hours.substr(mark - line - 1, 2), "12") << today.out;
  // The same month and day in another year, so a comparison that left out the year would still
  // draw the mark and fail.
  const CommandRun other = run.Run(Join(kPath, {"--format", "bands", "--date", "1999-06-21"}));
  EXPECT_EQ(other.out.find("v\nUTC "), std::string::npos);
}

TEST(PredictCommand, FluxIsConvertedAsTheDialogueDoes) {
  InProcess run;
  const CommandRun r = run.Run({"predict", "--from", "FN20", "--to", "JO01", "--flux",
                                "150", "--format", "json"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The json format is a list even for a single far end, hence the [0]. The number is read back as
  // a float, so that it can equal 104.96f exactly.
  EXPECT_EQ(nlohmann::json::parse(r.out)[0]["ssn"].get<float>(), 104.96f);

  // Past 245 the flux still gives a full forecast: the message is a warning, and the status stays
  // 0.
  const CommandRun high = run.Run({"predict", "--from", "FN20", "--to", "JO01",
                                   "--flux", "250", "--format", "csv"});
  EXPECT_EQ(high.status, 0);
  EXPECT_EQ(high.err,
            "hfpath: warning: a flux of 250 is above 245, where its sunspot number "
            "may be inaccurate\n");
  // The header and one row for each of the 24 hours, so the warning has not cut the output short
  // or got into it.
  EXPECT_EQ(std::count(high.out.begin(), high.out.end(), '\n'), 25);
}

}  // namespace
}  // namespace hfpath
