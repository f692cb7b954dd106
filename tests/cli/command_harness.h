// hfpath's command line run inside the test process, through the
// CommandEnv seam: a fixed time (2026-06-21 12:00 UTC), standard output no
// terminal, no NO_COLOR or COLORTERM, XDG_CONFIG_HOME and HOME in a
// temporary folder that is also the working folder of the run, and
// standard input read from the test's text.
#ifndef CLI_COMMAND_HARNESS_H_
#define CLI_COMMAND_HARNESS_H_

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "cli/command_line.h"
#include "cli/output.h"

namespace hfpath::test_support {

struct CommandRun {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// 2026-06-21 12:00:00 UTC.
inline constexpr std::time_t kCommandNow = 1782043200;

class InProcess {
 public:
  InProcess() {
    config_ = dir_.path() + "/.config";
    env.now = kCommandNow;
    env.xdg_config_home = config_.c_str();
    env.home = dir_.path().c_str();
    // No ITU-R files of the machine's: only where a test puts them.
    data_home_ = dir_.path() + "/.local/share";
    data_dirs_ = dir_.path() + "/share";
    env.xdg_data_home = data_home_.c_str();
    env.xdg_data_dirs = data_dirs_.c_str();
  }

  // Runs `hfpath ARGS...` in dir() with `input` on standard input.
  // As the program's tests, `predict` and `map` run the classic model unless
  // they name one or a data folder (WithClassicModel).
  CommandRun Run(std::vector<std::string> args, const std::string& input = "") {
    args = WithClassicModel(std::move(args));
    args.insert(args.begin(), "hfpath");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string input_file = dir_.File(".stdin", input);
    const int fd = open(input_file.c_str(), O_RDONLY | O_CLOEXEC);
    CommandEnv run_env = env;
    run_env.stdin_fd = fd;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    Output out;
    Output err;
    CommandRun run;
    run.status = RunCommandLine(static_cast<int>(args.size()), argv.data(),
                                run_env, out, err);
    std::filesystem::current_path(before);
    close(fd);
    run.out = out.text();
    run.err = err.text();
    return run;
  }

  const std::string& dir() const { return dir_.path(); }
  // Writes `text` to the file `name` in dir() (made with its folders).
  std::string File(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(
        std::filesystem::path(dir_.path() + "/" + name).parent_path());
    return dir_.File(name, text);
  }

  CommandEnv env;

 private:
  TempDir dir_;
  std::string config_;
  std::string data_home_;
  std::string data_dirs_;
};

}  // namespace hfpath::test_support

#endif  // CLI_COMMAND_HARNESS_H_
