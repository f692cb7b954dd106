/*
 * Reads a place as typed: an optional label before "=", then a position, either a locator or a
 * latitude and longitude in degrees. ParsePlace splits off the label, ParsePosition picks the form
 * by whether there is a comma, and ParseCoordinate reads each half of a pair. Results are handed
 * over only once the whole text has parsed, so a failure leaves the caller's values as they were.
 */
#include "cli/place.h"

#include <string>

#include "cli/number.h"
#include "cli/text.h"
#include "hfpath/hfpath.h"

namespace hfpath {

namespace {

constexpr const char* kNotAPosition = "not a locator or latitude,longitude";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only narrows the view, without copying; text of nothing but blanks comes back empty.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

enum class Axis { kLatitude, kLongitude };

// One coordinate of "LAT,LON" (blanks already trimmed): a signed number, or
// an unsigned one followed by a hemisphere letter, blanks allowed between.
bool ParseCoordinate(std::string_view text, Axis axis, float* value,
                     std::string* err) {
  const bool latitude = axis == Axis::kLatitude;
  float sign = 1.0f;
  char hemisphere = 0;
  if (!text.empty()) {
    // "33.9 s" gives hemisphere S and sign -1; taking the letter off leaves "33.9 " with a blank,
    // hence the second trim.
    const char last = Upper(text.back());
    if (last == 'N' || last == 'S' || last == 'E' || last == 'W') {
      hemisphere = last;
      sign = (last == 'S' || last == 'W') ? -1.0f : 1.0f;
      text.remove_suffix(1);
      text = TrimBlanks(text);
    }
  }
  // The number first: "nan" ends in N, but is no number with a hemisphere.
  bool signed_text = false;
  float number = 0.0f;
  if (!ParseDecimalNumber(text, &number, &signed_text)) {
    *err = kNotAPosition;
    return false;
  }
  if (hemisphere != 0) {
    const bool north_south = hemisphere == 'N' || hemisphere == 'S';
    if (north_south != latitude) {
      *err = latitude ? "E or W on the latitude" : "N or S on the longitude";
      return false;
    }
    // A sign and a letter together could be read two ways ("-33 S" as south or as north), so the
    // pair is refused.
    if (signed_text) {
      *err = latitude ? "a sign and N or S on the latitude"
                      : "a sign and E or W on the longitude";
      return false;
    }
  }
  number = sign * number;
  const float limit = latitude ? 90.0f : 180.0f;
  // The limits themselves are allowed. Written as a negation so that a NaN, for which both
  // comparisons are false, would be refused too.
  if (!(number >= -limit && number <= limit)) {
    *err = latitude ? "latitude outside -90..90" : "longitude outside -180..180";
    return false;
  }
  // 0S and -0 are the equator or the prime meridian, written as 0.
  *value = number == 0.0f ? 0.0f : number;
  return true;
}

}  // namespace

// Gives the locator's centre. Sets no message; ParsePosition supplies one.
bool ParseLocator(std::string_view text, float* lat_deg, float* lon_deg) {
  const std::optional<GeoPosition> centre = LocatorCentre(std::string(text));
  if (!centre) return false;
  *lat_deg = centre->lat_deg;
  *lon_deg = centre->lon_deg;
  return true;
}

bool ParsePosition(std::string_view text, float* lat_deg, float* lon_deg,
                   std::string* err) {
  text = TrimBlanks(text);
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    if (ParseLocator(text, lat_deg, lon_deg)) return true;
    *err = kNotAPosition;
    return false;
  }
  const std::string_view lat_text = TrimBlanks(text.substr(0, comma));
  const std::string_view lon_text = TrimBlanks(text.substr(comma + 1));
  // Catches decimal commas: "51,5,0,1" splits at the first comma and leaves "5,0,1" as the
  // longitude.
  if (lon_text.find(',') != std::string_view::npos) {
    *err = kNotAPosition;
    return false;
  }
  // Held in locals so that a bad longitude does not leave the caller with a new latitude.
  float lat = 0.0f;
  float lon = 0.0f;
  if (!ParseCoordinate(lat_text, Axis::kLatitude, &lat, err) ||
      !ParseCoordinate(lon_text, Axis::kLongitude, &lon, err)) {
    return false;
  }
  *lat_deg = lat;
  *lon_deg = lon;
  return true;
}

bool ParsePlace(std::string_view text, Place* place, std::string* err) {
  std::string_view label = text;
  std::string_view position = text;
  // The first "=" divides: "Home=51.5,-0.1" gives the label "Home", and any later "=" stays in the
  // position. Without one, the text serves as both label and position.
  const size_t equals = text.find('=');
  if (equals != std::string_view::npos) {
    label = text.substr(0, equals);
    position = text.substr(equals + 1);
  } else {
    label = TrimBlanks(text);
  }
  float lat = 0.0f;
  float lon = 0.0f;
  if (!ParsePosition(position, &lat, &lon, err)) return false;
  place->label = CleanLabel(label);
  place->lat_deg = lat;
  place->lon_deg = lon;
  return true;
}

}  // namespace hfpath
