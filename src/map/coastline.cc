/*
 * Turns the embedded coast text into lists of points, parsed on the first call of Coastline and
 * kept for the rest of the program.
 */
#include "map/coastline.h"

#include <charconv>
#include <cstring>

#include "map/coastline_data.h"

namespace hfpath {
namespace {

bool ReadNumber(const char*& at, const char* end, double* value) {
  const auto [next, ec] = std::from_chars(at, end, *value);
  if (ec != std::errc()) return false;
  at = next;
  return true;
}

}  // namespace

std::vector<std::vector<LatLon>> ParsePolylines(const char* const* lines,
                                                int count) {
  std::vector<std::vector<LatLon>> polylines;
  for (int i = 0; i < count; ++i) {
    const char* at = lines[i];
    const char* const end = at + std::strlen(at);
    std::vector<LatLon> line;
    while (at < end) {
      LatLon p;
      // The text puts longitude before latitude. A bad pair drops the rest of its line but keeps
      // the points read before it.
      if (!ReadNumber(at, end, &p.lon_deg) || at == end || *at++ != ',' ||
          !ReadNumber(at, end, &p.lat_deg)) {
        break;
      }
      line.push_back(p);
      while (at < end && *at == ' ') ++at;
    }
    // A single point makes no line, so it is left out.
    if (line.size() >= 2) polylines.push_back(std::move(line));
  }
  return polylines;
}

const std::vector<std::vector<LatLon>>& Coastline() {
  static const std::vector<std::vector<LatLon>> coast =
      ParsePolylines(kCoastlineLines, kCoastlineLineCount);
  return coast;
}

}  // namespace hfpath
