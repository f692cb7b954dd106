// The built executable in piped mode, as scripts use it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace hfpath {
namespace {

using test_support::MakeTempDir;
using test_support::ReadFile;
using test_support::RunProgram;

constexpr char kBannerScreen[] =
    "\n"
    "This program calculates the\n"
    "*M.U.F(Maximum Usable Frequency)\n"
    "*L.U.F(Lowest Usable Frequency)\n"
    "Calculations are done for any month and Solar level.\n"
    "\n";

TEST(Program, BannerAndOpeningsQuestionTranscript) {
  const std::string dir = MakeTempDir();
  const auto run = RunProgram("N\n", dir);
  EXPECT_EQ(run.out, std::string(kBannerScreen) +
                         "Do you wish to write openings to disk [Y,N]?N\n"
                         "Reciever Location?\n"
                         "\f\n");
  EXPECT_EQ(run.status, 3) << "input ran out in the middle of the dialogue";
  EXPECT_EQ(ReadFile(dir + "/muf.dat"), "<missing>");
}

TEST(Program, EndOfInputAtTheFirstQuestion) {
  const std::string dir = MakeTempDir();
  const auto run = RunProgram("", dir);
  EXPECT_EQ(run.out, std::string(kBannerScreen) +
                         "Do you wish to write openings to disk [Y,N]?\n"
                         "\f\n");
  EXPECT_EQ(run.status, 3);
}

TEST(Program, ChoiceEighteenAtTheFirstMenuLeavesOnlyTheEndByte) {
  const std::string dir = MakeTempDir();
  const auto run =
      RunProgram("Y\nHome\n75\n40\n6,21\nS\n100\n18\n", dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadFile(dir + "/muf.dat"), "\x1a");
  // Choice 18 clears the screen: the transcript ends with the page of the
  // menu, then the empty page of the cleared screen.
  const std::string tail = "\f\n\f\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
}

TEST(Program, AnswersWithCarriageReturnsAndNoFinalNewline) {
  const std::string dir = MakeTempDir();
  const auto run = RunProgram("N\r\nHome\r\n75\r\n40\r\n6,21\r\nS\r\n100\r\n18", dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Your Location is            Home\n"), std::string::npos)
      << run.out;
}

TEST(Program, TooManyFilesWhenMufDatIsADirectory) {
  const std::string dir = MakeTempDir();
  ASSERT_EQ(system(("mkdir " + dir + "/muf.dat").c_str()), 0);
  const auto run = RunProgram("Y\nHome\n", dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Do you wish to write openings to disk [Y,N]?Y\n"
                         "\n"
                         "Too many files at address "),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Reciever Location"), std::string::npos)
      << "reported before the receiver dialogue";
  EXPECT_EQ(run.err, "hfpath: muf.dat: Is a directory\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/muf.dat")) << "left untouched";
}

// A descriptor closed at start-up is never taken for one of the program's
// own files: a closed input reads as the end of input, a closed error
// output changes nothing, and a closed output is refused before anything
// is done.
TEST(Program, ClosedStandardDescriptors) {
  using test_support::ProgramSetup;
  struct Case {
    const char* name;
    std::string input;
    ProgramSetup setup;
    int status;
    std::string mufdat;
    std::string err;
  };
  const std::string to_menu = "Y\nHome\n75\n40\n6,21\nS\n100\n18\n";
  ProgramSetup no_input, no_error, no_output;
  no_input.close_stdin = true;
  no_error.close_stderr = true;
  no_output.close_stdout = true;
  const Case cases[] = {
      {"input closed", to_menu, no_input, 3, "<missing>", ""},
      {"error closed", to_menu, no_error, 0, "\x1a", ""},
      {"output closed", to_menu, no_output, 1, "<missing>",
       "hfpath: standard output is closed\n"},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir();
    const auto run = RunProgram(c.input, dir, c.setup);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(ReadFile(dir + "/muf.dat"), c.mufdat) << c.name;
    if (!c.setup.close_stderr) {
      EXPECT_EQ(run.err, c.err) << c.name;
    }
    std::filesystem::remove_all(dir);
  }
}

// Whether `contents` is whole CR LF ended records followed by one end byte.
bool WholeRecordsAndEndByte(const std::string& contents) {
  if (contents.empty() || contents.back() != '\x1a') return false;
  const std::string records = contents.substr(0, contents.size() - 1);
  if (records.find('\x1a') != std::string::npos) return false;
  return records.empty() || (records.size() >= 2 &&
                             records.compare(records.size() - 2, 2, "\r\n") == 0);
}

// Under a file-size limit muf.dat never loses its end byte: a record that
// would leave no room for it is not written and the program reports
// "Disk full"; an end byte that cannot be written is a "Disk full" too.
TEST(Program, FileSizeLimitIsDiskFullAndKeepsTheEndByte) {
  const std::string typical = "Y\nHome\n75\n40\n6,21\nF\n150\n";
  struct Case {
    const char* name;
    std::string input;
    long long limit;
    int max_records;  // whole records the limit leaves room for
  };
  // The 24 records of the typical run to London take 1,306 bytes.
  const Case cases[] = {
      {"records fill the limit exactly", typical + "9\n\n18\n", 1306, 23},
      {"batch mode cut in a record", typical + "19\n", 1249, 23},
      {"no room for the end byte", typical + "18\n", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir();
    test_support::ProgramSetup setup;
    setup.file_size_limit = c.limit;
    // The transcript is not subject to the limit.
    setup.stdout_path = "/dev/null";
    const auto run = RunProgram(c.input, dir, setup);
    EXPECT_EQ(run.status, 1) << c.name;
    // Standard error, a file here, is held to the limit as well.
    if (c.limit > 0) {
      EXPECT_EQ(run.err, "hfpath: muf.dat: File too large\n") << c.name;
    }
    const std::string contents = ReadFile(dir + "/muf.dat");
    if (c.limit > 0) {
      EXPECT_TRUE(WholeRecordsAndEndByte(contents)) << c.name;
      EXPECT_LE(contents.size(), static_cast<size_t>(c.limit)) << c.name;
      EXPECT_EQ(std::count(contents.begin(), contents.end(), '\n'),
                c.max_records)
          << c.name;
    } else {
      EXPECT_EQ(contents, "") << c.name;
    }
    std::filesystem::remove_all(dir);
  }
}

// Counts the CR LF ended records of an openings file.
int CountRecords(const std::string& contents) {
  int records = 0;
  for (size_t at = 0; (at = contents.find("\r\n", at)) != std::string::npos;
       at += 2) {
    ++records;
  }
  return records;
}

// A program started with `answers` on a pipe that stays open, its
// transcript going to `dir`/out, so that it waits for more answers.
struct WaitingProgram {
  // With `blocked`, the program inherits a signal mask that blocks it.
  WaitingProgram(const std::string& answers, const std::string& dir,
                 int blocked = 0) {
    int to_program[2];
    if (pipe(to_program) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(to_program[0], 0);
      close(to_program[0]);
      close(to_program[1]);
      const int out = open((dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      if (chdir(dir.c_str()) != 0) _exit(127);
      const rlimit no_core = {0, 0};  // some signals dump core
      setrlimit(RLIMIT_CORE, &no_core);
      if (blocked != 0) {
        sigset_t mask;
        sigemptyset(&mask);
        sigaddset(&mask, blocked);
        sigprocmask(SIG_BLOCK, &mask, nullptr);
      }
      alarm(120);  // hang guard
      execl(HFPATH_EXE, "hfpath", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_program[0]);
    input = to_program[1];
    if (write(input, answers.data(), answers.size()) !=
        static_cast<ssize_t>(answers.size())) {
      ADD_FAILURE() << "answers not sent";
    }
  }
  ~WaitingProgram() {
    if (input >= 0) close(input);
  }

  // Waits (hang guard: 60 s) until the transcript holds `text`.
  bool WaitForOutput(const std::string& text, const std::string& dir) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(dir + "/out").find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // The exit status, or 128 + the signal that ended it.
  int Wait() {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    killed_by_signal = WIFSIGNALED(wstatus);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }

  pid_t pid = -1;
  int input = -1;
  bool killed_by_signal = false;
};

// Every signal whose default action ends a process, sent while the
// program waits at the menu, ends it as SIGTERM does: the "*Break*" row on
// the last page and muf.dat closed with its end byte.  SIGINT, SIGTERM and
// SIGHUP then end it with the exit status 128 + the signal, the others by
// the signal itself.
TEST(Program, EndingSignalsCloseTheFile) {
  std::vector<int> by_signal = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP,
                                SIGPWR,  SIGIO,   SIGSTKFLT};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    by_signal.push_back(signal);
  }
  struct Case {
    int signal;
    bool by_signal_itself;
  };
  std::vector<Case> cases = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}};
  for (int signal : by_signal) cases.push_back({signal, true});
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir();
    WaitingProgram program("Y\nHome\n75\n40\n6,21\nS\n100\n", dir);
    // The dialogue's page reaches the transcript when the menu clears it.
    ASSERT_TRUE(program.WaitForOutput("Sunspot Number", dir)) << c.signal;
    kill(program.pid, c.signal);
    EXPECT_EQ(program.Wait(), 128 + c.signal) << c.signal;
    EXPECT_EQ(program.killed_by_signal, c.by_signal_itself) << c.signal;
    EXPECT_EQ(ReadFile(dir + "/muf.dat"), "\x1a") << c.signal;
    const std::string out = ReadFile(dir + "/out");
    EXPECT_NE(out.find("\n*Break*\n\f\n"), std::string::npos) << c.signal;
    std::filesystem::remove_all(dir);
  }
}

