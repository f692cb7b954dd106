// PLACE arguments of the command line: "[LABEL=]POSITION", where POSITION is
// a Maidenhead locator or latitude,longitude in decimal degrees.  Positions
// here are North and East positive, unlike the classic dialogue's West
// positive longitudes.
#ifndef CLI_PLACE_H_
#define CLI_PLACE_H_

#include <string>
#include <string_view>

namespace hfpath {

struct Place {
  std::string label;    // made safe by CleanLabel
  float lat_deg = 0.0f;  // -90..90, North positive
  float lon_deg = 0.0f;  // -180..180, East positive
  // The label of the classic chart where it differs (the menu's "To ..."
  // label of a fixed point); empty otherwise.
  std::string chart_label;
};

// The centre of the Maidenhead square `text`: 2, 4, 6 or 8 characters, field
// A-R, square 0-9, subsquare A-X, extended square 0-9, letters in either
// case.  False for anything else.
bool ParseLocator(std::string_view text, float* lat_deg, float* lon_deg);

// A locator, or "LAT,LON": decimal degrees with blanks allowed around each
// number, each either signed or ending in a hemisphere letter (N/S for the
// latitude, E/W for the longitude, either case), latitude -90..90 and
// longitude -180..180.  Blanks around the whole text are ignored.  On
// failure *err says why ("not a locator or latitude,longitude").
bool ParsePosition(std::string_view text, float* lat_deg, float* lon_deg,
                   std::string* err);

// "[LABEL=]POSITION", split at the first "=".  Without a label the label is
// POSITION as given, blanks around it removed.
bool ParsePlace(std::string_view text, Place* place, std::string* err);

}  // namespace hfpath

#endif  // CLI_PLACE_H_
