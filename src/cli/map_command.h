// hfpath map: which band reaches every place on Earth from your station in
// one UTC hour (or in each of the 24), drawn in the terminal or as SVG, or
// written as CSV or JSON records, one per grid point and hour.
#ifndef CLI_MAP_COMMAND_H_
#define CLI_MAP_COMMAND_H_

#include <string>

#include "cli/command_line.h"
#include "cli/output.h"

namespace hfpath {

// The text of `hfpath map --help`.
std::string MapHelp();

// The processors this process may run on (its affinity mask), at least 1.
int AvailableProcessors();

// argv[0] is "map".  Every argument is read and checked before anything is
// computed; a usage error writes one line and "Try 'hfpath map --help'." to
// `err` and returns kExitUsage.  Points whose arithmetic fails are drawn as
// no data and counted in one line on `err`; when every point fails, or the
// output cannot be written, returns kExitFailure.  With --output the text
// goes to that file and `out` stays empty.
int RunMap(int argc, char** argv, const CommandEnv& env, Output& out,
           Output& err);

}  // namespace hfpath

#endif  // CLI_MAP_COMMAND_H_