// A transcript that cannot be written ends the program with the reason on
// standard error and exit status 1, muf.dat closed with its end byte.
TEST(Program, FailedOutputIsAnError) {
  const std::string dir = MakeTempDir();
  test_support::ProgramSetup setup;
  setup.stdout_path = "/dev/full";
  const auto run =
      RunProgram("Y\nHome\n75\n40\n6,21\nF\n150\n9\n\n18\n", dir, setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "hfpath: standard output: No space left on device\n");
  EXPECT_TRUE(WholeRecordsAndEndByte(ReadFile(dir + "/muf.dat")));
  std::filesystem::remove_all(dir);
}

// With the transcript going into a pipe that nobody reads, the program
// waits in a write; an ending signal still ends it, and muf.dat is closed.
TEST(Program, SignalEndsAWriteThatWaitsForAReader) {
  const std::string dir = MakeTempDir();
  int to_program[2];
  int from_program[2];
  ASSERT_EQ(pipe(to_program), 0);
  ASSERT_EQ(pipe(from_program), 0);
  // The smallest pipe the system allows, so that the batch fills it.
  const int capacity = fcntl(from_program[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(to_program[0], 0);
    dup2(from_program[1], 1);
    for (int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) {
      close(fd);
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    alarm(120);  // hang guard
    execl(HFPATH_EXE, "hfpath", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_program[0]);
  close(from_program[1]);
  const std::string answers = "Y\nHome\n75\n40\n6,21\nS\n100\n19\n";
  ASSERT_EQ(write(to_program[1], answers.data(), answers.size()),
            static_cast<ssize_t>(answers.size()));
  // Wait (hang guard: 60 s) until the program sleeps with output in the
  // pipe: batch mode reads nothing more (the answers are all there), so it
  // sleeps only when the pipe can take no more.
  const auto sleeping = [pid] {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t after_name = stat.rfind(") ");
    return after_name != std::string::npos && stat[after_name + 2] == 'S';
  };
  int queued = 0;
  for (int i = 0; i < 60000 && !(queued > 0 && sleeping()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(ioctl(from_program[0], FIONREAD, &queued), 0);
  }
  ASSERT_GT(queued, 0);
  ASSERT_TRUE(sleeping());
  kill(pid, SIGTERM);
  // Hang guard: 30 s, far more than a process takes to end.
  int wstatus = 0;
  pid_t ended = 0;
  for (int i = 0; i < 3000 && ended == 0; ++i) {
    ended = waitpid(pid, &wstatus, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &wstatus, 0);
    ADD_FAILURE() << "SIGTERM did not end a program waiting in a write";
  } else {
    EXPECT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 128 + SIGTERM);
  }
  close(to_program[1]);
  close(from_program[0]);
  EXPECT_TRUE(WholeRecordsAndEndByte(ReadFile(dir + "/muf.dat")));
  std::filesystem::remove_all(dir);
}

// A signal mask inherited from the parent does not hold the ending signals
// back.
TEST(Program, InheritedSignalMaskIsLifted) {
  const std::string dir = MakeTempDir();
  WaitingProgram program("Y\nHome\n75\n40\n6,21\nS\n100\n", dir, SIGTERM);
  ASSERT_TRUE(program.WaitForOutput("Sunspot Number", dir));
  kill(program.pid, SIGTERM);
  EXPECT_EQ(program.Wait(), 128 + SIGTERM);  // before: waits until the alarm
  EXPECT_EQ(ReadFile(dir + "/muf.dat"), "\x1a");
  std::filesystem::remove_all(dir);
}

TEST(Program, KilledAtTheEndOfRunPromptKeepsEveryOpeningShown) {
  // The answers stop at the end-of-run prompt with the pipe left open, so
  // the program waits there with the chart on the screen; then it is
  // killed without a chance to close anything.
  const std::string dir = MakeTempDir();
  int to_program[2];
  ASSERT_EQ(pipe(to_program), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(to_program[0], 0);
    close(to_program[1]);
    const int out = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execl(HFPATH_EXE, "hfpath", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_program[0]);
  const std::string answers = "Y\nHome\n75\n40\n6,21\nF\n150\n9\n";
  ASSERT_EQ(write(to_program[1], answers.data(), answers.size()),
            static_cast<ssize_t>(answers.size()));
  // The typical run has an opening in each of its 24 hours.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (CountRecords(ReadFile(dir + "/muf.dat")) < 24 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  close(to_program[1]);
  const std::string contents = ReadFile(dir + "/muf.dat");
  EXPECT_EQ(CountRecords(contents), 24);
  EXPECT_EQ(contents.find('\x1a'), std::string::npos) << "never closed";
}

}  // namespace
}  // namespace hfpath
