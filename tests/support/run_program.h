// Runs the built hfpath executable as a script would: answers on standard
// input, standard output and standard error captured, in a directory of the
// test's choice.
#ifndef SUPPORT_RUN_PROGRAM_H_
#define SUPPORT_RUN_PROGRAM_H_

#include <string>
#include <vector>

namespace hfpath::test_support {

struct ProgramRun {
  std::string out;   // standard output
  std::string err;   // standard error
  int status = -1;   // exit status, or 128 + signal when killed
};

// How the standard descriptors are set up for one run.
struct ProgramSetup {
  bool close_stdin = false;
  bool close_stdout = false;
  bool close_stderr = false;
  // When not empty, standard output goes there (e.g. "/dev/full") instead
  // of being captured.
  std::string stdout_path;
  // When not negative, the file-size limit (RLIMIT_FSIZE) in bytes.
  long long file_size_limit = -1;
  // The program to run instead of HFPATH_EXE, when not empty.
  std::string program;
  // The arguments after the program's name.
  std::vector<std::string> args;
  // Changes to the environment: "NAME=VALUE" sets NAME, "NAME" unsets it.
  std::vector<std::string> env;
};

// Runs HFPATH_EXE in `dir` with `input` as standard input.
ProgramRun RunProgram(const std::string& input, const std::string& dir,
                      const ProgramSetup& setup = {});

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir();

// The whole content of a file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace hfpath::test_support

#endif  // SUPPORT_RUN_PROGRAM_H_
