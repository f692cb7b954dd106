#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/ending_signals.h"
#include "cli/text.h"

namespace hfpath {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// A temporary name that an ending signal removes before the program ends.
// Unlike the dialogue's handlers, which only set a flag for the loop to act
// on, this one must act itself: the command line has no loop that looks,
// and unlinkat() and raising the signal again are safe in a handler.  One
// name at a time (no command writes two files at once).
char g_temp_name[64];
int g_temp_dir_fd = -1;
volatile sig_atomic_t g_temp_armed = 0;
std::optional<EndingSignalGuard> g_temp_guard;

void RemoveTempAndEnd(int signal_number) {
  if (g_temp_armed) unlinkat(g_temp_dir_fd, g_temp_name, 0);
  g_temp_armed = 0;
  g_temp_guard->PassOn(signal_number);
}

// Arms the removal of `name` in the folder `dir_fd`, before the name is
// made.  False when another name holds it (the name is then not removed).
bool ArmTempRemoval(int dir_fd, const std::string& name) {
  if (g_temp_guard || name.size() >= sizeof g_temp_name) return false;
  std::memcpy(g_temp_name, name.c_str(), name.size() + 1);
  g_temp_dir_fd = dir_fd;
  g_temp_armed = 1;
  g_temp_guard.emplace(RemoveTempAndEnd);
  return true;
}

void DisarmTempRemoval() {
  g_temp_guard.reset();  // the signal actions are back before the flag goes
  g_temp_armed = 0;
}

// The n-th temporary name of this process: short, whatever the length of
// the name it stands in for.
std::string TempName(int n) {
  return ".hfpath-" + std::to_string(getpid()) + "-" + std::to_string(n);
}
constexpr int kTempNameTries = 1000;

}  // namespace

OutputFile::~OutputFile() {
  if (way_ == Way::kReplaced) {
    DropReplacement();
  } else if (way_ != Way::kStandardOutput && fd_ >= 0) {
    close(fd_);
  }
}

bool OutputFile::Open(std::string_view name, std::string* err) {
  if (name == kStandardOutputName) {
    fd_ = STDOUT_FILENO;
    way_ = Way::kStandardOutput;
    display_name_ = "standard output";
    return true;
  }
  name_ = std::string(name);
  display_name_ = Shown(name_);

  struct stat st {};
  const bool exists = lstat(name_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    *err = Reason(errno);
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A link, a FIFO, a device: written through, as a redirection does.
    fd_ = open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      *err = Reason(errno);
      return false;
    }
    way_ = Way::kDirect;
    return true;
  }
  if (!exists) {
    bool cannot_replace = false;
    if (!OpenReplacement(false, st, err, &cannot_replace)) return false;
    way_ = Way::kReplaced;
    return true;
  }

  // The test a redirection makes: the file must open for writing.
  const int in_place =
      open(name_.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (in_place < 0) {
    *err = Reason(errno);
    return false;
  }
  // A file of several names is written in place, so that every name sees
  // the new text.
  if (st.st_nlink == 1) {
    bool cannot_replace = false;
    if (OpenReplacement(true, st, err, &cannot_replace)) {
      close(in_place);
      way_ = Way::kReplaced;
      return true;
    }
    if (!cannot_replace) {
      close(in_place);
      return false;
    }
  }
  // Emptied, as a redirection empties it.
  if (ftruncate(in_place, 0) != 0) {
    *err = Reason(errno);
    close(in_place);
    return false;
  }
  fd_ = in_place;
  way_ = Way::kInPlace;
  return true;
}

