/*
 * Turns predict's command line into written predictions, one path at a time. RunPredict hands its
 * option rows and callbacks to StartPredictionCommand, which calls them back to fill and check one
 * PredictSettings and returns a prepared engine input. For each far end and each direction wanted,
 * RunPredict then completes that input, runs the model, and passes a report to the writer of the
 * chosen format, which fills the pending output. Nothing is computed until the skeleton has
 * accepted the arguments. A path the model cannot finish ends the loop, with FailureText wording
 * the reason.
 */
#include "cli/predict_command.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/far_ends.h"
#include "cli/itu_data.h"
#include "cli/number.h"
#include "cli/options.h"
#include "cli/path_report.h"
#include "cli/prediction_command.h"
#include "cli/shared_options.h"
#include "cli/station_options.h"
#include "cli/text.h"
#include "cli/writers.h"
#include "hfpath/hfpath.h"
#include "text/color.h"
#include "input/fixed_targets.h"

namespace hfpath {

namespace {

// The opening part of the help. It ends in a blank line because PredictHelp appends the model and
// station options straight after it. The limits in it, such as 15 fixed points or a sunspot number
// of 300, are plain text: a change to the constants that enforce them must be repeated here.
constexpr const char kPredictHelpText[] =
    "Usage: hfpath predict --from PLACE (--ssn N | --flux F | --ssn-table FILE)\n"
    "                      [OPTIONS]\n"
    "                      (--to PLACE | --to-file FILE | --fixed N)...\n"
    "\n"
    "Predicts the MUF and LUF of every UTC hour from your station to each far\n"
    "end, with the ITU-R ionosphere or the model of the classic program (see\n"
    "Model), and writes the paths in the order their options stand.\n"
    "\n"
    "Places:\n"
    "  --from PLACE     your station (required, unless the station file has it)\n"
    "  --to PLACE       a far end; may be given many times\n"
    "  --to-file FILE   far ends, one PLACE a line ('-' reads standard input);\n"
    "                   blank lines and lines starting with '#' are skipped;\n"
    "                   lines of at most 4096 bytes, 16 MiB in all\n"
    "  --fixed N        fixed point N (1 to 15) of the classic path menu, with\n"
    "                   its label and position; may be repeated; 'all' gives\n"
    "                   all fifteen in menu order\n"
    "  --path P         short (the default), long (the other way round the\n"
    "                   Earth) or both (each far end short, then long); not\n"
    "                   with --format chart, which shows the short path only\n"
    "\n"
    "  A PLACE is [LABEL=]POSITION; the label defaults to POSITION.  POSITION\n"
    "  is a Maidenhead locator of 2, 4, 6 or 8 characters, meaning the centre\n"
    "  of that square (FN20, jo01, FN20xr, FN20xr54), or latitude,longitude in\n"
    "  decimal degrees, North and East positive (40.7,-74.0), where N/S and E/W\n"
    "  may stand after a number instead of a sign (40.7N,74.0W).  Unlike the\n"
    "  classic dialogue, West longitudes are negative.\n"
    "\n"
    "Date and sun:\n"
    "  --date DATE      YYYY-MM-DD, or MM-DD in the current UTC year; default\n"
    "                   today (UTC).  Only the month and day enter the model\n"
    "  --ssn N          smoothed sunspot number, above 0 and at most 300 (the\n"
    "                   highest smoothed monthly number on record is 285, in\n"
    "                   1958: 300 leaves room for a strong cycle and keeps the\n"
    "                   model near what it was made for)\n"
    "  --flux F         smoothed 10.7 cm solar flux, 65 or more, converted to a\n"
    "                   sunspot number as the classic dialogue converts it\n"
    "                   (above 245 with a warning); its sunspot number must be\n"
    "                   at most 300 (a flux up to about 345)\n"
    "  --ssn-table FILE without --ssn and --flux: the date's month from a table\n"
    "                   of predicted sunspot numbers (NOAA SWPC's JSON or\n"
    "                   SILSO's text), converted to the model's older scale\n"
    "                   (x 0.7); give --ssn, --flux or --ssn-table\n"
    "\n"
    "Output:\n"
    "  --format F       table (the default): a header and the MUF, FOT, LUF\n"
    "                     (with a station, its station LUF and the best band\n"
    "                     with its reliability) and opening of each UTC hour\n"
    "                   bands: the amateur bands by UTC hour; with a station\n"
    "                     shaded by reliability: '#' 0.75 and up, '+' 0.5 to\n"
    "                     0.75, '-' 0.25 to 0.5, '.' below; with --no-station\n"
    "                     '#' open at or below the FOT, '+' open above it,\n"
    "                     '.' closed\n"
    "                   chart: the classic prediction screen, 25 rows and a\n"
    "                     line with a form feed after each path; the classic\n"
    "                     model always (not with --model itu)\n"
    "                   csv: one row per path and hour (RFC 4180)\n"
    "                   json: an array of path objects\n"
    "                   jsonl: one path object a line\n"
    "  --per-band       with --format csv: one row per path, hour and band,\n"
    "                   with the band's SNR, reliability and antenna gains\n"
    "  --color WHEN     auto (the default: colour when standard output is a\n"
    "                   terminal and NO_COLOR is unset or empty), always, never\n"
    "  -h, --help       show this help and exit\n"
    "\n";

// Ends in a heading on purpose: AppendFixedPointList writes its rows directly below it, so this
// must stay the last fixed text of the help.
constexpr const char kPredictHelpTail[] =
    "\n"
    "The FOT is 0.85 x MUF.  With a station (the default one unless\n"
    "--no-station), a band is open when its reliability is at least 0.5 and an\n"
    "hour when some band is; with --no-station, an hour is open when its LUF is\n"
    "below its MUF, a band when its frequency lies between the two.  Sunrise\n"
    "and sunset are those of the true positions.\n"
    "\n"
    "Exit status: 0 done, 1 the model failed in a path or output could not be\n"
    "written, 2 a usage error (nothing is written then).\n"
    "\n"
    "Example:\n"
    "  hfpath predict --from Home=FN20 --to JO01 --fixed 5 --flux 150 \\\n"
    "                 --date 2026-06-21 --format bands\n"
    "\n"
    "Fixed points (--fixed N):\n";

// The labels of the fixed points in two columns, "To " left out.
void AppendFixedPointList(std::string* out) {
  // Rounded up, so an odd count leaves the spare entry in the left column: 15 points give 8 rows,
  // 1 to 8 on the left and 9 to 15 on the right.
  constexpr int kRows = (kFixedPlaceCount + 1) / 2;
  // Points are numbered from 1 and the table from 0, hence n - 1. Numbers below 10 get one more
  // leading blank, so the digits line up.
  auto entry = [](int n) {
    const std::string_view label =
        FixedPointName(FixedTargetTable[static_cast<size_t>(n - 1)].TargetLabel);
    return (n < 10 ? "   " : "  ") + std::to_string(n) + " " + std::string(label);
  };
  // The widest left entry sets where the right column starts. No gap is added, since each entry
  // brings its own leading blanks.
  size_t left_width = 0;
  for (int n = 1; n <= kRows; ++n) left_width = std::max(left_width, entry(n).size());
  for (int row = 1; row <= kRows; ++row) {
    std::string line = entry(row);
    // False for the last row of an odd count (8 + 8 is 16, above 15). That row then ends after its
    // left entry, without padding.
    if (row + kRows <= kFixedPlaceCount) {
      line.resize(left_width, ' ');
      line += entry(row + kRows);
    }
    *out += line;
    *out += '\n';
  }
}

// Numbered from kFirstCommandOptionId, clear of the shared ids, because one parsed list carries
// both kinds and is sorted out by id alone.
enum PredictOptionId : int {
  kOptionTo = kFirstCommandOptionId,
  kOptionToFile,
  kOptionFixed,
  kOptionFormat,
  kOptionPath,
  kOptionPerBand,
};

// The flag says whether the option takes a value, and the last field is its one-letter form, 0 for
// none. A row added here also needs a case in ApplyPredictOption, or its default branch refuses
// the option.
const std::vector<OptionSpec> kPredictOptionSpecs = {
    {"to", true, kOptionTo, 0},
    {"to-file", true, kOptionToFile, 0},
    {"fixed", true, kOptionFixed, 0},
    {"format", true, kOptionFormat, 0},
    {"path", true, kOptionPath, 0},
    {"per-band", false, kOptionPerBand, 0},
};

// Which ways round the Earth each far end is predicted.
enum class PathChoice { kShort, kLong, kBoth };

// Holds the defaults until options replace them. A repeated --format or --path overwrites the
// earlier one, while far ends add up across --to, --to-file and --fixed.
struct PredictSettings {
  std::vector<Place> far_ends;  // in command-line order
  Format format = Format::kTable;
  PathChoice paths = PathChoice::kShort;
  std::string paths_text = "short";  // as given, for its message
  bool per_band = false;
};

// Applies one of predict's own options.
bool ApplyPredictOption(const OptionArg& arg, const CommandEnv& env,
                        PredictSettings* settings, std::string* err) {
  switch (arg.id) {
    case kOptionTo: {
      Place place;
      std::string reason;
      if (!ParsePlace(arg.value, &place, &reason)) {
        *err = BadValue(arg, reason);
        return false;
      }
      // Added only once the whole argument has parsed, so a refused --to leaves the list as it
      // was.
      settings->far_ends.push_back(std::move(place));
      return true;
    }
    case kOptionToFile: {
      const std::string path(arg.value);
      std::string text;
      std::string reason;
      if (!ReadWholeFile(path, env.stdin_fd, &text, &reason)) {
        *err = BadValue(arg, reason);
        return false;
      }
      // Places from the file join the same list, at the point where the option stood. Errors in
      // the text reach *err as ParsePlacesText words them, without BadValue around them.
      return ParsePlacesText(text, path == "-" ? "standard input" : path,
                             &settings->far_ends, err);
    }
    case kOptionFixed: {
      if (arg.value == "all") {
        // Duplicates are kept: "--fixed 5 --fixed all" predicts point 5 twice.
        for (int n = 1; n <= kFixedPlaceCount; ++n) {
          settings->far_ends.push_back(FixedPlace(n));
        }
        return true;
      }
      int n = 0;
      // The upper bound goes to the parser, and n < 1 turns away 0, which has no entry in the
      // menu.
      if (!ParseWholeNumber(arg.value, kFixedPlaceCount, &n) || n < 1) {
        *err = BadValue(arg, "not a fixed point 1 to 15, or all");
        return false;
      }
      settings->far_ends.push_back(FixedPlace(n));
      return true;
    }
    case kOptionFormat:
      if (!ParseFormat(arg.value, &settings->format)) {
        *err = BadValue(arg, "not table, bands, chart, csv, json or jsonl");
        return false;
      }
      return true;
    case kOptionPerBand:
      settings->per_band = true;
      return true;
    case kOptionPath:
      if (arg.value == "short") {
        settings->paths = PathChoice::kShort;
      } else if (arg.value == "long") {
        settings->paths = PathChoice::kLong;
      } else if (arg.value == "both") {
        settings->paths = PathChoice::kBoth;
      } else {
        *err = BadValue(arg, "not short, long or both");
        return false;
      }
      // Reached only for one of the three accepted words, so the text and the enum value stay in
      // step.
      settings->paths_text = std::string(arg.value);
      return true;
    default:
      *err = "option '--" + std::string(arg.name) + "' is not one of predict's";
      return false;
  }
}

// "path 3 (Home to Tokyo): Overflow in the MUF of the first hop at 05 UTC";
// ", long path" after the far end's label for a long path.
std::string FailureText(size_t index, const Place& from, const Place& to,
                        PathKind kind, const PathPrediction& prediction) {
  // The index counts paths, not far ends, and is shown from 1. With --path both, the second far
  // end's short path has index 2 and reads "path 3".
  std::string text = "path " + std::to_string(index + 1) + " (" + from.label +
                     " to " + to.label +
                     (kind == PathKind::kLong ? ", long path" : "") +
                     "): " + prediction.message;
  const Diagnostics& d = prediction.diagnostics;
  const char* step = nullptr;
  // The cases that return belong to the path as a whole and name no hour. Those that break set
  // `step` for the hourly wording below, so a new case must do one or the other: `step` must not
  // be null when it is appended.
  switch (d.failed_step) {
    case FailedStep::kNone: return text;
    case FailedStep::kGeometry: return text + " in the path geometry";
    case FailedStep::kFromSun: return text + " in the sun figures of " + from.label;
    case FailedStep::kToSun: return text + " in the sun figures of " + to.label;
    case FailedStep::kFirstHopMuf: step = "the MUF of the first hop"; break;
    case FailedStep::kLastHopMuf: step = "the MUF of the last hop"; break;
    case FailedStep::kAbsorption: step = "the absorption"; break;
    case FailedStep::kLuf: step = "the LUF"; break;
  }
  // A failure that carries no hour is shown as 00 UTC.
  const int hour = d.failed_hour.value_or(0);
  text += " in ";
  text += step;
  text += " at ";
  if (hour < 10) text += '0';
  text += std::to_string(hour);
  text += " UTC";
  return text;
}

}  // namespace

// Built anew at each call, in reading order. It takes no arguments because CommandParts holds it
// as a plain function pointer.
std::string PredictHelp() {
  std::string text = kPredictHelpText;
  text += kModelOptionsHelp;
  text += kStationOptionsHelp;
  text += kPredictHelpTail;
  AppendFixedPointList(&text);
  return text;
}

int RunPredict(int argc, char** argv, const CommandEnv& env, Output& out,
               Output& err) {
  // Declared before the callbacks that capture it by reference. It must outlive `parts`, and the
  // loop below reads it again after the skeleton returns.
  PredictSettings settings;
  CommandParts parts;
  parts.name = "predict";
  parts.own_options = kPredictOptionSpecs;
  parts.help = PredictHelp;
  parts.apply = [&](const OptionArg& arg, std::string* message) {
    return ApplyPredictOption(arg, env, &settings, message);
  };
  // The chart is the classic screen: it keeps the classic model.
  parts.classic_only = [&]() { return settings.format == Format::kChart; };
  // Runs after the last option is read, so these rules hold in whatever order the options stand:
  // "--path long --format chart" fails just as the reverse does.
  parts.check = [&](const CommandStart& start, std::string* message) {
    if (settings.format == Format::kChart &&
        start.shared.model == IonosphereModel::kItuR) {
      *message = "--model itu: not with --format chart, the classic screen, "
                 "which keeps the classic model";
      return false;
    }
    // An explicit "--path short" passes with the chart, being the same as the default.
    if (settings.paths != PathChoice::kShort && settings.format == Format::kChart) {
      *message = "--path '" + settings.paths_text +
                 "': not with --format chart, which shows the short path only";
      return false;
    }
    if (settings.per_band && settings.format != Format::kCsv) {
      *message = "--per-band: only with --format csv";
      return false;
    }
    if (settings.far_ends.empty()) {
      *message = "a far end is required (--to, --to-file or --fixed)";
      return false;
    }
    return true;
  };
  CommandStart start;
  // A value here means the command is already finished, which includes --help written with
  // success, so it is returned as it stands.
  if (const std::optional<int> status =
          StartPredictionCommand(argc, argv, env, parts, out, err, &start)) {
    return *status;
  }
  // References into `start`, which has to stay alive and unchanged for the whole run.
  const SharedRun& run = start.run;
  const UtcNow& now = start.now;

  WriterOptions writer_options;
  writer_options.color =
      ColorWanted(start.shared.color, env.stdout_is_terminal, env.no_color);
  // Left unset for other dates, where the present hour means nothing. A --date that names today
  // counts as today.
  if (run.date_is_today) writer_options.current_hour = now.hour;
  writer_options.per_band = settings.per_band;
  std::unique_ptr<PathWriter> writer =
      MakeWriter(settings.format, writer_options);

  // A copy the loop may change. Only `to` and `path` differ between paths; the station, date,
  // sunspot number and model stay as prepared.
  PredictionInput input = start.input;
  const Station* station = start.station_in_effect();
  std::vector<PathKind> kinds;
  // Two "not the other one" tests cover three choices: short gives one entry, long gives one, and
  // both gives short then long, the order in which they are written.
  if (settings.paths != PathChoice::kLong) kinds.push_back(PathKind::kShort);
  if (settings.paths != PathChoice::kShort) kinds.push_back(PathKind::kLong);

  // Begin is matched by one End on the normal exit and on a model failure, so a format with
  // brackets is closed either way. An output error returns without it.
  writer->Begin(out.Pending());
  size_t index = 0;
  PathPrediction prediction;  // one for all far ends: its storage is reused
  for (const Place& to : settings.far_ends) {
    input.to = {to.lat_deg, to.lon_deg};
    for (const PathKind kind : kinds) {
      input.path = kind;
      PredictPath(input, &prediction);
      if (!prediction.ok()) {
        // The finished paths are closed and flushed before the message goes to `err`, so they come
        // out ahead of it. If that flush fails, the output error is reported in place of the
        // model's.
        writer->End(out.Pending());
        if (!out.Flush()) return ReportOutputError(out, err);
        err.Append("hfpath: " +
                   FailureText(index, run.from, to, kind, prediction) +
                   "\n");
        err.Flush();
        return kExitFailure;
      }
      PathReport report =
          MakePathReport(run.from, to, run.date, input, prediction, station);
      // The report shows the figure as it stands in the table, while the model ran on the older
      // scale: a table value of 100 is reported as 100 though the prediction used about 70.
      if (run.ssn_table) {
        report.sunspot_number = run.ssn_table->table_ssn;
        // Points into `start.run` and copies nothing, which holds because `start` outlives each
        // report.
        report.ssn_table = &*run.ssn_table;
      }
      writer->Write(report, out.Pending());
      // Checked after each path, so a failed write stops the run before more paths are computed.
      if (!out.MaybeFlush()) return ReportOutputError(out, err);
      ++index;
    }
  }
  writer->End(out.Pending());
  // What is still pending goes out here, and only a successful flush earns kExitOk.
  return out.Flush() ? kExitOk : ReportOutputError(out, err);
}

}  // namespace hfpath
