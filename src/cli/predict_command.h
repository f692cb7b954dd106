// hfpath predict: the MUF and LUF of every UTC hour for one or many paths,
// without the dialogue, as a table, a band view, the classic chart, CSV or
// JSON.
#ifndef CLI_PREDICT_COMMAND_H_
#define CLI_PREDICT_COMMAND_H_

#include <string>

#include "cli/command_line.h"
#include "cli/output.h"

namespace hfpath {

// The text of `hfpath predict --help`.
std::string PredictHelp();

// argv[0] is "predict".  Every argument and every far end is read and
// checked before anything is written; a usage error writes one line and
// "Try 'hfpath predict --help'." to `err` and returns kExitUsage.  Paths
// are written as they are computed; a failure of the model in a path ends
// the run after the paths before it with kExitFailure (a JSON array is
// closed first).
int RunPredict(int argc, char** argv, const CommandEnv& env, Output& out,
               Output& err);

}  // namespace hfpath

#endif  // CLI_PREDICT_COMMAND_H_
