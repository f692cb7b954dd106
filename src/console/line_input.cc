/*
 * Bytes go from read(2) into a buffer, from there one at a time to the decoder, and its characters
 * through the escape filter into the line being built. Waiting and reading are separate steps:
 * Poll tells what is ready, and Fill then reads once. A signal ends a wait with kWake, while the
 * buffer and a half-built line stay for the next call.
 */
#include "console/line_input.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "console/backend.h"
#include "console/signals.h"

namespace hfpath {
namespace {

// Enough for any paste; a flood beyond it waits in the kernel.
constexpr size_t kBufferLimit = 1 << 16;
constexpr size_t kReadChunk = 4096;

}  // namespace

FdReader::Status FdReader::Poll(bool watch_fd, Clock::duration timeout) {
  pollfd fds[2];
  nfds_t count = 0;
  int fd_slot = -1;
  int wake_slot = -1;
  if (watch_fd) {
    fds[count] = {fd_, POLLIN, 0};
    fd_slot = static_cast<int>(count++);
  }
  const int wake_fd = SignalWakeFd();
  if (wake_fd >= 0) {
    fds[count] = {wake_fd, POLLIN, 0};
    wake_slot = static_cast<int>(count++);
  }
  timespec limit;
  timespec* limit_ptr = nullptr;
  // A negative timeout leaves limit_ptr null, which ppoll takes as no limit; 1.5 s becomes 1 s and
  // 500000000 ns.
  if (timeout >= Clock::duration::zero()) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count();
    limit.tv_sec = static_cast<time_t>(ns / 1000000000);
    limit.tv_nsec = static_cast<long>(ns % 1000000000);
    limit_ptr = &limit;
  }
  const int ready = ppoll(fds, count, limit_ptr, nullptr);
  if (ready < 0) {
    // EINTR: a handler ran, so the caller looks at the flags again.  Any
    // other failure is left for read(2) to report.
    return errno == EINTR || !watch_fd ? Status::kWake : Status::kByte;
  }
  if (ready == 0) return Status::kTimeout;
  if (wake_slot >= 0 && fds[wake_slot].revents != 0) {
    DrainSignalWake();
    return Status::kWake;
  }
  // Any event counts, a hang-up or an error too, so that read(2) meets it and Fill can set
  // at_end_.
  if (fd_slot >= 0 && fds[fd_slot].revents != 0) return Status::kByte;
  return Status::kTimeout;
}

void FdReader::Fill() {
  // Used bytes are removed only when nothing else is left or at least 4096 have piled up, which
  // saves moving the rest at each read. Unread cannot step back past a removal, so it must come
  // before the next wait.
  if (pos_ == buffer_.size()) {
    buffer_.clear();
    pos_ = 0;
  } else if (pos_ >= kReadChunk) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  char chunk[kReadChunk];
  const ssize_t n = read(fd_, chunk, sizeof chunk);
  if (n > 0) {
    buffer_.append(chunk, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of file, or a terminal that hung up (EIO).
    at_end_ = true;
  }
}

FdReader::Status FdReader::Next(int timeout_ms, unsigned char* byte) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    if (has_buffered()) {
      *byte = static_cast<unsigned char>(buffer_[pos_++]);
      return Status::kByte;
    }
    if (at_end_) return Status::kEnd;
    Clock::duration wait = Clock::duration(-1);
    if (timeout_ms >= 0) {
      wait = deadline - Clock::now();
      // A deadline just passed would give a negative wait, which Poll takes as no limit.
      if (wait < Clock::duration::zero()) wait = Clock::duration::zero();
    }
    const Status status = Poll(true, wait);
    if (status != Status::kByte) return status;
    Fill();
  }
}

FdReader::Status FdReader::WaitUntil(Clock::time_point deadline, bool read_fd) {
  for (;;) {
    const Clock::duration wait = deadline - Clock::now();
    if (wait <= Clock::duration::zero()) return Status::kTimeout;
    // An ended input would report ready at once and make this loop spin; with 65536 unused bytes
    // held, reading pauses until some are used.
    const bool watch =
        read_fd && !at_end_ && buffer_.size() - pos_ < kBufferLimit;
    const Status status = Poll(watch, wait);
    if (status != Status::kByte) return status;
    Fill();
  }
}

void FdReader::ReadAvailable() {
  if (at_end_ || buffer_.size() - pos_ >= kBufferLimit) return;
  if (Poll(true, Clock::duration::zero()) == Status::kByte) Fill();
}

bool FdReader::Holds(unsigned char byte) const {
  return buffer_.find(static_cast<char>(byte), pos_) != std::string::npos;
}

void LineReader::Take(char32_t c) {
  // The filter gets characters past the length limit too, so a sequence that crosses the limit
  // still reaches it whole.
  if (!escapes_.Take(c)) return;
  c = AnswerChar(c);
  if (c != 0 && line_.size() < static_cast<size_t>(kMaxAnswerChars)) {
    line_.push_back(c);
  }
}

LineReader::Status LineReader::Read(std::u32string* line) {
  for (;;) {
    unsigned char byte = 0;
    const FdReader::Status status = bytes_.Next(-1, &byte);
    if (status == FdReader::Status::kWake) return Status::kWake;
    if (status == FdReader::Status::kTimeout) continue;
    decoded_.clear();
    bool line_done = false;
    if (status == FdReader::Status::kEnd) {
      decoder_.Finish(&decoded_);
      // An unfinished last line comes out first: "ab" and then the end of input give kLine with
      // "ab", and the next call gives kEnd.
      if (!begun_) return Status::kEnd;
      line_done = true;
    } else if (byte == '\n') {
      decoder_.Finish(&decoded_);
      line_done = true;
    } else {
      begun_ = true;
      decoder_.Feed(byte, &decoded_);
    }
    for (char32_t c : decoded_) Take(c);
    if (line_done) {
      escapes_.Reset();  // a sequence never runs on into the next line
      *line = std::move(line_);
      // A moved-from string has an unspecified value, so it is emptied explicitly.
      line_.clear();
      begun_ = false;
      return Status::kLine;
    }
  }
}

}  // namespace hfpath
