#include "cli/map_command.h"

#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/map_records.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/shared_options.h"
#include "cli/station_options.h"
#include "cli/text.h"
#include "hfpath/hfpath.h"
#include "map/bands.h"
#include "map/color.h"
#include "map/map_picture.h"

namespace hfpath {

namespace {

constexpr const char kMapHelpText[] =
    "Usage: hfpath map --from PLACE (--ssn N | --flux F | --ssn-table FILE)\n"
    "                  [OPTIONS]\n"
    "\n"
    "Draws which amateur band reaches every place on Earth from your station\n"
    "in one UTC hour: each point coloured by the highest band open there\n"
    "(LUF < f < MUF), the skip zone, the night side and the terminator, the\n"
    "lines where the hop count changes, the coastlines.\n"
    "\n"
    "Station, date and sun (as for hfpath predict):\n"
    "  --from PLACE       your station (required, unless the station file has\n"
    "                     it): a Maidenhead locator or latitude,longitude,\n"
    "                     North and East positive\n"
    "  --date DATE        YYYY-MM-DD, or MM-DD in the current UTC year; default\n"
    "                     today (UTC)\n"
    "  --ssn N            smoothed sunspot number, above 0\n"
    "  --flux F           smoothed 10.7 cm solar flux, 65 or more\n"
    "  --ssn-table FILE   without --ssn and --flux: the date's month from a\n"
    "                     table of predicted sunspot numbers (NOAA SWPC's JSON\n"
    "                     or SILSO's text), converted to the model's older\n"
    "                     scale (x 0.7); give --ssn, --flux or --ssn-table\n"
    "\n"
    "Map:\n"
    "  --utc H            the UTC hour to draw, 0 to 23, or 'all' for each of\n"
    "                     the 24 (svg, csv, json); default the current hour\n"
    "  --projection P     azimuthal (the default): azimuthal equidistant,\n"
    "                     centred on your station, the antipode on the rim;\n"
    "                     world: longitudes -180 to 180 across\n"
    "  --band BAND        colour one band only (160m 80m 60m 40m 30m 20m 17m\n"
    "                     15m 12m 10m 6m): good, open above the FOT, skip or\n"
    "                     absorbed\n"
    "  --grid DEG         the grid, 1 (the default) or 0.5 degrees\n"
    "  --jobs N           worker threads; default the processors this process\n"
    "                     may run on.  The figures never depend on it\n"
    "  --path P           short (the default) or long: every place over the\n"
    "                     long great circle\n"
    "\n"
    "Output:\n"
    "  --format F         term (the default, unless --output ends in .svg):\n"
    "                       the map drawn to fit the terminal\n"
    "                     svg: one SVG file; with --utc all a sheet of 24 maps\n"
    "                     csv, json: one record per grid point and hour: lat,\n"
    "                       lon, utc, distance_km, azimuth_deg, hops, muf_mhz,\n"
    "                       luf_mhz, station_luf_mhz, band\n"
    "  -o, --output FILE  write FILE ('-' is standard output) and nothing else;\n"
    "                     a regular file is replaced only once it is whole\n"
    "  --color WHEN       auto (the default: colour when standard output is a\n"
    "                     terminal and NO_COLOR is unset or empty), always, never\n"
    "  -h, --help         show this help and exit\n"
    "\n"
    "Each point's MUF and LUF are those of hfpath predict for the same two\n"
    "places.  A point whose arithmetic fails is drawn as no data and written\n"
    "with empty figures; one line on standard error counts them.\n"
    "\n"
    "Exit status: 0 done, 1 every point failed or the output could not be\n"
    "written, 2 a usage error (nothing is written then).\n"
    "\n"
    "Example:\n"
    "  hfpath map --from FN20 --flux 150 --date 2026-06-21 --utc 18 -o map.svg\n"
    "\n";

enum MapOptionId : int {
  kOptionUtc = kFirstCommandOptionId,
  kOptionProjection,
  kOptionBand,
  kOptionFormat,
  kOptionOutput,
  kOptionGrid,
  kOptionJobs,
  kOptionPath,
};

std::vector<OptionSpec> MapOptionSpecs() {
  return PredictionOptionSpecs({
      {"utc", true, kOptionUtc, 0},
      {"projection", true, kOptionProjection, 0},
      {"band", true, kOptionBand, 0},
      {"format", true, kOptionFormat, 0},
      {"output", true, kOptionOutput, 'o'},
      {"grid", true, kOptionGrid, 0},
      {"jobs", true, kOptionJobs, 0},
      {"path", true, kOptionPath, 0},
  });
}

enum class MapFormat { kTerm, kSvg, kCsv, kJson };

// Threads enough for any machine; more only cost memory.
constexpr int kMaxJobs = 1024;

struct MapSettings {
  SharedSettings shared;
  StationOptions station;
  PathKind path = PathKind::kShort;
  std::optional<int> utc;  // unset: the current hour
  bool all_hours = false;
  MapGrid grid;
  int band = -1;  // index into kBands, or -1
  std::optional<MapFormat> format;
  std::string output{kStandardOutputName};
  std::optional<int> jobs;
};

// A whole number of at most `digits` digits, no sign.
bool ParseWhole(std::string_view text, size_t digits, int* value) {
  if (text.empty() || text.size() > digits) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

bool ApplyMapOption(const OptionArg& arg, MapSettings* settings,
                    std::string* err) {
  const std::string_view value = arg.value;
  switch (arg.id) {
    case kOptionUtc: {
      if (value == "all") {
        settings->all_hours = true;
        settings->utc.reset();
        return true;
      }
      int hour = 0;
      if (!ParseWhole(value, 2, &hour) || hour > 23) {
        *err = BadValue(arg, "not an hour 0 to 23, or all");
        return false;
      }
      settings->all_hours = false;
      settings->utc = hour;
      return true;
    }
    case kOptionProjection:
      if (value == "azimuthal") {
        settings->grid.projection = Projection::kAzimuthal;
      } else if (value == "world") {
        settings->grid.projection = Projection::kWorld;
      } else {
        *err = BadValue(arg, "not azimuthal or world");
        return false;
      }
      return true;
    case kOptionBand:
      for (size_t b = 0; b < kBandCount; ++b) {
        const std::string_view name = kBands[b].name;
        // "20m" or "20M".
        if (value.size() == name.size() &&
            value.substr(0, value.size() - 1) ==
                name.substr(0, name.size() - 1) &&
            std::tolower(static_cast<unsigned char>(value.back())) == 'm') {
          settings->band = static_cast<int>(b);
          return true;
        }
      }
      *err = BadValue(arg, "not a band 160m to 6m");
      return false;
    case kOptionFormat: {
      static constexpr std::array<std::pair<std::string_view, MapFormat>, 4>
          kFormats = {{{"term", MapFormat::kTerm},
                       {"svg", MapFormat::kSvg},
                       {"csv", MapFormat::kCsv},
                       {"json", MapFormat::kJson}}};
      for (const auto& [name, format] : kFormats) {
        if (value == name) {
          settings->format = format;
          return true;
        }
      }
      *err = BadValue(arg, "not term, svg, csv or json");
      return false;
    }
    case kOptionOutput:
      if (value.empty()) {
        *err = BadValue(arg, "an empty file name");
        return false;
      }
      settings->output = std::string(value);
      return true;
    case kOptionGrid:
      if (value == "1") {
        settings->grid.step_deg = 1.0f;
      } else if (value == "0.5") {
        settings->grid.step_deg = 0.5f;
      } else {
        *err = BadValue(arg, "not 1 or 0.5");
        return false;
      }
      return true;
    case kOptionJobs: {
      int jobs = 0;
      if (!ParseWhole(value, 4, &jobs) || jobs < 1 || jobs > kMaxJobs) {
        *err = BadValue(arg, "not a number of threads 1 to 1024");
        return false;
      }
      settings->jobs = jobs;
      return true;
    }
    case kOptionPath:
      if (value == "short") {
        settings->path = PathKind::kShort;
      } else if (value == "long") {
        settings->path = PathKind::kLong;
      } else {
        *err = BadValue(arg, value == "both" ? "a map shows one path: short or long"
                                             : "not short or long");
        return false;
      }
      return true;
    default:
      *err = "option '--" + std::string(arg.name) + "' is not one of map's";
      return false;
  }
}

int UsageError(const std::string& message, Output& err) {
  err.Append("hfpath: " + message + "\nTry 'hfpath map --help'.\n");
  err.Flush();
  return kExitUsage;
}

int WriteError(const std::string& name, int error, Output& err) {
  err.Append("hfpath: " + name + ": " + std::strerror(error) + "\n");
  err.Flush();
  return kExitFailure;
}

// "SSN 104.96", "flux 150 (SSN 104.96)", or "SSN 138.2 (table 2026-06,
// 96.74 old scale)".
std::string SolarText(const SharedSettings& settings, const SharedRun& run) {
  const float sunspot_number = run.sunspot_number;
  std::string text;
  if (run.ssn_table) {
    text = "SSN ";
    AppendShortestFloat(run.ssn_table->table_ssn, &text);
    text += " (table " + run.ssn_table->month + ", ";
    AppendShortestFloat(run.ssn_table->old_scale_ssn, &text);
    text += " old scale)";
  } else if (settings.flux) {
    text = "flux ";
    AppendShortestFloat(*settings.flux, &text);
    text += " (SSN ";
    AppendShortestFloat(sunspot_number, &text);
    text += ")";
  } else {
    text = "SSN ";
    AppendShortestFloat(sunspot_number, &text);
  }
  return text;
}

// How many point-hours failed, and the kinds, for the line on standard
// error: "hfpath: 12 of 64800 points failed: Overflow (12)".
struct FailureCount {
  size_t failed = 0;
  size_t total = 0;
  // By status: only the model's failures count here.
  std::array<size_t, static_cast<size_t>(Status::kIllegalFunctionCall) + 1>
      by_status{};
};

FailureCount CountFailures(const AreaPrediction& area) {
  FailureCount count;
  for (const std::vector<AreaHour>& hour : area.hours) {
    count.total += hour.size();
    for (const AreaHour& h : hour) {
      if (h.status == Status::kOk) continue;
      ++count.failed;
      ++count.by_status[static_cast<size_t>(h.status)];
    }
  }
  return count;
}

// `shown`: how the failed points are shown ("drawn as no data").
std::string FailureLine(const FailureCount& count, bool all_hours,
                        std::string_view shown) {
  std::string line = "hfpath: " + std::to_string(count.failed) + " of " +
                     std::to_string(count.total) +
                     (all_hours ? " point-hours" : " points") + " failed:";
  const char* separator = " ";
  // In the order the classic program names them.
  for (const Status status : {Status::kOverflow, Status::kDivisionByZero,
                              Status::kIllegalFunctionCall}) {
    const size_t n = count.by_status[static_cast<size_t>(status)];
    if (n == 0) continue;
    line += separator;
    line += StatusMessage(status);
    line += " (" + std::to_string(n) + ")";
    separator = ", ";
  }
  if (count.failed < count.total) {
    line += "; ";
    line += shown;
  }
  line += '\n';
  return line;
}

// The figures the pictures draw, hour after hour (hour h of point i at
// h * points + i).  Each hour is freed as soon as its figures are made, so
// that the area and the figures of a whole day are never held at once (the
// pages of the reserved array are taken only as they are filled).
std::vector<PointFigures> TakePointFigures(AreaPrediction& area,
                                           bool station) {
  const size_t points = area.paths.size();
  std::vector<PointFigures> figures;
  figures.reserve(static_cast<size_t>(area.hour_count) * points);
  for (int h = 0; h < area.hour_count; ++h) {
    for (size_t i = 0; i < points; ++i) {
      figures.push_back(MapPointFigures(area, area.first_hour + h, i, station));
    }
    std::vector<AreaHour>().swap(area.hours[static_cast<size_t>(h)]);
  }
  return figures;
}

// The terminal size of `fd`, or 80 x 24 when it is not a terminal.
void TerminalSize(int fd, int* columns, int* rows) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    *columns = size.ws_col;
    *rows = size.ws_row;
    return;
  }
  *columns = 80;
  *rows = 24;
}

}  // namespace