// Opens the file that replaces name_ (or makes it, when !exists), with the
// owner, group and permission bits of `old` when it exists.  On failure
// sets *err, and *cannot_replace when writing the old file in place may
// still work (the folder takes no new name, or the owner cannot be given).
bool OutputFile::OpenReplacement(bool exists, const struct stat& old,
                                 std::string* err, bool* cannot_replace) {
  const size_t slash = name_.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : name_.substr(0, slash);
  base_name_ = slash == std::string::npos ? name_ : name_.substr(slash + 1);
  if (base_name_.empty()) {  // "folder/": a redirection refuses it so
    *err = Reason(EISDIR);
    return false;
  }
  dir_fd_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd_ < 0) {
    *err = Reason(errno);
    return false;
  }
  // A new file takes 0666 less the umask (open applies it); a replaced one
  // the old file's permission bits, never its setuid, setgid or sticky bit.
  const mode_t mode = exists ? (old.st_mode & 0777) : 0666;
  int fd = openat(dir_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd >= 0) {
    anonymous_ = true;
  } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    // No O_TMPFILE here: a short temporary name, removed by the signals.
    for (int n = 0; n < kTempNameTries && fd < 0; ++n) {
      const std::string temp = TempName(n);
      armed_ = ArmTempRemoval(dir_fd_, temp);
      fd = openat(dir_fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  mode);
      if (fd >= 0) {
        temp_name_ = temp;
      } else {
        const int error = errno;
        Disarm();
        errno = error;
        if (error != EEXIST) break;
      }
    }
  }
  if (fd < 0) {
    const int error = errno;
    *cannot_replace = exists && (error == EACCES || error == EPERM || error == EROFS);
    *err = Reason(error);
    DropReplacement();
    return false;
  }
  fd_ = fd;
  if (!exists) return true;

  struct stat made {};
  if (fstat(fd, &made) != 0 ||
      ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
       fchown(fd, old.st_uid, old.st_gid) != 0) ||
      fchmod(fd, mode) != 0) {
    *cannot_replace = true;
    *err = Reason(errno);
    DropReplacement();
    return false;
  }
  return true;
}

void OutputFile::Disarm() {
  if (armed_) DisarmTempRemoval();
  armed_ = false;
}

void OutputFile::DropReplacement() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_name_.empty()) {
    unlinkat(dir_fd_, temp_name_.c_str(), 0);
    temp_name_.clear();
  }
  Disarm();
  if (dir_fd_ >= 0) close(dir_fd_);
  dir_fd_ = -1;
  anonymous_ = false;
  way_ = Way::kStandardOutput;  // nothing left to finish
}

bool OutputFile::Finish(std::string* err) {
  if (way_ == Way::kStandardOutput) return true;
  if (way_ != Way::kReplaced) {
    const int fd = fd_;
    fd_ = -1;
    way_ = Way::kStandardOutput;
    // close() is where some file systems report a failed write.
    if (close(fd) != 0) {
      *err = Reason(errno);
      return false;
    }
    return true;
  }
  if (anonymous_) {
    // The file gets a name only now that it is whole: a short temporary one,
    // for the moment until the rename, which the signals remove.
    char fd_path[64];
    std::snprintf(fd_path, sizeof fd_path, "/proc/self/fd/%d", fd_);
    int error = EEXIST;
    for (int n = 0; n < kTempNameTries && error == EEXIST; ++n) {
      const std::string temp = TempName(n);
      armed_ = ArmTempRemoval(dir_fd_, temp);
      if (linkat(AT_FDCWD, fd_path, dir_fd_, temp.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          (errno == ENOENT &&  // no /proc: the call that needs a privilege
           linkat(fd_, "", dir_fd_, temp.c_str(), AT_EMPTY_PATH) == 0)) {
        temp_name_ = temp;
        error = 0;
      } else {
        error = errno;
        Disarm();
      }
    }
    if (error != 0) {
      *err = Reason(error);
      DropReplacement();
      return false;
    }
  }
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 ||
      renameat(dir_fd_, temp_name_.c_str(), dir_fd_, base_name_.c_str()) != 0) {
    *err = Reason(errno);
    DropReplacement();
    return false;
  }
  Disarm();
  temp_name_.clear();
  DropReplacement();
  return true;
}

}  // namespace hfpath
