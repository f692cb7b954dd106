// hfpath with arguments: the commands of the command line, --help and
// --version.  Without arguments hfpath is the classic dialogue, which main
// starts itself.
#ifndef CLI_COMMAND_LINE_H_
#define CLI_COMMAND_LINE_H_

#include <ctime>

#include "cli/output.h"

namespace hfpath {

// What a command may look at besides its arguments, so that a test can set
// it: the time, whether standard output is a terminal, NO_COLOR,
// XDG_CONFIG_HOME and HOME, where the ITU-R files may lie (HFPATH_DATA,
// XDG_DATA_HOME, XDG_DATA_DIRS) (null when unset) and the descriptor "-"
// reads.
class ModelDataCache;
class StationCache;

struct CommandEnv {
  std::time_t now = 0;
  bool stdout_is_terminal = false;
  const char* no_color = nullptr;
  const char* colorterm = nullptr;  // COLORTERM: "truecolor" or "24bit" for 24-bit colour
  const char* xdg_config_home = nullptr;  // where the saved station lies
  const char* home = nullptr;
  const char* hfpath_data = nullptr;
  const char* xdg_data_home = nullptr;
  const char* xdg_data_dirs = nullptr;  // null: /usr/local/share:/usr/share
  int stdin_fd = 0;
  // Set by the service: the ITU-R data of its folder, loaded once for all
  // its runs, in place of the search above (cli/itu_data.h).
  const ModelDataCache* itu_data = nullptr;
  // Set by the service: its prepared stations, kept between runs
  // (cli/station_cache.h); null: each run prepares its own.
  const StationCache* stations = nullptr;
  // For the fuzz target: a grid step in degrees for hfpath map in place of
  // --grid's (one that divides 180, such as 30), so that a map is quick;
  // 0 keeps --grid's.
  float map_grid_step_deg = 0.0f;
};

// The CommandEnv of this process.
CommandEnv ProcessEnv();

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the model failed, or output did
inline constexpr int kExitUsage = 2;

// Writes "hfpath: standard output: REASON" for the write error of `out` to
// `err` and returns kExitFailure.
int ReportOutputError(const Output& out, Output& err);

// Runs `hfpath ARGS...`: argv[0] is the program, argv[1] the command or a
// top-level option.  Writes to `out` and `err`; returns the exit status.
// REQUIRES: argc >= 2.
int RunCommandLine(int argc, char** argv, const CommandEnv& env, Output& out,
                   Output& err);

}  // namespace hfpath

#endif  // CLI_COMMAND_LINE_H_
