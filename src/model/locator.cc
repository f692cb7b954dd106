// The Maidenhead locator of the public header: a place as radio amateurs
// write it, turned into the centre of its square.
#include <optional>
#include <string>

#include "hfpath/hfpath.h"

namespace hfpath {

namespace {

// The index of `c` in the letters 'A' to 'A' + count - 1, either case, or -1.
int LetterIndex(char c, int count) {
  const int upper = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  const int i = upper - 'A';
  return (i >= 0 && i < count) ? i : -1;
}

int DigitIndex(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

}  // namespace

std::optional<GeoPosition> LocatorCentre(const std::string& text) {
  const size_t n = text.size();
  if (n != 2 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // Positions in units of 1/480 degree, in which every corner and centre of
  // an 8-character square is a whole number; the one division at the end
  // then gives the nearest float.
  constexpr int kUnits = 480;
  const int field_lon = LetterIndex(text[0], 18);
  const int field_lat = LetterIndex(text[1], 18);
  if (field_lon < 0 || field_lat < 0) return std::nullopt;
  int lon = field_lon * 20 * kUnits;  // fields: 20 x 10 degrees
  int lat = field_lat * 10 * kUnits;
  int lon_size = 20 * kUnits;
  int lat_size = 10 * kUnits;
  if (n >= 4) {  // squares: 2 x 1 degrees
    const int square_lon = DigitIndex(text[2]);
    const int square_lat = DigitIndex(text[3]);
    if (square_lon < 0 || square_lat < 0) return std::nullopt;
    lon_size /= 10;
    lat_size /= 10;
    lon += square_lon * lon_size;
    lat += square_lat * lat_size;
  }
  if (n >= 6) {  // subsquares: 5 x 2.5 minutes
    const int sub_lon = LetterIndex(text[4], 24);
    const int sub_lat = LetterIndex(text[5], 24);
    if (sub_lon < 0 || sub_lat < 0) return std::nullopt;
    lon_size /= 24;
    lat_size /= 24;
    lon += sub_lon * lon_size;
    lat += sub_lat * lat_size;
  }
  if (n == 8) {  // extended squares: 30 x 15 seconds
    const int ext_lon = DigitIndex(text[6]);
    const int ext_lat = DigitIndex(text[7]);
    if (ext_lon < 0 || ext_lat < 0) return std::nullopt;
    lon_size /= 10;
    lat_size /= 10;
    lon += ext_lon * lon_size;
    lat += ext_lat * lat_size;
  }
  // The centre of the square, from the South-West corner of field AA.
  const int centre_lon = lon + lon_size / 2 - 180 * kUnits;
  const int centre_lat = lat + lat_size / 2 - 90 * kUnits;
  GeoPosition centre;
  centre.lon_deg = static_cast<float>(centre_lon) / static_cast<float>(kUnits);
  centre.lat_deg = static_cast<float>(centre_lat) / static_cast<float>(kUnits);
  return centre;
}

}  // namespace hfpath
