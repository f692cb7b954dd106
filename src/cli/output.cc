/*
 * Buffers text for a descriptor; the first write error sticks, and later flushes only drop their
 * text.
 */
#include "cli/output.h"

#include <unistd.h>

#include <cerrno>

namespace hfpath {

Output::Output(int fd, size_t flush_bytes) : fd_(fd), flush_bytes_(flush_bytes) {
  pending_.reserve(flush_bytes + flush_bytes / 2);
}

Output::Output() : flush_bytes_(static_cast<size_t>(-1)) {}

bool Output::Flush() {
  if (fd_ < 0) return error_ == 0;
  if (error_ != 0) {
    pending_.clear();
    return false;
  }
  size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    // write() may take only part of the text, so the loop sends the rest from here.
    done += static_cast<size_t>(n);
  }
  pending_.clear();
  return error_ == 0;
}

}  // namespace hfpath
