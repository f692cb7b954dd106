// The station options that every prediction command shares (hfpath
// predict, hfpath map): power, antenna gains and required SNR, and which
// saved station file to read.  Any of the first five, on the command line
// or in the file, puts a station in effect; its hours then open and close
// by the station LUF.
#ifndef CLI_STATION_OPTIONS_H_
#define CLI_STATION_OPTIONS_H_

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/options.h"
#include "cli/place.h"
#include "cli/shared_options.h"
#include "cli/station_file.h"
#include "hfpath/hfpath.h"

namespace hfpath {

// Option ids of the station rows, between the shared ones and a command's.
enum StationOptionId : int {
  kOptionPower = 50,
  kOptionGain,
  kOptionFarGain,
  kOptionMode,
  kOptionSnr,
  kOptionStation,
  kOptionNoStation,
};

inline constexpr std::array<OptionSpec, 7> kStationOptionSpecs = {{
    {"power", true, kOptionPower, 0},
    {"gain", true, kOptionGain, 0},
    {"far-gain", true, kOptionFarGain, 0},
    {"mode", true, kOptionMode, 0},
    {"snr", true, kOptionSnr, 0},
    {"station", true, kOptionStation, 0},
    {"no-station", false, kOptionNoStation, 0},
}};

// The station rows of a command's --help.
inline constexpr const char kStationOptionsHelp[] =
    "Station (any of the first five here, or in the station file, puts a\n"
    "station in effect: hours and bands then open above its station LUF):\n"
    "  --power W        transmitter power, 0.01 to 10000000 W (default 100)\n"
    "  --gain DBI       gain of your antenna, -30 to 30 dBi (default 0)\n"
    "  --far-gain DBI   gain of the far end's antenna, -30 to 30 dBi (default 0)\n"
    "  --mode M         the SNR the mode needs: cw (24 dB-Hz), ssb (44, the\n"
    "                   default), ft8 (13) or wspr (6)\n"
    "  --snr DBHZ       the required SNR in dB-Hz, -20 to 100, instead of a mode\n"
    "  --station FILE   read the saved station from FILE instead of\n"
    "                   $XDG_CONFIG_HOME/hfpath/station (~/.config/hfpath/station\n"
    "                   when XDG_CONFIG_HOME is unset or empty)\n"
    "  --no-station     read no station file\n"
    "  The station file holds lines 'key = value' with the keys from, power,\n"
    "  gain, far-gain, mode, snr and ssn-table, values as on the command line;\n"
    "  options on the command line win over it, and with from in it --from may\n"
    "  be left out.  It holds lines of at most 4096 bytes, 16 MiB in all; the\n"
    "  default file must be a regular file.\n";

// The modes and the SNR each needs, dB-Hz: 10 dB over the noise in 2.5 kHz
// for SSB, the decoding limits of -21 and -28 dB in 2.5 kHz for FT8 and
// WSPR, and 24 for CW.
enum class StationMode { kCw, kSsb, kFt8, kWspr };
struct StationModeRow {
  StationMode mode;
  const char* name;   // as the option takes it and JSON writes it
  const char* shown;  // as the table's header shows it
  float snr_dbhz;
};
inline constexpr std::array<StationModeRow, 4> kStationModes = {{
    {StationMode::kCw, "cw", "CW", 24.0f},
    {StationMode::kSsb, "ssb", "SSB", 44.0f},
    {StationMode::kFt8, "ft8", "FT8", 13.0f},
    {StationMode::kWspr, "wspr", "WSPR", 6.0f},
}};
const StationModeRow& StationModeInfo(StationMode mode);

// The station in effect: its settings, and the mode when a mode (not an
// snr) set the required SNR.
struct Station {
  StationSettings settings;
  std::optional<StationMode> mode;
};

// The station options as given on the command line.
struct StationOptions {
  StationTexts command_line;
  StationFileChoice file;
  bool station_given = false;  // --station, to tell it from --no-station
};

// Applies `arg` to *options when it is a station option, checking its
// value: kBad with *err ("--power '0': not a power from 0.01 to 10000000
// W") for a bad one, or for --mode and --snr both.
Applied ApplyStationOption(const OptionArg& arg, StationOptions* options,
                           std::string* err);

// What the station options and the file resolve to.
struct StationRun {
  std::optional<Station> station;  // none: no station in effect
  std::optional<Place> from;       // the file's `from`, when it has one
  std::optional<SsnTableChoice> ssn_table;  // the file's `ssn-table`
};

// Reads the station file the options name (from XDG_CONFIG_HOME or HOME
// of `env`), checks every value in it, and merges it under the command
// line.  With a station in effect, what was not
// given is 100 W, 0 dBi, 0 dBi and SSB.  On a usage error returns false
// with *err, which names the file and line for a value of the file
// ("FILE:3: power '0': not a power from 0.01 to 10000000 W").
bool ResolveStation(const StationOptions& options, const CommandEnv& env,
                    StationRun* run, std::string* err);

// The option rows of a prediction command (hfpath predict, hfpath map):
// the shared rows, the station rows, then the command's own.
std::vector<OptionSpec> PredictionOptionSpecs(
    std::initializer_list<OptionSpec> own);

// Applies `arg` when it is a shared or a station option: kDone, or kBad
// with *err; kNotShared for one of the command's own.
Applied ApplySharedOrStationOption(const OptionArg& arg, const UtcNow& now,
                                   SharedSettings* shared,
                                   StationOptions* station, std::string* err);

// "100 W, 0 dBi / 0 dBi, SSB (44 dB-Hz)" or "5 W, 3 dBi / 0 dBi, 30 dB-Hz".
std::string StationSummary(const Station& station);

}  // namespace hfpath

#endif  // CLI_STATION_OPTIONS_H_
