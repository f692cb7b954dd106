// Answer input from a file descriptor: bytes read with waits that a signal
// cuts short, UTF-8 decoded byte by byte, and whole answer lines with the
// rules for piped input.
#ifndef CONSOLE_LINE_INPUT_H_
#define CONSOLE_LINE_INPUT_H_

#include <chrono>
#include <cstddef>
#include <string>

#include "text/escape_filter.h"
#include "text/label.h"
#include "text/utf8.h"

namespace hfpath {

// Bytes from `fd` through a buffer of its own.  Every wait polls the signal
// wake pipe too, so a signal ends it at once.
class FdReader {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Status {
    kByte,     // *byte holds the next byte
    kEnd,      // end of file or a read error, from now on
    kTimeout,  // the time ran out
    kWake,     // a signal arrived first (the wake pipe is drained)
  };

  explicit FdReader(int fd) : fd_(fd) {}

  // The next byte, waiting at most `timeout_ms` (-1: no limit).
  Status Next(int timeout_ms, unsigned char* byte);
  // Gives back the byte Next() returned last.
  void Unread() {
    if (pos_ > 0) --pos_;
  }
  // Waits until `deadline`, reading (and keeping) whatever arrives when
  // `read_fd`, else watching the wake pipe only.  Returns kTimeout at the
  // deadline or kWake on a signal.
  Status WaitUntil(Clock::time_point deadline, bool read_fd);
  // Reads what can be had without waiting.
  void ReadAvailable();
  // True when the bytes read but not yet used hold `byte`.
  bool Holds(unsigned char byte) const;
  bool has_buffered() const { return pos_ < buffer_.size(); }
  int fd() const { return fd_; }

 private:
  // Polls fd_ (when `watch_fd`) and the wake pipe for at most `timeout`
  // (negative: no limit).  kByte means fd_ is readable.
  Status Poll(bool watch_fd, Clock::duration timeout);
  // One read(2) into the buffer.
  void Fill();

  const int fd_;
  std::string buffer_;
  size_t pos_ = 0;
  bool at_end_ = false;
};

// Whole answer lines from piped input.  A line feed ends a line, and so does
// the end of input after at least one byte of a line.  Control sequences
// are taken out (EscapeFilter), other control characters are dropped (a CR
// before the line feed among them), a Tab becomes a blank, and past
// kMaxAnswerChars characters the rest of the line is dropped.
class LineReader {
 public:
  enum class Status { kLine, kEnd, kWake };

  explicit LineReader(FdReader& bytes) : bytes_(bytes) {}

  // kLine: *line holds the line.  kEnd: input ended with no line begun.
  // kWake: a signal arrived; the part of a line read so far is kept for the
  // next call.
  Status Read(std::u32string* line);

 private:
  void Take(char32_t c);

  FdReader& bytes_;
  Utf8Decoder decoder_;
  EscapeFilter escapes_;
  std::u32string decoded_;  // scratch
  std::u32string line_;
  bool begun_ = false;
};

}  // namespace hfpath

#endif  // CONSOLE_LINE_INPUT_H_
