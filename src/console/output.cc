#include "console/output.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/signals.h"

namespace hfpath {

OutputStatus WriteOutput(int fd, std::string_view text, int* error) {
  bool woken = false;
  OutputStatus status = OutputStatus::kWritten;
  while (!text.empty()) {
    const bool ending = PendingSignal() != 0;
    pollfd fds[2] = {{fd, POLLOUT, 0}, {SignalWakeFd(), POLLIN, 0}};
    const nfds_t count = !ending && fds[1].fd >= 0 ? 2 : 1;
    const int ready = poll(fds, count, ending ? 0 : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0 && fds[0].revents == 0) {
      // Only the wake pipe: a signal arrived while the reader reads
      // nothing.  Its flag stays; the pipe is filled again below, so
      // that the next wait for input sees it too.
      DrainSignalWake();
      woken = true;
      continue;
    }
    if (ready == 0) {
      status = OutputStatus::kInterrupted;
      break;
    }
    // Writable, or an error that write(2) reports (also when poll failed).
    // Without a signal to come, a write must not wait for more room than
    // the poll promised: a pipe that can take anything takes PIPE_BUF bytes
    // at once.
    const size_t length =
        ending && text.size() > PIPE_BUF ? PIPE_BUF : text.size();
    const ssize_t n = write(fd, text.data(), length);
    if (n > 0) {
      text.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    } else if (n < 0 && errno == EPIPE) {
      status = OutputStatus::kBrokenPipe;
      break;
    } else {
      *error = n < 0 ? errno : EIO;
      status = OutputStatus::kFailed;
      break;
    }
  }
  if (woken) WakeSignalWait();
  return status;
}

}  // namespace hfpath
