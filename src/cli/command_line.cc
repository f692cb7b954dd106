/*
 * Chooses what a run of hfpath with arguments does. RunCommandLine looks at the first argument and
 * hands over to the predict or map command, replaces the process with the separate service
 * program, or answers help and version itself. Mistakes at this level go to standard error with
 * exit status 2, and a failed write of the answer gives status 1. ProcessEnv collects beforehand
 * what the commands take from the surrounding process.
 */
#include "cli/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/map_command.h"
#include "cli/predict_command.h"
#include "cli/text.h"

#ifndef HFPATH_VERSION
#error "HFPATH_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace hfpath {

namespace {

constexpr const char kHelp[] =
    "Usage: hfpath\n"
    "       hfpath predict [OPTIONS]\n"
    "       hfpath map [OPTIONS]\n"
    "       hfpath serve [OPTIONS]\n"
    "       hfpath --help | --version\n"
    "\n"
    "Predicts short-wave (HF) sky-wave propagation between your station and a\n"
    "far point: the maximum and the lowest usable frequency (MUF, LUF) of every\n"
    "UTC hour, with sunrise, sunset and the grayline at both ends.\n"
    "\n"
    "Without arguments hfpath is the classic interactive program: a dialogue\n"
    "on an 80 x 25 text screen that asks for your station, the date and the\n"
    "solar activity, offers a menu of far points and draws the chart.\n"
    "\n"
    "Commands:\n"
    "  predict        predictions for one or many paths, without the dialogue,\n"
    "                 as a table, a band view, the classic chart, CSV or JSON\n"
    "                 (hfpath predict --help)\n"
    "  map            which band reaches every place on Earth in one hour, in\n"
    "                 the terminal, as SVG, CSV or JSON (hfpath map --help)\n"
    "  serve          answers predictions and maps over HTTP as JSON, for\n"
    "                 dashboards (hfpath serve --help)\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

int TopLevelUsageError(const std::string& message, Output& err) {
  err.Append("hfpath: " + message + "\nTry 'hfpath --help'.\n");
  err.Flush();
  return kExitUsage;
}

// A failed flush turns status 0 into 1, so a script can tell that the text did not arrive.
int WriteText(std::string_view text, Output& out, Output& err) {
  out.Append(text);
  return out.Flush() ? kExitOk : ReportOutputError(out, err);
}

// hfpath serve: the service is its own program, hfpath-serve, in the folder
// of this one (the build tree, or where make install put both).  Returns
// only when it cannot be run.
int ExecServe(char** argv, Output& err) {
  char self[PATH_MAX];
  // readlink writes no terminating NUL, so the path below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program = "hfpath-serve";
  if (n > 0) {
    const std::string path(self, static_cast<size_t>(n));
    // The cut keeps the slash: /opt/bin/hfpath leaves /opt/bin/, which gives
    // /opt/bin/hfpath-serve.
    program = path.substr(0, path.rfind('/') + 1) + program;
  }
  argv[0] = program.data();  // "serve" gives way to the program's name
  // On success the new program takes over the process and execv does not return, so what follows
  // runs only after a failure.
  execv(program.c_str(), argv);
  err.Append("hfpath: serve: cannot run " + Shown(program) + ": " +
             std::strerror(errno) + "\n");
  err.Flush();
  return kExitFailure;
}

}  // namespace

int ReportOutputError(const Output& out, Output& err) {
  err.Append("hfpath: standard output: ");
  err.Append(std::strerror(out.error()));
  err.Append("\n");
  err.Flush();
  return kExitFailure;
}

CommandEnv ProcessEnv() {
  // The getenv pointers lead into the environment itself and hold only while it is left unchanged.
  // Fields not set here keep their defaults: no shared caches and no grid step override.
  CommandEnv env;
  env.now = std::time(nullptr);
  env.stdout_is_terminal = isatty(1) == 1;
  env.no_color = std::getenv("NO_COLOR");
  env.colorterm = std::getenv("COLORTERM");
  env.xdg_config_home = std::getenv("XDG_CONFIG_HOME");
  env.home = std::getenv("HOME");
  env.hfpath_data = std::getenv("HFPATH_DATA");
  env.xdg_data_home = std::getenv("XDG_DATA_HOME");
  env.xdg_data_dirs = std::getenv("XDG_DATA_DIRS");
  env.stdin_fd = 0;
  return env;
}

int RunCommandLine(int argc, char** argv, const CommandEnv& env, Output& out,
                   Output& err) {
  const std::string_view first = argv[1];
  // Dropping one argument makes the command's name its own argv[0]: "hfpath map --grid 5" arrives
  // there with argc 3 instead of 4.
  if (first == "predict") return RunPredict(argc - 1, argv + 1, env, out, err);
  if (first == "map") return RunMap(argc - 1, argv + 1, env, out, err);
  if (first == "serve") return ExecServe(argv + 1, err);
  if (argc == 2 && (first == "--help" || first == "-h")) {
    return WriteText(kHelp, out, err);
  }
  if (argc == 2 && first == "--version") {
    return WriteText("hfpath " HFPATH_VERSION "\n", out, err);
  }
  // The lone forms have returned above, so argc is at least 3 here and argv[2] exists.
  if (first == "--help" || first == "-h" || first == "--version") {
    return TopLevelUsageError(
        "unexpected argument " + Quoted(argv[2]), err);
  }
  // Has to follow the known options, which start with a dash too.
  if (first.starts_with("-")) {
    return TopLevelUsageError("unknown option " + Quoted(first), err);
  }
  return TopLevelUsageError("unknown command " + Quoted(first), err);
}

}  // namespace hfpath
