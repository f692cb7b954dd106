#include "cli/place.h"

#include <string>

#include "cli/number.h"
#include "cli/text.h"

namespace hfpath {

namespace {

constexpr const char* kNotAPosition = "not a locator or latitude,longitude";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The index of `c` in the letters 'A' to 'A' + count - 1, either case, or -1.
int LetterIndex(char c, int count) {
  const int i = Upper(c) - 'A';
  return (i >= 0 && i < count) ? i : -1;
}

int DigitIndex(char c) { return IsDigit(c) ? c - '0' : -1; }

enum class Axis { kLatitude, kLongitude };

// One coordinate of "LAT,LON" (blanks already trimmed): a signed number, or
// an unsigned one followed by a hemisphere letter, blanks allowed between.
bool ParseCoordinate(std::string_view text, Axis axis, float* value,
                     std::string* err) {
  const bool latitude = axis == Axis::kLatitude;
  float sign = 1.0f;
  char hemisphere = 0;
  if (!text.empty()) {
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
    if (signed_text) {
      *err = latitude ? "a sign and N or S on the latitude"
                      : "a sign and E or W on the longitude";
      return false;
    }
  }
  number = sign * number;
  const float limit = latitude ? 90.0f : 180.0f;
  if (!(number >= -limit && number <= limit)) {
    *err = latitude ? "latitude outside -90..90" : "longitude outside -180..180";
    return false;
  }
  // 0S and -0 are the equator or the prime meridian, written as 0.
  *value = number == 0.0f ? 0.0f : number;
  return true;
}

}  // namespace

bool ParseLocator(std::string_view text, float* lat_deg, float* lon_deg) {
  const size_t n = text.size();
  if (n != 2 && n != 4 && n != 6 && n != 8) return false;
  // Positions in units of 1/480 degree, in which every corner and centre of
  // an 8-character square is a whole number; the one division at the end
  // then gives the nearest float.
  constexpr int kUnits = 480;
  const int field_lon = LetterIndex(text[0], 18);
  const int field_lat = LetterIndex(text[1], 18);
  if (field_lon < 0 || field_lat < 0) return false;
  int lon = field_lon * 20 * kUnits;  // fields: 20 x 10 degrees
  int lat = field_lat * 10 * kUnits;
  int lon_size = 20 * kUnits;
  int lat_size = 10 * kUnits;
  if (n >= 4) {  // squares: 2 x 1 degrees
    const int square_lon = DigitIndex(text[2]);
    const int square_lat = DigitIndex(text[3]);
    if (square_lon < 0 || square_lat < 0) return false;
    lon_size /= 10;
    lat_size /= 10;
    lon += square_lon * lon_size;
    lat += square_lat * lat_size;
  }
  if (n >= 6) {  // subsquares: 5 x 2.5 minutes
    const int sub_lon = LetterIndex(text[4], 24);
    const int sub_lat = LetterIndex(text[5], 24);
    if (sub_lon < 0 || sub_lat < 0) return false;
    lon_size /= 24;
    lat_size /= 24;
    lon += sub_lon * lon_size;
    lat += sub_lat * lat_size;
  }
  if (n == 8) {  // extended squares: 30 x 15 seconds
    const int ext_lon = DigitIndex(text[6]);
    const int ext_lat = DigitIndex(text[7]);
    if (ext_lon < 0 || ext_lat < 0) return false;
    lon_size /= 10;
    lat_size /= 10;
    lon += ext_lon * lon_size;
    lat += ext_lat * lat_size;
  }
  // The centre of the square, from the South-West corner of field AA.
  const int centre_lon = lon + lon_size / 2 - 180 * kUnits;
  const int centre_lat = lat + lat_size / 2 - 90 * kUnits;
  *lon_deg = static_cast<float>(centre_lon) / static_cast<float>(kUnits);
  *lat_deg = static_cast<float>(centre_lat) / static_cast<float>(kUnits);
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
  if (lon_text.find(',') != std::string_view::npos) {
    *err = kNotAPosition;
    return false;
  }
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
