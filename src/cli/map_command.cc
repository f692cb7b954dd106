#include "cli/map_command.h"

#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/itu_data.h"
#include "cli/map_records.h"
#include "cli/number.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/prediction_command.h"
#include "cli/shared_options.h"
#include "cli/station_options.h"
#include "cli/terminal_writer.h"
#include "cli/text.h"
#include "hfpath/hfpath.h"
#include "text/bands.h"
#include "text/color.h"
#include "map/map_picture.h"
#include "map/parallel.h"

namespace hfpath {

namespace {

constexpr const char kMapHelpText[] =
    "Usage: hfpath map --from PLACE (--ssn N | --flux F | --ssn-table FILE)\n"
    "                  [OPTIONS]\n"
    "\n"
    "Draws which amateur band reaches every place on Earth from your station\n"
    "in one UTC hour: each point coloured by the highest band open there\n"
    "(with a station, the default, of reliability 0.5 or more; with\n"
    "--no-station, LUF < f < MUF), the skip zone, the night side and the\n"
    "terminator, the lines where the hop count changes, the coastlines.\n"
    "\n"
    "Station, date and sun (as for hfpath predict):\n"
    "  --from PLACE       your station (required, unless the station file has\n"
    "                     it): a Maidenhead locator or latitude,longitude,\n"
    "                     North and East positive\n"
    "  --date DATE        YYYY-MM-DD, or MM-DD in the current UTC year; default\n"
    "                     today (UTC)\n"
    "  --ssn N            smoothed sunspot number, above 0 and at most 300\n"
    "  --flux F           smoothed 10.7 cm solar flux, 65 or more, whose\n"
    "                     sunspot number is at most 300 (a flux up to about\n"
    "                     345)\n"
    "  --ssn-table FILE   without --ssn and --flux: the date's month from a\n"
    "                     table of predicted sunspot numbers (NOAA SWPC's JSON\n"
    "                     or SILSO's text), converted to the model's older\n"
    "                     scale (x 0.7); give --ssn, --flux or --ssn-table\n"
    "\n"
    "Map:\n"
    "  --utc H            the UTC hour to draw, 0 to 23, or 'all' for each of\n"
    "                     the 24 (svg, csv, json, jsonl); default the current\n"
    "                     hour\n"
    "  --projection P     azimuthal (the default): azimuthal equidistant,\n"
    "                     centred on your station, the antipode on the rim;\n"
    "                     world: longitudes -180 to 180 across\n"
    "  --band BAND        colour one band only (160m 80m 60m 40m 30m 20m 17m\n"
    "                     15m 12m 10m 6m): with a station by its reliability\n"
    "                     (0.75 and up, 0.5 to 0.75, 0.25 to 0.5, below);\n"
    "                     with --no-station good, open above the FOT, skip\n"
    "                     or absorbed\n"
    "  --grid DEG         the grid, 1 (the default) or 0.5 degrees\n"
    "  --jobs N           worker threads; default the processors this process\n"
    "                     may run on.  The figures never depend on it\n"
    "  --path P           short (the default) or long: every place over the\n"
    "                     long great circle\n"
    "\n"
    "Output:\n"
    "  --format F         term: the map drawn to fit the terminal, at most\n"
    "                       1000 columns by 500 rows\n"
    "                     svg: one SVG file; with --utc all a sheet of 24 maps\n"
    "                     csv, json, jsonl: one record per grid point and\n"
    "                       hour, hour after hour: lat, lon, utc,\n"
    "                       distance_km, azimuth_deg, hops, muf_mhz, luf_mhz,\n"
    "                       station_luf_mhz, band, model; json one array,\n"
    "                       jsonl one object a line\n"
    "                     Without --format, a FILE ending in .svg, .csv, .json\n"
    "                     or .jsonl (either case) gives that format, one with\n"
    "                     no extension term; any other extension is refused.\n"
    "                     With --format, FILE may not end in another format's\n"
    "                     extension\n"
    "  -o, --output FILE  write FILE ('-' is standard output) and nothing else;\n"
    "                     it is opened before anything is computed, and a\n"
    "                     regular file is replaced only once it is whole,\n"
    "                     keeping its owner, group and permission bits\n"
    "  --color WHEN       auto (the default: colour when standard output is a\n"
    "                     terminal and NO_COLOR is unset or empty), always, never\n"
    "  -h, --help         show this help and exit\n"
    "\n"
    "Each point's MUF and LUF are those of hfpath predict for the same two\n"
    "places.  A point whose arithmetic fails is drawn as no data and written\n"
    "with empty figures; one line on standard error counts them.  The\n"
    "highest smoothed monthly sunspot number on record is 285 (1958): 300\n"
    "leaves room for a strong cycle and keeps the model near what it was\n"
    "made for.\n"
    "\n"
    "Exit status: 0 done, 1 every point failed (a FILE is then left as it\n"
    "was) or the output could not be written, 2 a usage error (nothing is\n"
    "written then).\n"
    "\n"
    "Example:\n"
    "  hfpath map --from FN20 --flux 150 --date 2026-06-21 --utc 18 -o map.svg\n"
    "\n";

// Numbered from kFirstCommandOptionId because these ids travel in the same OptionArg::id as the
// shared and station options, which RunMap tries first.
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

const std::vector<OptionSpec> kMapOptionSpecs = {
    {"utc", true, kOptionUtc, 0},
    {"projection", true, kOptionProjection, 0},
    {"band", true, kOptionBand, 0},
    {"format", true, kOptionFormat, 0},
    {"output", true, kOptionOutput, 'o'},
    {"grid", true, kOptionGrid, 0},
    {"jobs", true, kOptionJobs, 0},
    {"path", true, kOptionPath, 0},
};

enum class MapFormat { kTerm, kSvg, kCsv, kJson, kJsonLines };

// The formats by name, and the extension of an output name that asks for
// each (none for the terminal picture).
struct MapFormatName {
  std::string_view name;
  MapFormat format;
  std::string_view extension;
};
constexpr std::array<MapFormatName, 5> kMapFormats = {{
    {"term", MapFormat::kTerm, ""},
    {"svg", MapFormat::kSvg, ".svg"},
    {"csv", MapFormat::kCsv, ".csv"},
    {"json", MapFormat::kJson, ".json"},
    {"jsonl", MapFormat::kJsonLines, ".jsonl"},
}};

std::string_view FormatName(MapFormat format) {
  for (const MapFormatName& row : kMapFormats) {
    if (row.format == format) return row.name;
  }
  return "";
}

// Threads enough for any machine; more only cost memory.
constexpr int kMaxJobs = 1024;

struct MapSettings {
  PathKind path = PathKind::kShort;
  std::optional<int> utc;  // unset: the current hour
  bool all_hours = false;
  MapGrid grid;
  int band = -1;  // index into kBands, or -1
  std::optional<MapFormat> format;
  std::string output{kStandardOutputName};
  std::optional<int> jobs;
};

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
      if (!ParseWholeNumber(value, 23, &hour)) {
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
    case kOptionFormat:
      for (const MapFormatName& row : kMapFormats) {
        if (value == row.name) {
          settings->format = row.format;
          return true;
        }
      }
      *err = BadValue(arg, "not term, svg, csv, json or jsonl");
      return false;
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
      if (!ParseWholeNumber(value, kMaxJobs, &jobs) || jobs < 1) {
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

// The extension of the last part of the file name `name`, from its last
// ".": ".svg" of "maps/Map.SVG"; empty when there is none (a name that
// starts with its only ".", or ends in it, has none).
std::string_view Extension(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view base =
      slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == base.size()) {
    return {};
  }
  return base.substr(dot);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// What is written: --format, else what the extension of --output names,
// else the terminal picture.  An extension that names no format is a usage
// error without --format, and one that names another format is one with it.
bool ResolveMapFormat(const MapSettings& settings, MapFormat* format,
                      std::string* err) {
  std::optional<MapFormat> named;
  const std::string_view extension =
      settings.output == kStandardOutputName ? std::string_view()
                                             : Extension(settings.output);
  if (!extension.empty()) {
    for (const MapFormatName& row : kMapFormats) {
      if (!row.extension.empty() && SameIgnoringCase(extension, row.extension)) {
        named = row.format;
      }
    }
  }
  const std::string output = "--output " + Quoted(settings.output) + ": ";
  if (settings.format) {
    if (named && *named != *settings.format) {
      *err = output + "its extension names " +
             std::string(FormatName(*named)) + ", not the " +
             std::string(FormatName(*settings.format)) + " of --format";
      return false;
    }
    *format = *settings.format;
    return true;
  }
  if (!extension.empty() && !named) {
    *err = output + "the map writes no " + Quoted(extension) +
           " file (.svg, .csv, .json or .jsonl; or give --format)";
    return false;
  }
  *format = named.value_or(MapFormat::kTerm);
  return true;
}

// `error` is an errno value passed in by the caller, taken from the Output that failed: errno
// itself may have changed since that write.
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
    text = "flux " + settings.flux_text + " (SSN ";
    AppendShortestFloat(sunspot_number, &text);
    text += ")";
  } else {
    text = "SSN ";
    AppendShortestFloat(sunspot_number, &text);
  }
  return text;
}

// The figures of the hours computed at once take at most this many bytes.
// Each call of the area works the far ends' paths out afresh, which costs
// several hours' figures, so hours come a few at a time rather than one by
// one; the first comes alone, so that its text is out before the next are
// computed.  On the 0.5-degree grid that is two hours a call (40 bytes a
// point-hour), and a day of JSON peaks near 28 MB.
constexpr std::size_t kAreaHoursBytes = std::size_t{24} << 20;
// The sheet of 24 maps keeps no records, and its first map is not out
// before the sheet is whole, so its hours come in larger runs, from the
// first on: the itu model's paths cost more to work out afresh than the
// classic model's (a 1-degree sheet: two runs of 12 hours, 31 MB of
// figures).
constexpr std::size_t kSheetHoursBytes = std::size_t{32} << 20;

// Grid points a thread turns into a picture's figures at a time.
constexpr std::size_t kPointsPerRun = 4096;

// How many hours of `far_ends` points one call computes after the first.
int HoursAtATime(std::size_t far_ends, std::size_t bytes = kAreaHoursBytes) {
  const std::size_t hours = bytes / (far_ends * sizeof(AreaHour) + 1);
  return static_cast<int>(std::clamp<std::size_t>(hours, 1, kHoursPerDay));
}

// What the pictures' title, legend and sun need, for the map that starts
// at `first_hour`.  False with *err when the sun of the date fails.
bool DescribeMap(const CommandStart& start, const MapSettings& settings,
                 int first_hour, MapDescription* out, std::string* err) {
  const SharedRun& run = start.run;
  const Station* station = start.station_in_effect();
  MapDescription& description = *out;
  description.grid = settings.grid;
  description.station = {run.from.lat_deg, run.from.lon_deg};
  description.station_label = run.from.label;
  description.date_text = DateText(run.date);
  description.solar_text = SolarText(start.shared, run);
  description.utc_hour = first_hour;
  description.band = settings.band;
  description.model_text = std::string("model ") + ModelName(start.input.model);
  description.by_reliability = station != nullptr;
  if (station != nullptr) description.settings_text = StationSummary(*station);
  if (settings.path == PathKind::kLong) {
    description.settings_text +=
        description.settings_text.empty() ? "long path" : ", long path";
  }
  // The sun of the date, as the sun report has it: the declination and
  // the equation of time depend on the date alone.
  const SunPrediction sun =
      PredictSun(description.station, start.input.month, start.input.day,
                 static_cast<float>(first_hour));
  if (!sun.ok()) {
    *err = "the sun of " + description.date_text + ": " + sun.message;
    return false;
  }
  description.sun_declination_deg = sun.sun.declination_deg;
  description.equation_of_time_min = sun.sun.equation_of_time_min;
  return true;
}

// The terminal size of `fd`, or 80 x 24 when it is not a terminal.
void TerminalSize(int fd, int* columns, int* rows) {
  winsize size{};
  // A terminal that reports a width or height of 0 also gets the default size.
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
  text += kModelOptionsHelp;
  text += kStationOptionsHelp;
  return text;
}

// The default for --jobs. The affinity mask comes first because it counts the processors this
// process may use: pinned to 2 of 16 it gives 2, where the number online would give 16. The result
// is at least 1, even if both system calls fail.
int AvailableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // This call fails when the kernel's mask is larger than cpu_set_t; the number of processors
  // online then serves instead.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

int RunMap(int argc, char** argv, const CommandEnv& env, Output& out,
           Output& err) {
  MapSettings settings;
  MapFormat format = MapFormat::kTerm;
  CommandParts parts;
  parts.name = "map";
  parts.own_options = kMapOptionSpecs;
  parts.help = MapHelp;
  parts.apply = [&](const OptionArg& arg, std::string* message) {
    return ApplyMapOption(arg, &settings, message);
  };
  parts.check = [&](const CommandStart&, std::string* message) {
    if (!ResolveMapFormat(settings, &format, message)) return false;
    if (settings.all_hours && format == MapFormat::kTerm) {
      *message = "--utc all draws a sheet of 24 maps: give --format svg, csv, "
                 "json or jsonl";
      return false;
    }
    return true;
  };
  CommandStart start;
  if (const std::optional<int> status =
          StartPredictionCommand(argc, argv, env, parts, out, err, &start)) {
    return *status;
  }
  const SharedRun& run = start.run;
  std::string message;

  // Where the text goes, opened before anything is computed: standard
  // output, or the file, replaced only once it is whole.
  const bool to_stdout = settings.output == kStandardOutputName;
  OutputFile file;
  if (!to_stdout && !file.Open(settings.output, &message)) {
    err.Append("hfpath: " + Shown(settings.output) + ": " + message + "\n");
    err.Flush();
    return kExitFailure;
  }
  std::optional<Output> file_out;
  if (!to_stdout) file_out.emplace(file.fd(), size_t{1} << 16);
  Output& text = to_stdout ? out : *file_out;
  const std::string name = to_stdout ? "standard output" : file.display_name();

  // The far ends and their figures.
  if (env.map_grid_step_deg > 0.0f) settings.grid.step_deg = env.map_grid_step_deg;
  const GeoPosition station{run.from.lat_deg, run.from.lon_deg};
  PredictionInput input = start.input;
  input.path = settings.path;
  const bool station_in_effect = start.station_in_effect() != nullptr;
  // One set of threads for the whole run: the grid, every hour's figures
  // and the picture.
  WorkerPool pool(settings.jobs.value_or(AvailableProcessors()));
  AreaRequest request;
  request.path = input;
  request.pool = &pool;
  request.to = GridPoints(settings.grid, station, &pool);
  if (station_in_effect && settings.band >= 0) request.band_index = settings.band;
  const int first_hour = settings.all_hours ? 0 : settings.utc.value_or(start.now.hour);
  const int hour_count = settings.all_hours ? kHoursPerDay : 1;

  const bool picture = format == MapFormat::kTerm || format == MapFormat::kSvg;
  MapDescription description;
  if (picture && !DescribeMap(start, settings, first_hour, &description, &message)) {
    err.Append("hfpath: " + message + "\n");
    err.Flush();
    return kExitFailure;
  }

  // Hour by hour: each hour is computed and written (the records, or a
  // small map of the sheet) or kept for the one-hour picture, before the
  // next is computed.
  const RecordFormat record_format = format == MapFormat::kCsv
                                         ? RecordFormat::kCsv
                                         : format == MapFormat::kJson
                                               ? RecordFormat::kJson
                                               : RecordFormat::kJsonLines;
  MapRecordWriter records(record_format, station_in_effect, ModelName(input.model));
  std::optional<SvgSheet> sheet;
  if (settings.all_hours && format == MapFormat::kSvg) sheet.emplace(description, &pool, request.to);
  bool written = true;
  if (sheet) {
    text.Append(sheet->Begin());
  } else if (!picture) {
    written = records.Begin(text);
  }
  std::vector<PointFigures> figures;
  FailureCount failures;
  for (int hour = first_hour; written && hour < first_hour + hour_count;) {
    request.first_hour = hour;
    request.hour_count = std::min(
        sheet        ? HoursAtATime(request.to.size(), kSheetHoursBytes)
        : hour == first_hour ? 1
                             : HoursAtATime(request.to.size()),
        first_hour + hour_count - hour);
    const AreaPrediction area = PredictArea(request);
    if (!area.ok()) {  // nothing was computed: a fault of this command
      err.Append("hfpath: " + area.message + "\n");
      err.Flush();
      return kExitFailure;
    }
    failures.Add(area);
    if (!picture) {
      written = records.Write(request.to, area, text);
      hour += area.hour_count;
      continue;
    }
    for (const int end = hour + area.hour_count; written && hour < end; ++hour) {
      figures.resize(request.to.size());
      ForEachRun(&pool, figures.size(), kPointsPerRun,
                 [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
          figures[i] = MapPointFigures(area, hour, i, station_in_effect);
        }
      });
      if (sheet) {
        text.Append(sheet->Hour(figures));
        written = text.MaybeFlush();
      }
    }
  }
  if (written && sheet) {
    text.Append(sheet->End());
  } else if (written && !picture) {
    written = records.End(text);
  }
  if (!written) return WriteError(name, text.error(), err);

