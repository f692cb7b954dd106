// The station options that every prediction command shares (hfpath
// predict, hfpath map): power, antennas or fixed gains, noise and required
// SNR, and which saved station file to read.  A station is always in
// effect (the default one when nothing is given) unless --no-station is
// given without any station option; its hours open when some band's
// reliability reaches 0.5.
#ifndef CLI_STATION_OPTIONS_H_
#define CLI_STATION_OPTIONS_H_

#include <array>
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
  kOptionAntenna,
  kOptionFarAntenna,
  kOptionNoise,
};

inline constexpr std::array<OptionSpec, 10> kStationOptionSpecs = {{
    {"antenna", true, kOptionAntenna, 0},
    {"far-antenna", true, kOptionFarAntenna, 0},
    {"noise", true, kOptionNoise, 0},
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
    "Station (the default: 100 W, SSB, dipole@10 at both ends, residential\n"
    "noise; each option here or key of the station file changes one thing):\n"
    "  --power W        transmitter power, 0.01 to 10000000 W (default 100)\n"
    "  --antenna A      your antenna: isotrope (0 dBi), dipole@H (a horizontal\n"
    "                   half-wave dipole H m up, broadside to the path),\n"
    "                   vertical (quarter-wave, on the ground with radials) or\n"
    "                   yagi@H (3 elements, H m up, pointed along the path);\n"
    "                   H 2 to 100 (default dipole@10); the gain follows the\n"
    "                   path's take-off angle and the band, over average ground\n"
    "  --far-antenna A  the far end's antenna, the same choices (default dipole@10)\n"
    "  --gain DBI       a fixed gain of your antenna at every angle, -30 to 30\n"
    "                   dBi, instead of --antenna\n"
    "  --far-gain DBI   the same for the far end, instead of --far-antenna\n"
    "  --noise N        man-made noise where the signal is received (ITU-R\n"
    "                   P.372, with the galactic noise): city, residential (the\n"
    "                   default), rural or quiet.  Atmospheric noise (lightning)\n"
    "                   is not counted: on the low bands at night, in summer and\n"
    "                   in the tropics the noise is higher than assumed here\n"
    "  --mode M         the SNR the mode needs: cw (24 dB-Hz), ssb (44, the\n"
    "                   default), ft8 (13) or wspr (6)\n"
    "  --snr DBHZ       the required SNR in dB-Hz, -20 to 100, instead of a mode\n"
    "  --station FILE   read the saved station from FILE instead of\n"
    "                   $XDG_CONFIG_HOME/hfpath/station (~/.config/hfpath/station\n"
    "                   when XDG_CONFIG_HOME is unset, empty or relative)\n"
    "  --no-station     read no station file and assume no station: hours open\n"
    "                   by the plain LUF alone (with station options given, the\n"
    "                   station is those alone on top of the defaults)\n"
    "  The station file holds lines 'key = value' with the keys from, power,\n"
    "  antenna, far-antenna, gain, far-gain, noise, mode, snr, ssn-table and\n"
    "  model, values as on the command line; options on the command line win\n"
    "  over it, and with from in it --from may be left out.  It holds lines of\n"
    "  at most 4096 bytes, 16 MiB in all; the default file must be a regular\n"
    "  file.  A band's reliability is the share of the month's days on which\n"
    "  the SNR at the far end reaches what the mode needs; the band is open at\n"
    "  0.5 or more, an hour when some band is.\n";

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
  // Nothing was given, on the command line or in the file: the default.
  bool is_default = false;
};

// The station assumed when nothing is given: 100 W, SSB, dipole@10 at both
// ends, residential noise, judged at every amateur band.
Station DefaultStation();

// "isotrope", "dipole@10", "vertical", "yagi@15".
std::string AntennaText(const Antenna& antenna);
// "city", "residential", "rural", "quiet".
const char* NoiseText(NoiseEnvironment noise);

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
  std::optional<IonosphereModel> model;     // the file's `model`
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
    const std::vector<OptionSpec>& own);

// Applies `arg` when it is a shared or a station option: kDone, or kBad
// with *err; kNotShared for one of the command's own.
Applied ApplySharedOrStationOption(const OptionArg& arg, const UtcNow& now,
                                   SharedSettings* shared,
                                   StationOptions* station, std::string* err);

// "100 W, dipole@10 / dipole@10, SSB (44 dB-Hz), residential noise
// (default)" or "5 W, 3 dBi / vertical, 30 dB-Hz, quiet noise".
std::string StationSummary(const Station& station);

}  // namespace hfpath

#endif  // CLI_STATION_OPTIONS_H_
