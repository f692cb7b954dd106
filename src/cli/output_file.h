// Where a command's output goes: standard output, or a file named by
// --output, written the way a shell redirection would write it but never
// left half-written.
//
// A name that does not exist, or that names a regular file (not a symbolic
// link), is replaced whole: the text goes to a temporary file in the same
// folder, which is renamed onto the name only once everything is written,
// so a failed run leaves the old file (or none) behind.  A new file gets
// the mode 0666 less the umask, as a redirection gives it; a replaced file
// keeps its mode.  Anything else (a symbolic link, a FIFO, a device) is
// opened and written directly: renaming onto it would replace the link,
// the FIFO or the device itself.  The name is looked at with lstat, so
// /dev/stdout, a symbolic link, is written through.  While a temporary file
// exists, SIGINT, SIGTERM, SIGHUP and SIGQUIT remove it before they end the
// program (the first of several OutputFiles at once, which no command has).
#ifndef CLI_OUTPUT_FILE_H_
#define CLI_OUTPUT_FILE_H_

#include <string>
#include <string_view>

namespace hfpath {

// The name that means standard output.
inline constexpr std::string_view kStandardOutputName = "-";

class OutputFile {
 public:
  OutputFile() = default;
  // An unfinished temporary file is removed; the name is left as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `name` ("-" for standard output) for writing.  On failure returns
  // false with *err the reason ("No such file or directory").
  // REQUIRES: not open yet.  Reads the umask and sets signal actions: call
  // before starting threads.
  bool Open(std::string_view name, std::string* err);

  // The descriptor to write to (cli/output.h writes through a buffer).
  int fd() const { return fd_; }

  // Closes the file, once everything is written to fd(); a replaced file
  // takes its place under the name now.
  // On failure returns false with *err the reason, and the name is left as
  // it was (for a file replaced whole).
  bool Finish(std::string* err);

  // The name for messages: the file's name, or "standard output".
  const std::string& display_name() const { return display_name_; }

 private:
  int fd_ = -1;
  bool owns_fd_ = false;
  std::string name_;
  std::string display_name_;
  // The temporary file that replaces name_ on Finish; empty when the output
  // is written directly.
  std::string temp_name_;
};

}  // namespace hfpath

#endif  // CLI_OUTPUT_FILE_H_