  if (failures.failed > 0) {
    err.Append(FailureLine(failures, settings.all_hours,
                           picture ? "drawn as no data"
                                   : "written with empty figures"));
    err.Flush();
    // A file named by --output is left as it was.
    if (failures.failed == failures.total) return kExitFailure;
  }

  if (format == MapFormat::kSvg && !sheet) {
    text.Append(RenderSvg(description, figures, &pool, request.to));
  } else if (format == MapFormat::kTerm) {
    const int fd = to_stdout ? STDOUT_FILENO : file.fd();
    const bool terminal = to_stdout ? env.stdout_is_terminal : isatty(fd) == 1;
    int columns = 80, rows = 24;
    TerminalSize(fd, &columns, &rows);
    const ColorDepth depth =
        ColorWanted(start.shared.color, terminal, env.no_color)
            ? ColorDepthFromColorterm(env.colorterm)
            : ColorDepth::kNone;
    // Written so that Ctrl-C leaves no colour and no half character.
    int error = 0;
    if (!WriteTerminalPicture(
            RenderTerminal(description, figures, columns, rows, depth),
            depth != ColorDepth::kNone, text, &error)) {
      return WriteError(name, error, err);
    }
  }
  if (!text.Flush()) return WriteError(name, text.error(), err);
  if (!to_stdout && !file.Finish(&message)) {
    err.Append("hfpath: " + Shown(settings.output) + ": " + message + "\n");
    err.Flush();
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace hfpath
