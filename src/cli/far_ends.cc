#include "cli/far_ends.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/text.h"
#include "input/fixed_targets.h"

namespace hfpath {

bool ParsePlacesText(std::string_view text, std::string_view name,
                     std::vector<Place>* places, std::string* err) {
  size_t line_number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blanks around the PLACE belong to the layout of the file.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    Place place;
    std::string reason;
    if (!ParsePlace(line, &place, &reason)) {
      *err = std::string(name) + ":" + std::to_string(line_number) + ": '" +
             CleanLabel(line) + "': " + reason;
      return false;
    }
    places->push_back(std::move(place));
  }
  return true;
}

bool ReadWholeFile(const std::string& path, int stdin_fd, std::string* text,
                   std::string* err) {
  const bool standard_input = path == "-";
  const int fd = standard_input ? stdin_fd : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = std::strerror(errno);
      ok = false;
      break;
    }
    text->append(buffer, static_cast<size_t>(n));
  }
  if (!standard_input) close(fd);
  return ok;
}

Place FixedPlace(int n) {
  const FixedTarget& target = FixedTargetTable[static_cast<size_t>(n - 1)];
  Place place;
  place.label = std::string(target.TargetLabel);
  place.lat_deg = target.TransmitterLat;
  place.lon_deg = -target.TransmitterLon;  // the table's longitudes are West positive
  return place;
}

}  // namespace hfpath
