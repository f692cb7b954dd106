// Where the command line's text goes: a file descriptor written through a
// buffer of its own, or a string that a test reads.
#ifndef CLI_OUTPUT_H_
#define CLI_OUTPUT_H_

#include <string>
#include <string_view>

namespace hfpath {

class Output {
 public:
  // Writes to `fd`; `flush_bytes` is how much text Pending() may hold before
  // MaybeFlush() writes it (0: at every MaybeFlush).
  Output(int fd, size_t flush_bytes);
  // Keeps everything in memory; text() gives it back.
  Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Text not written yet; writers append to it.
  std::string* Pending() { return &pending_; }
  void Append(std::string_view text) { pending_.append(text); }

  // Writes the pending text when it has grown past the flush size.
  // Returns false once a write has failed.
  bool MaybeFlush() {
    return pending_.size() <= flush_bytes_ ? error_ == 0 : Flush();
  }
  // Writes all pending text.  Returns false once a write has failed; the
  // error number stays in error().
  bool Flush();

  int error() const { return error_; }
  // The descriptor written to; -1 for an Output kept in memory.
  int fd() const { return fd_; }
  // Everything appended, for an Output kept in memory.
  const std::string& text() const { return pending_; }

 private:
  const int fd_ = -1;
  const size_t flush_bytes_ = 0;
  std::string pending_;
  int error_ = 0;
};

}  // namespace hfpath

#endif  // CLI_OUTPUT_H_
