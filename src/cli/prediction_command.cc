/*
 * Carries a command from raw arguments to a filled PredictionInput, or to the exit status it must
 * end with. Options are parsed first, then applied in order, with those that are neither shared
 * nor station options passed to the command's callback. The station file then fills gaps, the
 * shared settings are resolved, and the command's check has the last word. Only after that are
 * warnings written, antennas prepared and the model looked up, so a usage error costs no such
 * work.
 */
#include "cli/prediction_command.h"

#include "cli/itu_data.h"
#include "cli/station_cache.h"

namespace hfpath {

int CommandUsageError(const char* name, const std::string& message, Output& err) {
  err.Append("hfpath: " + message + "\nTry 'hfpath " + name + " --help'.\n");
  err.Flush();
  return kExitUsage;
}

std::optional<int> StartPredictionCommand(int argc, char** argv,
                                          const CommandEnv& env,
                                          const CommandParts& parts,
                                          Output& out, Output& err,
                                          CommandStart* start) {
  const std::vector<OptionSpec> specs =
      PredictionOptionSpecs(parts.own_options);
  std::vector<OptionArg> args;
  std::string message;
  auto usage = [&](const std::string& text) {
    return CommandUsageError(parts.name, text, err);
  };
  // Ahead of the --help loop, so the arguments must parse before help is shown.
  if (!ParseOptions(argc, argv, specs, &args, &message)) return usage(message);
  // --help wins over every other option, good or bad.
  for (const OptionArg& arg : args) {
    if (arg.id == kOptionHelp) {
      out.Append(parts.help());
      return out.Flush() ? kExitOk : ReportOutputError(out, err);
    }
  }

  // Standard input holds one file: two options that would read it ("-")
  // would leave the second an empty file.
  const OptionArg* reads_input = nullptr;
  for (const OptionArg& arg : args) {
    // Only these three options name a file to read; a "-" given to another option is left to that
    // option's own parser.
    if (arg.value != "-" || (arg.name != "station" && arg.name != "ssn-table" &&
                             arg.name != "to-file")) {
      continue;
    }
    if (reads_input != nullptr) {
      return usage("--" + std::string(reads_input->name) + " '-' and --" +
                   std::string(arg.name) +
                   " '-' both read standard input: give one of them a file");
    }
    reads_input = &arg;
  }

  // The clock is read once, so the default date, the year of an MM-DD date and the current hour
  // agree.
  start->now = UtcAt(env.now);
  StationOptions station_options;
  for (const OptionArg& arg : args) {
    switch (ApplySharedOrStationOption(arg, start->now, &start->shared,
                                       &station_options, &message)) {
      case Applied::kDone:
        continue;
      case Applied::kBad:
        return usage(message);
      case Applied::kNotShared:
        break;
    }
    if (!parts.apply(arg, &message)) return usage(message);
  }
  if (!ResolveStation(station_options, env, &start->station, &message)) {
    return usage(message);
  }
  SharedSettings& shared = start->shared;
  // The command line wins: station values only fill what was not given. A table from the file does
  // not override --ssn or --flux, since ResolveSharedSettings turns to it only without both.
  if (!shared.from) shared.from = start->station.from;
  if (!shared.ssn_table) shared.ssn_table = start->station.ssn_table;
  std::vector<std::string> warnings;
  // Order matters: the check receives `start` with its run already resolved, and is skipped when
  // resolving fails, so `message` holds the first error.
  if (!ResolveSharedSettings(shared, start->now, env.stdin_fd, &start->run,
                             &warnings, &message) ||
      !parts.check(*start, &message)) {
    return usage(message);
  }
  for (const std::string& warning : warnings) {
    err.Append("hfpath: " + warning + "\n");
  }
  err.Flush();

  const SharedRun& run = start->run;
  PredictionInput& input = start->input;
  input.from = {run.from.lat_deg, run.from.lon_deg};
  input.month = run.date.month;
  input.day = run.date.day;
  input.sunspot_number = run.sunspot_number;
  if (const Station* station = start->station_in_effect()) {
    input.station = station->settings;
    // Its antennas tabulated once for every path of the run, or kept from
    // an earlier run of the service.
    input.prepared_station = env.stations ? env.stations->Get(station->settings)
                                          : PrepareStation(station->settings);
  }
  // Returns before the model lookup, leaving the input's model fields at their defaults.
  if (parts.classic_only && parts.classic_only()) return std::nullopt;
  // The model, once the arguments are known to be good: --model, else the
  // station file's, else itu where its data are found.
  ModelRun model;
  std::string note;
  const std::optional<IonosphereModel> asked =
      shared.model ? shared.model : start->station.model;
  if (ResolveModel(asked, shared.data, run.date.month, env, &model, &note, &message) ==
      ModelOutcome::kFailed) {
    err.Append("hfpath: " + message + "\n");
    err.Flush();
    return kExitFailure;
  }
  // A note is no failure: the model was resolved, and the command goes on.
  if (!note.empty()) {
    err.Append("hfpath: " + note + "\n");
    err.Flush();
  }
  input.model = model.model;
  input.model_data = model.data;
  return std::nullopt;
}

}  // namespace hfpath
