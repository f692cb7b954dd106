#include "report/openings_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "checked/checked.h"
#include "console/number_text.h"
#include "console/signals.h"

namespace hfpath {

namespace {

std::string Reason(const std::string& path, int err) {
  return path + ": " + std::strerror(err);
}

constexpr std::string_view kRecordEnd = "\"\r\n";

// The largest size the file may grow to under the process's file-size
// limit, or -1 when there is none.
long long FileSizeLimit() {
  rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return -1;
  }
  return static_cast<long long>(limit.rlim_cur);
}

// write(2) of all `length` bytes, as far as they go.  Returns the bytes
// written and sets *err to the reason when not all of them were.
size_t WriteAsFarAsPossible(int fd, const char* data, size_t length, int* err) {
  size_t done = 0;
  *err = 0;
  while (done < length) {
    const ssize_t n = ::write(fd, data + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    *err = n < 0 ? errno : ENOSPC;
    break;
  }
  return done;
}

}  // namespace

std::string OpeningRecord(const OpeningFields& opening) {
  std::string record = FileNumberText(opening.UtcHour);
  record += ',';
  record += FileNumberText(opening.PathMuf);
  record += ',';
  record += FileNumberText(opening.PathLuf);
  record += ",\"";
  record += opening.TargetLabel;
  record += kRecordEnd;
  return record;
}

void WriteOpening(const OpeningFields& opening, OpeningsSink& sink) {
  sink.WriteRecord(OpeningRecord(opening));
}

std::unique_ptr<OpeningsFile> OpeningsFile::Create(const std::string& path) {
  // Remove whatever file or link holds the name, then create the file
  // exclusively: if anything appears under the name in between, the open
  // fails rather than writing through it.  unlink(2) never removes a
  // directory, so a directory of that name stays as it is.
  // A signal between the creation and the registration of the end byte
  // would leave a file without one.
  SignalBlock block;
  int unlink_error = 0;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) unlink_error = errno;
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0644);
  if (fd < 0) {
    // "File exists" after a failed unlink hides the real cause ("Is a
    // directory", "Permission denied").
    const int err = (errno == EEXIST && unlink_error != 0) ? unlink_error
                                                           : errno;
    throw OpeningsFileError(FatalReport::kTooManyFiles, Reason(path, err));
  }
  SetEmergencyFileTrailer(fd, kOpeningsEndByte);
  return std::unique_ptr<OpeningsFile>(
      new OpeningsFile(fd, path, FileSizeLimit()));
}

OpeningsFile::OpeningsFile(int fd, std::string path, long long size_limit)
    : fd_(fd), path_(std::move(path)), size_limit_(size_limit) {}

OpeningsFile::~OpeningsFile() { Close(); }

void OpeningsFile::WriteRecord(std::string_view record) {
  if (fd_ < 0) return;
  pending_ += record;
  pending_ends_.push_back(pending_.size());
}

void OpeningsFile::Flush() {
  if (fd_ < 0 || pending_.empty()) return;
  // The emergency cleanup of a signal writes the end byte where the file
  // stands: never in the middle of a record.
  SignalBlock block;
  // Under a file-size limit the records that would leave no room for the
  // end byte are held back, and that is a full disk as well.
  size_t to_write = pending_.size();
  int err = 0;
  const long long limit = size_limit_;
  if (limit >= 0 && length_ + static_cast<long long>(to_write) + 1 > limit) {
    to_write = 0;
    for (size_t end : pending_ends_) {
      if (length_ + static_cast<long long>(end) + 1 <= limit) to_write = end;
    }
    err = EFBIG;
  }
  // One write(2) normally takes everything.  A short write is continued
  // only to learn why it stopped; a record that cannot be completed is cut
  // off again, so the file holds whole records only.
  int write_err = 0;
  const size_t done =
      WriteAsFarAsPossible(fd_, pending_.data(), to_write, &write_err);
  if (write_err != 0) err = write_err;
  size_t whole = done;
  if (err != 0) {
    whole = 0;
    for (size_t end : pending_ends_) {
      if (end <= done) whole = end;
    }
  }
  length_ += static_cast<long long>(whole);
  pending_.clear();
  pending_ends_.clear();
  if (err != 0) {
    // Best effort: the fatal error follows whatever these say.
    if (whole != done && ::ftruncate(fd_, static_cast<off_t>(length_)) != 0) {
    }
    ::lseek(fd_, static_cast<off_t>(length_), SEEK_SET);
    throw OpeningsFileError(FatalReport::kDiskFull, Reason(path_, err));
  }
}

void OpeningsFile::Close() {
  if (fd_ < 0) return;
  // Exactly one end byte: either this one, or, when a signal came first,
  // the emergency cleanup's.
  SignalBlock block;
  try {
    Flush();
  } catch (const OpeningsFileError&) {
    // The whole records stay; the end byte still follows where there is
    // room for it.
  }
  int err = 0;
  if (WriteAsFarAsPossible(fd_, &kOpeningsEndByte, 1, &err) != 1) {
    close_error_ = Reason(path_, err);
  }
  ClearEmergencyFileTrailer();
  ::close(fd_);
  fd_ = -1;
}

}  // namespace hfpath
