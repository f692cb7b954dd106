#include "cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace hfpath {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// The umask of this process.  umask() can only be read by setting it, so it
// is set back at once.
mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A signal that ends the program while a temporary file is being written
// would leave it behind.  While one exists, these signals first remove it,
// then end the program as they would have.  Unlike the dialogue's handlers,
// which only set a flag for the loop to act on, this one must act itself:
// the command line has no loop that looks, and unlink(), sigaction() and
// raise() are safe in a handler.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
char g_temp_path[PATH_MAX];
volatile sig_atomic_t g_temp_armed = 0;
struct sigaction g_saved_actions[kEndingSignalCount];

void RemoveTempAndEnd(int signal_number) {
  if (g_temp_armed) unlink(g_temp_path);
  g_temp_armed = 0;
  for (int i = 0; i < kEndingSignalCount; ++i) {
    if (kEndingSignals[i] == signal_number) {
      sigaction(signal_number, &g_saved_actions[i], nullptr);
    }
  }
  raise(signal_number);
}

// Arms the handlers for `path`, when it fits and no other temporary file
// holds them.  A signal that the program was started with ignored stays
// ignored.
void ArmTempRemoval(const std::string& path) {
  if (g_temp_armed || path.size() >= sizeof g_temp_path) return;
  std::memcpy(g_temp_path, path.c_str(), path.size() + 1);
  g_temp_armed = 1;
  struct sigaction action {};
  action.sa_handler = RemoveTempAndEnd;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], nullptr, &g_saved_actions[i]);
    if (g_saved_actions[i].sa_handler != SIG_IGN) {
      sigaction(kEndingSignals[i], &action, nullptr);
    }
  }
}

// Puts the signals back as they were, when they are armed for `path`.
void DisarmTempRemoval(const std::string& path) {
  if (!g_temp_armed || path != g_temp_path) return;
  for (int i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], &g_saved_actions[i], nullptr);
  }
  g_temp_armed = 0;
}

}  // namespace

OutputFile::~OutputFile() {
  if (owns_fd_ && fd_ >= 0) close(fd_);
  if (!temp_name_.empty()) {
    unlink(temp_name_.c_str());
    DisarmTempRemoval(temp_name_);
  }
}

bool OutputFile::Open(std::string_view name, std::string* err) {
  if (name == kStandardOutputName) {
    fd_ = STDOUT_FILENO;
    owns_fd_ = false;
    display_name_ = "standard output";
    return true;
  }
  name_ = std::string(name);
  display_name_ = name_;

  struct stat st;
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
    owns_fd_ = true;
    return true;
  }

  // A new or regular file: a temporary file beside it, renamed at the end.
  std::string temp = name_ + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    *err = Reason(errno);
    return false;
  }
  // mkstemp makes the file 0600; give it the mode the name will have.
  const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
  if (fchmod(fd, mode) != 0) {
    *err = Reason(errno);
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  fd_ = fd;
  owns_fd_ = true;
  temp_name_ = std::move(temp);
  ArmTempRemoval(temp_name_);
  return true;
}

bool OutputFile::Finish(std::string* err) {
  if (!owns_fd_) return true;
  const int fd = fd_;
  fd_ = -1;
  owns_fd_ = false;
  // close() is where some file systems report a failed write.
  if (close(fd) != 0) {
    *err = Reason(errno);
    return false;
  }
  if (temp_name_.empty()) return true;
  if (rename(temp_name_.c_str(), name_.c_str()) != 0) {
    *err = Reason(errno);
    return false;  // the destructor removes the temporary file
  }
  DisarmTempRemoval(temp_name_);
  temp_name_.clear();
  return true;
}

}  // namespace hfpath
