/*
 * Supplies far ends from two sources: text with one place a line, and the built-in table of fixed
 * points. ReadWholeFile brings a file or standard input into memory within size limits, and
 * ParsePlacesText cuts such text into lines and parses each into a Place. FixedPlace builds the
 * same type from a table entry, so both kinds can be treated alike afterwards.
 */
#include "cli/far_ends.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/text.h"
#include "input/fixed_targets.h"

namespace hfpath {

bool ParsePlacesText(std::string_view text, std::string_view name,
                     std::vector<Place>* places, std::string* err) {
  size_t line_number = 0;
  SkipByteOrderMark(&text);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed is still read; the remaining text then becomes empty and
    // ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // one an editor shows.
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blanks around the PLACE belong to the layout of the file.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    Place place;
    std::string reason;
    if (!ParsePlace(line, &place, &reason)) {
      *err = Shown(name) + ":" + std::to_string(line_number) + ": " +
             Quoted(line) + ": " + reason;
      return false;
    }
    // Places from lines before a bad one stay in *places when the function fails.
    places->push_back(std::move(place));
  }
  return true;
}

void SkipByteOrderMark(std::string_view* text) {
  if (text->starts_with("\xEF\xBB\xBF")) text->remove_prefix(3);
}

namespace {

// What a file that is not a regular one is, for a message.
const char* KindText(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "of an unknown kind";
}

// Opens `path` for ReadWholeFile: returns the descriptor, or -1 with *err.
int OpenForReading(const std::string& path, FileKind kind, std::string* err) {
  if (kind == FileKind::kAny) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) *err = std::strerror(errno);
    return fd;
  }
  // O_NONBLOCK: opening a FIFO waits for a writer otherwise.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    struct stat link;
    // open follows the link and reports only ENOENT; lstat looks at the link itself, which tells a
    // dangling link from a missing file.
    if (errno == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      *err = "a symbolic link to a file that does not exist";
    } else {
      *err = std::strerror(errno);
    }
    return -1;
  }
  // Asking the open descriptor, not the path, makes sure the file checked is the one that will be
  // read.
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *err = std::strerror(errno);
    close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    *err = std::string("not a regular file (") + KindText(st.st_mode) + ")";
    close(fd);
    return -1;
  }
  // A regular file never blocks; reads are plain reads again.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool ReadWholeFile(const std::string& path, int stdin_fd, std::string* text,
                   std::string* err, FileKind kind, size_t max_line_bytes) {
  const bool standard_input = path == "-";
  const int fd = standard_input ? stdin_fd : OpenForReading(path, kind, err);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  size_t line_number = 1;
  size_t line_bytes = 0;  // of the line being read, before its line feed
  while (ok) {
    // One byte beyond the limit may be read, which tells a file of exactly 16 MiB (the next read
    // returns 0) from a longer one. What *text already holds counts towards the limit.
    const size_t room = kMaxFileBytes + 1 - text->size();
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, room));
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (errno == EINTR) continue;
      *err = std::strerror(errno);
      ok = false;
      break;
    }
    // line_number and line_bytes carry over between reads, so a line split across two buffers is
    // measured whole. With the default limit 4096 bytes pass and the 4097th fails.
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') {
        ++line_number;
        line_bytes = 0;
      } else if (++line_bytes > max_line_bytes) {
        *err = "line " + std::to_string(line_number) + " is longer than " +
               std::to_string(max_line_bytes) + " bytes";
        ok = false;
        break;
      }
    }
    if (!ok) break;
    text->append(buffer, static_cast<size_t>(n));
    if (text->size() > kMaxFileBytes) {
      *err = "more than 16 MiB";
      ok = false;
    }
  }
  // The descriptor for "-" belongs to the caller and stays open.
  if (!standard_input) close(fd);
  return ok;
}

std::string_view FixedPointName(std::string_view label) {
  if (label.starts_with("To ")) label.remove_prefix(3);
  while (label.ends_with(' ')) label.remove_suffix(1);
  return label;
}

Place FixedPlace(int n) {
  // Menu numbers start at 1 and the table at 0; n outside 1 to kFixedPlaceCount would index past
  // the table.
  const FixedTarget& target = FixedTargetTable[static_cast<size_t>(n - 1)];
  Place place;
  place.label = std::string(FixedPointName(target.TargetLabel));
  place.chart_label = std::string(target.TargetLabel);
  place.lat_deg = target.TransmitterLat;
  place.lon_deg = -target.TransmitterLon;  // the table's longitudes are West positive
  return place;
}

}  // namespace hfpath
