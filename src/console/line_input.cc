/*
 * Turns the bytes of a descriptor into answer lines in layers: FdReader waits, reads and buffers,
 * Utf8Decoder forms code points, EscapeFilter and AnswerChar remove what an answer may not hold,
 * and LineReader gathers the rest up to the line's end. Unfinished sequences and lines stay in
 * members, so reading resumes where a signal cut it short. Poll watches the descriptor and the
 * wake pipe together, and Fill follows when Poll returns kByte.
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

// Bytes a sequence needs in all, from its first byte; 0 when it cannot
// start one.
int SequenceLength(unsigned char lead) {
  // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so these get
  // 0, as continuation bytes do.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Enough for any paste; a flood beyond it waits in the kernel.
constexpr size_t kBufferLimit = 1 << 16;
constexpr size_t kReadChunk = 4096;

}  // namespace

void Utf8Decoder::Feed(unsigned char byte, std::u32string* out) {
  if (length_ > 0 && (byte & 0xC0u) != 0x80u) {
    // A broken sequence: its lead byte and every continuation byte after
    // it stand alone, and `byte` starts afresh.
    out->append(static_cast<size_t>(length_), U'?');
    length_ = 0;
  }
  if (length_ == 0) {
    if (byte < 0x80) {
      out->push_back(byte);
      return;
    }
    need_ = SequenceLength(byte);
    if (need_ == 0) {
      out->push_back(U'?');
      return;
    }
    bytes_[length_++] = byte;
    return;
  }
  bytes_[length_++] = byte;
  if (length_ < need_) return;
  static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The lead byte gives the top bits and each further byte six more: E2 82 AC goes 0x2, 0x82,
  // 0x20AC.
  char32_t c = bytes_[0] & kLeadMask[need_];
  for (int i = 1; i < need_; ++i) c = (c << 6) | (bytes_[i] & 0x3Fu);
  if (c < kSmallest[need_] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    out->append(static_cast<size_t>(length_), U'?');
  } else {
    out->push_back(c);
  }
  length_ = 0;
}

void Utf8Decoder::Finish(std::u32string* out) {
  out->append(static_cast<size_t>(length_), U'?');
  length_ = 0;
}

char32_t AnswerChar(char32_t c) {
  if (c == U'\t') return U' ';
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return 0;
  return c;
}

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
  // 1,500 ms becomes 1 s and 500,000,000 ns; a negative timeout leaves the pointer null, and ppoll
  // then waits without limit.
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
  // Looked at before the descriptor, so a signal wins when both are ready; the input stays unread
  // for a later poll.
  if (wake_slot >= 0 && fds[wake_slot].revents != 0) {
    DrainSignalWake();
    return Status::kWake;
  }
  // Any event counts, since poll also reports hang-ups and errors unasked; the read that follows
  // tells them from data.
  if (fd_slot >= 0 && fds[fd_slot].revents != 0) return Status::kByte;
  return Status::kTimeout;
}

void FdReader::Fill() {
  // Used bytes are dropped when none are left unread, or once a chunk's worth has piled up, which
  // spares moving the rest on each read. Unread() cannot go back past a drop, so it belongs right
  // after Next().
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
    // EINTR and EAGAIN change nothing here, and the calling loop polls again.
    buffer_.append(chunk, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of file, or a terminal that hung up (EIO).
    at_end_ = true;
  }
}

FdReader::Status FdReader::Next(int timeout_ms, unsigned char* byte) {
  // Fixed once, so that repeated rounds of the loop share one time limit instead of each starting
  // a new one.
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    // Comes before the at_end_ test so that bytes read before the end of input are still
    // delivered.
    if (has_buffered()) {
      *byte = static_cast<unsigned char>(buffer_[pos_++]);
      return Status::kByte;
    }
    if (at_end_) return Status::kEnd;
    Clock::duration wait = Clock::duration(-1);
    if (timeout_ms >= 0) {
      wait = deadline - Clock::now();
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
    // A descriptor at its end stays readable, so watching it would make this loop spin until the
    // deadline. The limit is checked before a read, so 65,535 unread bytes can still grow by a
    // chunk to 69,631.
    const bool watch =
        read_fd && !at_end_ && buffer_.size() - pos_ < kBufferLimit;
    const Status status = Poll(watch, wait);
    if (status != Status::kByte) return status;
    Fill();
  }
}

void FdReader::ReadAvailable() {
  if (at_end_ || buffer_.size() - pos_ >= kBufferLimit) return;
  // The zero timeout asks whether data is there, so the read does not block; at most one chunk is
  // taken.
  if (Poll(true, Clock::duration::zero()) == Status::kByte) Fill();
}

bool FdReader::Holds(unsigned char byte) const {
  return buffer_.find(static_cast<char>(byte), pos_) != std::string::npos;
}

void LineReader::Take(char32_t c) {
  // The filter sees each character even when the line is full, so its state stays right, and
  // removed characters do not count towards the limit.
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
      // Bytes without a final line feed still make a line; the next call then finds begun_ false
      // and returns kEnd.
      if (!begun_) return Status::kEnd;
      line_done = true;
    } else if (byte == '\n') {
      // A sequence cut off by the line feed becomes "?" characters of this line and does not leak
      // into the next.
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
      // A moved-from string has unspecified contents, so it is emptied explicitly for the next
      // line.
      line_.clear();
      begun_ = false;
      return Status::kLine;
    }
  }
}

}  // namespace hfpath
