// The skeleton that every prediction command of the command line (hfpath
// predict, hfpath map) runs before it computes: the option rows (shared,
// station, its own), --help, each option applied in command-line order, the
// saved station file, the command's own checks, the shared settings with
// their warnings, and the engine's input filled from them.  A command
// brings its name, its own rows and help, and how to apply and check its
// own options.
#ifndef CLI_PREDICTION_COMMAND_H_
#define CLI_PREDICTION_COMMAND_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/date.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/shared_options.h"
#include "cli/station_options.h"
#include "hfpath/hfpath.h"

namespace hfpath {

// What a prediction command has read and checked once the skeleton is done.
struct CommandStart {
  UtcNow now;
  SharedSettings shared;
  StationRun station;  // the station in effect, and the file's own values
  SharedRun run;
  // Your station, the date, the sunspot number and the station settings;
  // the far end and the path are the command's.
  PredictionInput input;

  // The station in effect, or null.
  const Station* station_in_effect() const {
    return station.station ? &*station.station : nullptr;
  }
};

// A prediction command's own part.
struct CommandParts {
  const char* name;  // "predict": usage errors end in "Try 'hfpath predict --help'."
  std::vector<OptionSpec> own_options;  // after the shared and station rows
  std::string (*help)();
  // Applies one of the command's own options, in command-line order;
  // false with *err for a usage error.
  std::function<bool(const OptionArg& arg, std::string* err)> apply;
  // Checks what must hold between the command's options and the others
  // once all are read and the shared settings resolved, before any warning
  // is written; false with *err for a usage error.
  std::function<bool(const CommandStart& start, std::string* err)> check;
  // When set and true once the options are read, the command keeps the
  // classic model and no ITU-R data are looked for (the classic chart).
  std::function<bool()> classic_only;
};

// Runs the skeleton over argv (argv[0] is the command's word).  Returns
// nothing when the command goes on with *start; else the exit status the
// command ends with: kExitOk once --help is written, kExitUsage once a
// usage error is written to `err` (one line and the hint), kExitFailure
// when the help cannot be written or the model cannot be had (--model itu
// without its data, a month's file that will not load: one line on `err`).
// With the default model and no data found, the classic model and one line
// on `err` that says so, once the options have been found good.
std::optional<int> StartPredictionCommand(int argc, char** argv,
                                          const CommandEnv& env,
                                          const CommandParts& parts,
                                          Output& out, Output& err,
                                          CommandStart* start);

// Writes "hfpath: MESSAGE" and "Try 'hfpath NAME --help'." to `err`;
// returns kExitUsage.
int CommandUsageError(const char* name, const std::string& message, Output& err);

}  // namespace hfpath

#endif  // CLI_PREDICTION_COMMAND_H_
