/*
 * Checks signal handling in two ways. Signals that only leave a record are raised in the test
 * process itself, and the record is read back. Signals that kill are raised in a forked child,
 * which first registers its emergency clean-up; the parent waits for it, then inspects the wait
 * status, the terminal mode and the in-memory files. Those files and the terminal are opened
 * before the fork, so both processes share them.
 */
#include "console/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace hfpath {
namespace {

bool Readable(int fd) {
  // A zero timeout makes this a check of the present state that never blocks.
  pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

TEST(EndingSignals, FirstOneIsKeptAndWakesTheWait) {
  InstallSignalHandlers();
  // The pending signal belongs to the whole process, so one left by an earlier test would count as
  // the first here.
  ClearPendingSignal();
  ASSERT_GE(SignalWakeFd(), 0);
  raise(SIGTERM);
  raise(SIGHUP);
  EXPECT_EQ(PendingSignal(), SIGTERM);
  EXPECT_TRUE(Readable(SignalWakeFd()));
  RaisePendingSignal(SIGPIPE);
  EXPECT_EQ(PendingSignal(), SIGTERM);
  ClearPendingSignal();
  RaisePendingSignal(SIGPIPE);
  EXPECT_EQ(PendingSignal(), SIGPIPE);
  ClearPendingSignal();

  raise(SIGPIPE);  // ignored: the process goes on
  raise(SIGWINCH);
  EXPECT_TRUE(TakeWindowResized());
  // Taking the flag also resets it, so one resize is reported once.
  EXPECT_FALSE(TakeWindowResized());
  EXPECT_EQ(PendingSignal(), 0);
}

// In a child about to die of a signal: no core file.
void NoCoreFile() {
  const rlimit none = {0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string Contents(int fd) {
  char chunk[256];
  // Reading at offset 0 is needed because the child's writes moved the file offset that both
  // processes share.
  const ssize_t n = pread(fd, chunk, sizeof chunk, 0);
  return n > 0 ? std::string(chunk, static_cast<size_t>(n)) : std::string();
}

// A child puts a terminal into raw mode, writes records to a file and then
// dies of `signal`: the terminal mode comes back, the file gets its end
// byte, the terminal its closing text, and the signal still ends the child.
TEST(FatalSignals, CleanUpThenEndAsTheSignalWould) {
  struct Case {
    const char* name;
    int signal;
    void (*die)();
  };
  const Case cases[] = {
      {"SIGQUIT", SIGQUIT, [] { raise(SIGQUIT); }},
      {"SIGABRT", SIGABRT, [] { abort(); }},
      {"SIGSEGV", SIGSEGV, [] { raise(SIGSEGV); }},
  };
  for (const Case& c : cases) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios found{};
    ASSERT_EQ(tcgetattr(slave, &found), 0);
    const int file = memfd_create("muf", 0);
    const int screen = memfd_create("screen", 0);
    ASSERT_GE(file, 0);
    ASSERT_GE(screen, 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      NoCoreFile();
      InstallSignalHandlers();
      termios raw = found;
      cfmakeraw(&raw);
      // The mode to restore is registered before raw mode is set, so a death between the two calls
      // cannot leave the terminal raw.
      SetEmergencyTerminal(slave, &found);
      tcsetattr(slave, TCSANOW, &raw);
      SetEmergencyTerminalText(screen, "old", 3);
      // Replaces "old": the parent expects these 7 bytes alone.
      SetEmergencyTerminalText(screen, "\x1b[25H\r\n", 7);
      SetEmergencyFileTrailer(file, '\x1a');
      if (write(file, "0,5\r\n", 5) != 5) _exit(1);
      c.die();
      // Reached only if the signal did not kill the child; a normal exit then fails the
      // WIFSIGNALED check.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << c.name;
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_TRUE(SameMode(after, found)) << c.name;
    EXPECT_EQ(Contents(file), "0,5\r\n\x1a") << c.name;
    EXPECT_EQ(Contents(screen), "\x1b[25H\r\n") << c.name;
    close(file);
    close(screen);
    close(slave);
    close(master);
  }
}

TEST(FatalSignals, NoEndByteAfterAnOrdinaryClose) {
  const int file = memfd_create("muf", 0);
  ASSERT_GE(file, 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    NoCoreFile();
    InstallSignalHandlers();
    SetEmergencyFileTrailer(file, '\x1a');
    if (write(file, "x\x1a", 2) != 2) _exit(1);
    // The end byte is already written, so without this call SIGQUIT would add a second one and the
    // file would hold three bytes.
    ClearEmergencyFileTrailer();
    raise(SIGQUIT);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Contents(file), "x\x1a");
  close(file);
}

}  // namespace
}  // namespace hfpath
