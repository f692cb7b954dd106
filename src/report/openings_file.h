// The openings file "muf.dat": one record per hour whose LUF lies below its
// MUF, "hour,MUF,LUF,"label"" and CR LF, and the end byte 0x1A when the
// file is closed.  Records go to a sink, so a test can swap the real file
// for a string.
#ifndef REPORT_OPENINGS_FILE_H_
#define REPORT_OPENINGS_FILE_H_

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/fatal_report.h"

namespace hfpath {

// The openings file could not be created (FatalReport::kTooManyFiles) or
// written (kDiskFull).  The program reports it as the classic program does
// and ends.
class OpeningsFileError : public std::exception {
 public:
  // `reason` is what the operating system said, naming the file; it goes
  // to standard error, never onto the screen.
  OpeningsFileError(FatalReport report, std::string reason)
      : report_(report), reason_(std::move(reason)) {}
  FatalReport report() const { return report_; }
  const std::string& reason() const { return reason_; }
  const char* what() const noexcept override {
    return FatalReportMessage(report_);
  }

 private:
  FatalReport report_;
  std::string reason_;
};

// The name of the openings file, in the current directory.
inline constexpr char kOpeningsFileName[] = "muf.dat";
// Written once when the file is closed, after the last record.
inline constexpr char kOpeningsEndByte = '\x1A';

// Where the records of WriteOpening go.
class OpeningsSink {
 public:
  virtual ~OpeningsSink() = default;
  // Appends one whole record.  It reaches the operating system by the next
  // Flush() at the latest.
  virtual void WriteRecord(std::string_view record) = 0;
  // Hands every record appended so far to the operating system.  Throws
  // OpeningsFileError(kDiskFull) when they cannot be written; the whole records
  // before the one that failed stay.
  virtual void Flush() {}
  // Appends the end byte and closes.  Never throws; safe to call twice.
  virtual void Close() = 0;
  // After Close(): empty when the end byte was written, else why it could
  // not be (a full disk), naming the file.
  virtual std::string close_error() const { return {}; }
};

// What one record holds.
struct OpeningFields {
  float UtcHour = 0.0f;
  float PathMuf = 0.0f;  // MHz
  float PathLuf = 0.0f;  // MHz
  std::string_view TargetLabel;
};

// The record of an opening: FileNumberText of UtcHour, PathMuf and PathLuf,
// then TargetLabel between double quotes (nothing escaped), each field
// followed by "," but the last, and CR LF.
std::string OpeningRecord(const OpeningFields& opening);

// Appends OpeningRecord(opening) to `sink`.
void WriteOpening(const OpeningFields& opening, OpeningsSink& sink);

// The real file.  The records of one chart are handed to the operating
// system in one write(2) when the chart is complete (DrawHourlyChart
// flushes before it returns), which is before any backend can show that
// chart; so a killed program loses no opening that the screen has shown,
// and a batch of fifteen charts costs fifteen writes, not hundreds.
class OpeningsFile : public OpeningsSink {
 public:
  // Deletes `path` if it is a file (a symbolic link is removed, never
  // followed) and creates it anew, exclusively, mode 0644.  Registers the
  // end byte with the emergency cleanup of console/signals.h.
  // Throws OpeningsFileError(kTooManyFiles) with the system's reason when the file
  // cannot be created; a directory of that name is left untouched.
  static std::unique_ptr<OpeningsFile> Create(const std::string& path);

  // Closes the file if it is still open.
  ~OpeningsFile() override;
  OpeningsFile(const OpeningsFile&) = delete;
  OpeningsFile& operator=(const OpeningsFile&) = delete;

  void WriteRecord(std::string_view record) override;
  // Under a file-size limit, a record is written only when one byte is
  // left after it for the end byte.  On a failed or short write (disk
  // full, file-size limit) or a record held back, the file is cut back to
  // the end of the last whole record written, then OpeningsFileError(kDiskFull)
  // is thrown with the system's reason.
  void Flush() override;
  // Flushes what is still held (never throws: on failure the whole records
  // stay), then writes the end byte where there is room and closes.
  void Close() override;
  std::string close_error() const override { return close_error_; }

  bool is_open() const { return fd_ >= 0; }

 private:
  OpeningsFile(int fd, std::string path, long long size_limit);

  int fd_;
  const std::string path_;
  // The file-size limit when the file was created, or -1 for none: only
  // the program itself could change it, and it never does.
  const long long size_limit_;
  long long length_ = 0;  // bytes of whole records written so far
  std::string pending_;   // records not yet handed to the system
  std::vector<size_t> pending_ends_;  // where each pending record ends
  std::string close_error_;
};

// Keeps the records in memory, for tests.
class StringOpeningsSink : public OpeningsSink {
 public:
  void WriteRecord(std::string_view record) override {
    if (!closed_) contents_ += record;
  }
  void Close() override {
    if (!closed_) contents_ += kOpeningsEndByte;
    closed_ = true;
  }

  const std::string& contents() const { return contents_; }
  bool closed() const { return closed_; }

 private:
  std::string contents_;
  bool closed_ = false;
};

}  // namespace hfpath

#endif  // REPORT_OPENINGS_FILE_H_
