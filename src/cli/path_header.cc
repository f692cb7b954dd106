/*
 * Turns one PathReport into the block of text that stands above a path's output, appended after
 * whatever the caller's string already holds. The lines are built in order from fixed labels and
 * the record's figures. The table's remark, a range of hops, the long-path mark and the station
 * line appear only when the record calls for them.
 */
#include "cli/path_header.h"

#include "cli/itu_data.h"
#include "cli/station_options.h"
#include "cli/text.h"

namespace hfpath {

namespace {

// The title brings its own padding: "From" and "To" are filled to nine characters, as are "Date"
// and "Path" below, so that what follows starts in one column.
void AppendPlaceLine(std::string_view title, const Place& place,
                     std::string* out) {
  out->append(title);
  out->append(place.label);
  out->append("  ");
  AppendShortestFloat(place.lat_deg, out);
  out->push_back(',');
  AppendShortestFloat(place.lon_deg, out);
  out->push_back('\n');
}

// Only an empty optional prints "none"; one that holds 0 is midnight and prints "00:00".
void AppendClock(const std::optional<int>& minutes, std::string* out) {
  out->append(minutes ? ClockText(*minutes) : "none");
}

void AppendSun(const SunAtPlace& sun, std::string* out) {
  out->append("sunrise ");
  AppendClock(sun.sunrise_utc_min, out);
  out->append(" sunset ");
  AppendClock(sun.sunset_utc_min, out);
}

}  // namespace

// `from` and `to` are followed unchecked and must be set; `ssn_table` and `station` may be null.
void AppendPathHeader(const PathReport& path, std::string* out) {
  AppendPlaceLine("From     ", *path.from, out);
  AppendPlaceLine("To       ", *path.to, out);
  out->append("Date     ");
  out->append(DateText(path.date));
  out->append("  SSN ");
  AppendShortestFloat(path.sunspot_number, out);
  if (path.ssn_table != nullptr) {
    out->append(" (table ");
    out->append(CleanLabel(path.ssn_table->file));
    out->append(", ");
    out->append(path.ssn_table->month);
    out->append("; ");
    AppendShortestFloat(path.ssn_table->old_scale_ssn, out);
    out->append(" on the old scale)");
  }
  out->append("  model ");
  out->append(ModelName(path.model));
  out->append("\nPath     ");
  AppendFixed(path.distance_km, 0, out);
  out->append(" km  ");
  AppendFixed(path.distance_miles, 0, out);
  out->append(" miles  azimuth ");
  AppendFixed(path.azimuth_deg, 1, out);
  out->append("  hops ");
  // A least of 2 and a greatest of 3 print as "2-3".
  if (path.min_hops != path.max_hops) {
    // The itu model's lowest-order mode changes with the hour.
    out->append(std::to_string(path.min_hops) + "-" + std::to_string(path.max_hops));
  } else {
    AppendFixed(path.hops, 0, out);
  }
  if (path.path == PathKind::kLong) out->append("  long path");
  out->append("\nSun UTC  from: ");
  AppendSun(path.from_sun, out);
  out->append("   to: ");
  AppendSun(path.to_sun, out);
  out->push_back('\n');
  if (path.station != nullptr) {
    out->append("station: ");
    out->append(StationSummary(*path.station));
    out->push_back('\n');
  }
}

}  // namespace hfpath
