// Helpers of the command line's tests: a temporary folder that goes away,
// Python (Debian's /usr/bin/python3) as an independent reader of what the
// writers produce, and the built hfpath run with arguments.
#ifndef CLI_CLI_HARNESS_H_
#define CLI_CLI_HARNESS_H_

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace hfpath::test_support {

// The figures of the command line's tests are the classic model's: a
// `predict` or `map` that names no model and no data folder gets
// "--model classic" after its command word.  The tests of the itu model
// name it (or its data) themselves.
inline std::vector<std::string> WithClassicModel(std::vector<std::string> args) {
  if (args.empty() || (args[0] != "predict" && args[0] != "map")) return args;
  for (const std::string& arg : args) {
    if (arg.starts_with("--model") || arg.starts_with("--data")) return args;
  }
  args.insert(args.begin() + 1, {"--model", "classic"});
  return args;
}

class TempDir {
 public:
  TempDir() : path_(MakeTempDir()) {}
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name, const std::string& text) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::string path_;
};

// Runs `exe` with `args` in `dir`, `input` on standard input; environment
// entries "NAME=VALUE" are set (an entry "NAME" alone unsets NAME).  The
// saved station of whoever runs the tests is never read: XDG_CONFIG_HOME
// points into `dir`; nor are the ITU-R files of the machine (HFPATH_DATA is
// unset, XDG_DATA_HOME and XDG_DATA_DIRS point into `dir`); NO_COLOR is
// unset unless `env` sets it.  Standard
// output is captured, or goes to `stdout_path` when that is given.
inline ProgramRun RunWithArgs(const std::string& exe,
                              const std::vector<std::string>& args,
                              const std::string& input, const std::string& dir,
                              const std::vector<std::string>& env = {},
                              const std::string& stdout_path = "") {
  ProgramSetup setup;
  setup.program = exe;
  setup.args = exe.ends_with("hfpath") ? WithClassicModel(args) : args;
  // No ITU-R data either, but where a test puts them (HFPATH_DATA or
  // --data): the classic model, and its one line on standard error.
  setup.env = {"XDG_CONFIG_HOME=" + dir + "/.config", "NO_COLOR", "HFPATH_DATA",
               "XDG_DATA_HOME=" + dir + "/.local/share", "XDG_DATA_DIRS=" + dir + "/share"};
  setup.env.insert(setup.env.end(), env.begin(), env.end());
  setup.stdout_path = stdout_path;
  return RunProgram(input, dir, setup);
}

// Runs the Python program `script` with the file holding `input` as its
// one argument; returns what it printed.  Throws when Python fails.
inline std::string RunPython(const std::string& script, const std::string& input) {
  TempDir dir;
  const std::string script_file = dir.File("read.py", script);
  const std::string input_file = dir.File("input", input);
  const ProgramRun run =
      RunWithArgs("/usr/bin/python3", {script_file, input_file}, "", dir.path());
  if (run.status != 0) throw std::runtime_error("python3 failed: " + run.err);
  return run.out;
}

}  // namespace hfpath::test_support

#endif  // CLI_CLI_HARNESS_H_
