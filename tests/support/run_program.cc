/*
 * Starts a program in a child process with its standard streams tied to files, waits for it, and
 * returns its output, error text and status. The parent writes the input and builds the argument
 * list before the fork; the child then sets up descriptors, limits and environment before it
 * replaces itself. A failed open, directory change or limit ends the child with status 127, as
 * does a failed start.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef HFPATH_EXE
#define HFPATH_EXE "hfpath"
#endif

namespace hfpath::test_support {
namespace {

std::string ReadAll(int fd) {
  std::string data;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
  return data;
}

}  // namespace

ProgramRun RunProgram(const std::string& input, const std::string& dir,
                      const ProgramSetup& setup) {
  // Input, output and error go through files, so a large transcript can
  // never fill a pipe while the test waits.
  std::string in_path = dir + "/.stdin", out_path = dir + "/.stdout",
              err_path = dir + "/.stderr";
  {
    // The enclosing block closes and so flushes this stream before the fork, which lets the child
    // find the whole input.
    std::ofstream in(in_path, std::ios::binary);
    in << input;
  }
  const std::string program = setup.program.empty() ? HFPATH_EXE : setup.program;
  std::vector<std::string> words = {setup.program.empty() ? "hfpath" : program};
  words.insert(words.end(), setup.args.begin(), setup.args.end());
  std::vector<char*> argv;
  // The pointers lead into words, which must not change from here until execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const std::string& to = setup.stdout_path.empty() ? out_path : setup.stdout_path;
    // The files are opened before chdir, so relative paths count from the caller's directory.
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close(in);
    close(out);
    close(err);
    if (setup.file_size_limit >= 0) {
      const rlim_t bytes = static_cast<rlim_t>(setup.file_size_limit);
      const rlimit limit{bytes, bytes};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    // These are closed only now, because dup2 above would open them again.
    if (setup.close_stdin) close(0);
    if (setup.close_stdout) close(1);
    if (setup.close_stderr) close(2);
    for (const std::string& entry : setup.env) {
      // The split is at the first sign: "A=b=c" sets A to "b=c".
      const size_t equals = entry.find('=');
      if (equals == std::string::npos) {
        unsetenv(entry.c_str());
      } else {
        setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
      }
    }
    // A hang guard: a program that waits for ever ends by SIGALRM.
    alarm(120);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ProgramRun run;
  // A hang ended by SIGALRM, signal 14, gives 142.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  // With stdout_path set the child does not create this file, so out normally reads "<missing>".
  run.out = ReadFile(out_path);
  run.err = ReadFile(err_path);
  unlink(in_path.c_str());
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return run;
}

std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/hfpath-test-XXXXXX";
  // mkdtemp replaces the X letters in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string ReadFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "<missing>";
  std::string data = ReadAll(fd);
  close(fd);
  return data;
}

}  // namespace hfpath::test_support