std::string MapHelp() {
  std::string text = kMapHelpText;
  text += kStationOptionsHelp;
  return text;
}

int AvailableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

int RunMap(int argc, char** argv, const CommandEnv& env, Output& out,
           Output& err) {
  const std::vector<OptionSpec> specs = MapOptionSpecs();
  std::vector<OptionArg> args;
  std::string message;
  if (!ParseOptions(argc, argv, specs, &args, &message)) {
    return UsageError(message, err);
  }
  for (const OptionArg& arg : args) {
    if (arg.id == kOptionHelp) {
      out.Append(MapHelp());
      if (out.Flush()) return kExitOk;
      return WriteError("standard output", out.error(), err);
    }
  }

  const UtcNow now = UtcAt(env.now);
  MapSettings settings;
  for (const OptionArg& arg : args) {
    switch (ApplySharedOrStationOption(arg, now, &settings.shared,
                                       &settings.station, &message)) {
      case Applied::kDone:
        continue;
      case Applied::kBad:
        return UsageError(message, err);
      case Applied::kNotShared:
        break;
    }
    if (!ApplyMapOption(arg, &settings, &message)) {
      return UsageError(message, err);
    }
  }
  StationRun station_run;
  if (!ResolveStation(settings.station, env, &station_run, &message)) {
    return UsageError(message, err);
  }
  if (!settings.shared.from) settings.shared.from = station_run.from;
  if (!settings.shared.ssn_table) settings.shared.ssn_table = station_run.ssn_table;
  SharedRun run;
  std::vector<std::string> warnings;
  if (!ResolveSharedSettings(settings.shared, now, &run, &warnings, &message)) {
    return UsageError(message, err);
  }
  const bool to_stdout = settings.output == kStandardOutputName;
  const MapFormat format = settings.format.value_or(
      !to_stdout && settings.output.ends_with(".svg") ? MapFormat::kSvg
                                                      : MapFormat::kTerm);
  if (settings.all_hours && format == MapFormat::kTerm) {
    return UsageError("--utc all draws a sheet of 24 maps: give --format svg, "
                      "csv or json",
                      err);
  }
  for (const std::string& warning : warnings) {
    err.Append("hfpath: " + warning + "\n");
  }
  err.Flush();

  // The far ends and their figures.
  const GeoPosition station{run.from.lat_deg, run.from.lon_deg};
  PredictionInput input;
  input.from = station;
  input.month = run.date.month;
  input.day = run.date.day;
  input.sunspot_number = run.sunspot_number;
  input.path = settings.path;
  const bool station_in_effect = station_run.station.has_value();
  if (station_in_effect) input.station = station_run.station->settings;
  AreaRequest request;
  request.path = input;
  request.to = GridPoints(settings.grid, station);
  const std::vector<GeoPosition>& targets = request.to;
  request.first_hour = settings.all_hours ? 0 : settings.utc.value_or(now.hour);
  request.hour_count = settings.all_hours ? kHoursPerDay : 1;
  request.jobs = settings.jobs.value_or(AvailableProcessors());
  if (station_in_effect && settings.band >= 0) request.band_index = settings.band;
  AreaPrediction area = PredictArea(request);
  if (!area.ok()) {
    err.Append("hfpath: " + area.message + "\n");
    err.Flush();
    return kExitFailure;
  }

  const FailureCount failures = CountFailures(area);
  if (failures.failed > 0) {
    const bool records = format == MapFormat::kCsv || format == MapFormat::kJson;
    err.Append(FailureLine(failures, settings.all_hours,
                           records ? "written with empty figures"
                                   : "drawn as no data"));
    err.Flush();
    if (failures.failed == failures.total) return kExitFailure;
  }

  const bool picture = format == MapFormat::kTerm || format == MapFormat::kSvg;
  MapDescription description;
  if (picture) {
    description.grid = settings.grid;
    description.station = station;
    description.station_label = run.from.label;
    description.date_text = DateText(run.date);
    description.solar_text = SolarText(settings.shared, run);
    description.utc_hour = request.first_hour;
    description.band = settings.band;
    description.by_reliability = station_in_effect;
    if (station_in_effect) {
      description.settings_text = StationSummary(*station_run.station);
    }
    if (settings.path == PathKind::kLong) {
      description.settings_text +=
          description.settings_text.empty() ? "long path" : ", long path";
    }
    // The sun of the date, as the sun report has it: the declination and
    // the equation of time depend on the date alone.
    const SunPrediction sun = PredictSun(station, input.month, input.day,
                                         static_cast<float>(request.first_hour));
    if (!sun.ok()) {
      err.Append("hfpath: the sun of " + description.date_text + ": " +
                 sun.message + "\n");
      err.Flush();
      return kExitFailure;
    }
    description.sun_declination_deg = sun.sun.declination_deg;
    description.equation_of_time_min = sun.sun.equation_of_time_min;
  }

  // Where the text goes: standard output, or the file, replaced only once
  // it is whole.
  OutputFile file;
  if (!to_stdout && !file.Open(settings.output, &message)) {
    err.Append("hfpath: " + settings.output + ": " + message + "\n");
    err.Flush();
    return kExitFailure;
  }
  std::optional<Output> file_out;
  if (!to_stdout) file_out.emplace(file.fd(), size_t{1} << 16);
  Output& text = to_stdout ? out : *file_out;
  const std::string name = to_stdout ? "standard output" : settings.output;

  bool written = true;
  if (!picture) {
    written = WriteMapRecords(
        format == MapFormat::kCsv ? RecordFormat::kCsv : RecordFormat::kJson,
        targets, area, station_in_effect, text);
  } else if (format == MapFormat::kSvg) {
    const std::vector<PointFigures> figures =
        TakePointFigures(area, station_in_effect);
    text.Append(settings.all_hours ? RenderSvgSheet(description, figures)
                                   : RenderSvg(description, figures));
  } else {
    const int fd = to_stdout ? STDOUT_FILENO : file.fd();
    const bool terminal = to_stdout ? env.stdout_is_terminal : isatty(fd) == 1;
    int columns = 80, rows = 24;
    TerminalSize(fd, &columns, &rows);
    const ColorDepth depth =
        ColorWanted(settings.shared.color, terminal, env.no_color)
            ? ColorDepthFromColorterm(env.colorterm)
            : ColorDepth::kNone;
    text.Append(RenderTerminal(description,
                               TakePointFigures(area, station_in_effect),
                               columns, rows, depth));
  }
  if (!written || !text.Flush()) return WriteError(name, text.error(), err);
  if (!to_stdout && !file.Finish(&message)) {
    err.Append("hfpath: " + settings.output + ": " + message + "\n");
    err.Flush();
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace hfpath
