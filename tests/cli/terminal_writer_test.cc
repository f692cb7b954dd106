// The terminal map ended by a signal half-way: the stream ends on a whole
// character, the colours are reset, and the process ends by the signal.
#include "cli/terminal_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "cli/output.h"

namespace hfpath {
namespace {

// One coloured cell of a picture: a 24-bit colour and an upper half block.
const std::string kCell = "\x1b[38;2;10;200;30m\xE2\x96\x80";

// A picture far larger than a pipe holds, so that the writer is still
// writing (or waiting to write) when the signal comes.
std::string Picture() {
  std::string picture;
  for (int i = 0; i < 40000; ++i) picture += kCell;
  return picture;
}

TEST(WriteTerminalPicture, AnEndingSignalFinishesTheCellAndResetsTheColours) {
  const std::string picture = Picture();
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM}) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipe_fds[0]);
      Output out(pipe_fds[1], 0);
      int error = 0;
      WriteTerminalPicture(picture, true, out, &error);
      _exit(0);  // written whole: the signal came too late
    }
    close(pipe_fds[1]);
    // Once the first bytes are there the writer has its handlers; the pipe
    // is full long before the picture is written, so it waits in write().
    pollfd readable{pipe_fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, -1), 1);
    ASSERT_EQ(kill(pid, signal_number), 0);
    std::string got;
    char buffer[65536];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      ASSERT_GT(n, 0);
      got.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "signal " << signal_number << ", status " << status;
    ASSERT_TRUE(got.ends_with(kResetColours)) << signal_number;
    const std::string cells = got.substr(0, got.size() - kResetColours.size());
    // Whole cells, perhaps then the colour sequence of the next one whole.
    const size_t rest = cells.size() % kCell.size();
    EXPECT_TRUE(rest == 0 || rest == kCell.find('\xE2'))
        << "cut inside a sequence or character: " << signal_number << ", " << rest;
    EXPECT_EQ(cells, picture.substr(0, cells.size())) << signal_number;
    EXPECT_LT(cells.size(), picture.size()) << signal_number;
  }
}

// A reader that goes away ends the writer by SIGPIPE, without a message,
// as it ends the rest of the command line.
TEST(WriteTerminalPicture, AReaderGoneEndsItBySigpipe) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipe_fds[0]);
    Output out(pipe_fds[1], 0);
    int error = 0;
    _exit(WriteTerminalPicture(Picture(), true, out, &error) ? 0 : 10 + error % 100);
  }
  close(pipe_fds[1]);
  pollfd readable{pipe_fds[0], POLLIN, 0};
  ASSERT_EQ(poll(&readable, 1, -1), 1);
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
}

TEST(WriteTerminalPicture, WritesTheWholePictureAfterWhatIsPending) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  {
    Output out(pipe_fds[1], 1 << 16);
    out.Append("title\n");
    int error = 0;
    ASSERT_TRUE(WriteTerminalPicture(kCell + "\n", true, out, &error));
  }
  close(pipe_fds[1]);
  char buffer[256];
  const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
  close(pipe_fds[0]);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0))),
            "title\n" + kCell + "\n");

  Output memory;
  int error = 0;
  ASSERT_TRUE(WriteTerminalPicture("picture\n", false, memory, &error));
  EXPECT_EQ(memory.text(), "picture\n");
}

}  // namespace
}  // namespace hfpath
