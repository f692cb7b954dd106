// Where a command's output goes: standard output, or a file named by
// --output, written the way a shell redirection would write it but never
// left half-written.
//
// The name is looked at with lstat:
// - A name that does not exist gets a new file of mode 0666 less the umask,
//   as a redirection gives it.
// - A regular file must be writable by this user, as for a redirection;
//   one that is not is refused ("Permission denied").  It is replaced whole
//   by a new file of its owner, group and permission bits (setuid, setgid
//   and sticky bits are never carried over).
// - The text of a new or replaced file is written to a file that has no
//   name in the folder (O_TMPFILE) and takes the name only once everything
//   is written (linkat to a short temporary name, then rename), so that a
//   failed or killed run, even by SIGKILL, leaves the old file (or none)
//   and nothing else.  Where the system has no O_TMPFILE, a temporary file
//   ".hfpath-PID-N" beside it is used, removed by every ending signal
//   (cli/ending_signals.h).
// - A regular file that cannot be replaced is written in place, emptied
//   when it is opened as a redirection empties it: one with more than one
//   name (hard links), which a new file would split from its other names;
//   one in a folder that allows no new name; one whose owner or group this
//   user cannot give to a new file.
// - Anything else (a symbolic link, a FIFO, a device) is opened and written
//   directly: renaming onto it would replace the link, the FIFO or the
//   device itself.  So /dev/stdout, a symbolic link, is written through.
#ifndef CLI_OUTPUT_FILE_H_
#define CLI_OUTPUT_FILE_H_

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace hfpath {

// The name that means standard output.
inline constexpr std::string_view kStandardOutputName = "-";

class OutputFile {
 public:
  OutputFile() = default;
  // An unfinished replacement is dropped; the name is left as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `name` ("-" for standard output) for writing.  On failure returns
  // false with *err the reason ("No such file or directory").
  // REQUIRES: not open yet.  May set signal actions: call before starting
  // threads.
  bool Open(std::string_view name, std::string* err);

  // The descriptor to write to (cli/output.h writes through a buffer).
  int fd() const { return fd_; }

  // Closes the file, once everything is written to fd(); a replacement
  // takes the name now.  On failure returns false with *err the reason, and
  // the name is left as it was (for a file replaced whole).
  bool Finish(std::string* err);

  // The name for messages: the file's name, or "standard output".
  const std::string& display_name() const { return display_name_; }

  // How the file is written, for tests.
  enum class Way { kStandardOutput, kDirect, kInPlace, kReplaced };
  Way way() const { return way_; }

 private:
  bool OpenReplacement(bool exists, const struct stat& old, std::string* err,
                       bool* cannot_replace);
  void DropReplacement();
  void Disarm();

  int fd_ = -1;
  Way way_ = Way::kStandardOutput;
  std::string name_;
  std::string display_name_;
  // For a replacement: the folder, the last part of the name, and the
  // temporary name the text stands under (empty while it has none).
  int dir_fd_ = -1;
  std::string base_name_;
  std::string temp_name_;
  bool anonymous_ = false;  // O_TMPFILE: no name until Finish
  bool armed_ = false;      // the ending signals remove temp_name_
};

}  // namespace hfpath

#endif  // CLI_OUTPUT_FILE_H_
