/*
 * Checks how a typed place becomes a latitude, a longitude and a label. ParsePosition takes a
 * locator or a coordinate pair and, when it refuses, gives a reason that is compared word for
 * word. ParsePlace adds the label: the text before the first equals sign, or the whole text when
 * there is none, cleaned as CleanLabel does. The escape sequences tried on labels come from a
 * shared table, EscapeCases.
 */
#include "cli/place.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "cli/text.h"
#include "console/escape_cases.h"

namespace hfpath {
namespace {

// Positions are worked out by hand from the locator grid (fields 20 x 10
// degrees from 180 W 90 S, squares 2 x 1, subsquares 5' x 2.5', extended
// squares 30" x 15"), to the centre of the square; the literals are the
// nearest floats of those exact values.
TEST(Place, PositionsOfLocatorsAndCoordinates) {
  // Longitude comes first in each pair of a locator. For FN20, F is 5 and 2 is the digit: -180 + 5
  // * 20 + 2 * 2 = -76, plus half a square of 2 degrees gives -75. N is 13 and the digit 0: -90 +
  // 13 * 10 + 0 = 40, plus half a degree gives 40.5.
  const struct {
    const char* text;
    float lat;
    float lon;
  } cases[] = {
      {"FN20", 40.5f, -75.0f},
      {"fn20", 40.5f, -75.0f},
      {"JO01", 51.5f, 1.0f},
      {"AA", -85.0f, -170.0f},
      {"RR", 85.0f, 170.0f},
      {"FN20xr", 40.7291666667f, -74.0416666667f},
      {"FN20XR", 40.7291666667f, -74.0416666667f},
      {"fN20Xr54", 40.7270833333f, -74.0375f},
      {"AA00aa00", -89.9979166667f, -179.9958333333f},
      {"RR99xx99", 89.9979166667f, 179.9958333333f},
      {"  JO01 ", 51.5f, 1.0f},
      {"40.7,-74.0", 40.7f, -74.0f},
      {"40.7N,74.0W", 40.7f, -74.0f},
      {"40.7n, 74.0 w", 40.7f, -74.0f},
      {" 33.9 S , 151.2 e ", -33.9f, 151.2f},
      {"+40,+3", 40.0f, 3.0f},
      {".5,1.", 0.5f, 1.0f},
      {"1e-05,-1.5E+2", 1e-05f, -150.0f},  // shortest float texts
      {"90,0", 90.0f, 0.0f},
      {"-90,0", -90.0f, 0.0f},
      {"90S,180W", -90.0f, -180.0f},
      {"0,180", 0.0f, 180.0f},
      {"0,-180", 0.0f, -180.0f},
      // Too small for a float: zero, not out of range.
      {"1e-400,0", 0.0f, 0.0f},
      {"1e-46,1e-400E", 0.0f, 0.0f},
      {"1e-45,0", 1e-45f, 0.0f},
  };
  for (const auto& c : cases) {
    // Both starting values lie outside the valid ranges, so an output left unwritten matches no
    // case.
    float lat = 99.0f;
    float lon = 999.0f;
    std::string err;
    ASSERT_TRUE(ParsePosition(c.text, &lat, &lon, &err)) << c.text << ": " << err;
    EXPECT_EQ(lat, c.lat) << c.text;
    EXPECT_EQ(lon, c.lon) << c.text;
  }
}

// S, W or a minus on zero would give -0.0f, which compares equal to 0.0f, so only signbit can
// tell. The last text gets there through numbers too small for a float.
TEST(Place, ZeroIsWrittenWithoutASign) {
  for (const char* text : {"0S,0W", "-0,-0.0", "-1e-400,1e-46W"}) {
    float lat = 1.0f;
    float lon = 1.0f;
    std::string err;
    ASSERT_TRUE(ParsePosition(text, &lat, &lon, &err)) << text;
    EXPECT_FALSE(std::signbit(lat)) << text;
    EXPECT_FALSE(std::signbit(lon)) << text;
  }
}

// The reason depends on which fault is found. A letter of the wrong axis is named ahead of a sign
// beside it, as in "0,-1e-400N", and a sign with a letter is refused even on a valid latitude. A
// number too large for a float counts as out of range, not as unreadable.
TEST(Place, RefusesBadPositionsSayingWhy) {
  const std::string kNot = "not a locator or latitude,longitude";
  const struct {
    const char* text;
    std::string reason;
  } cases[] = {
      {"XX99", kNot},       // fields run A to R
      {"FS20", kNot},
      {"FN2", kNot},        // lengths 2, 4, 6, 8 only
      {"FN20x", kNot},
      {"FN20xr5", kNot},
      {"FN20xr543", kNot},
      {"FNAB", kNot},
      {"F120", kNot},
      {"FN20yx", kNot},     // subsquares run A to X
      {"FN20xrA4", kNot},
      {"", kNot},
      {"40.7", kNot},
      {"40,7,3", kNot},
      {"abc,def", kNot},
      {"40 .7,3", kNot},
      {"40.7.1,3", kNot},
      {"1e+,3", kNot},
      {"1e,3", "E or W on the latitude"},  // 1 East, not an exponent
      {"1e1.5,3", kNot},
      {"e1,3", kNot},
      {"nan,0", kNot},
      {"inf,0", kNot},
      {"0,nan", kNot},  // no number with an N after it
      {"0,NaN", kNot},
      {"0,inf", kNot},
      {"0,-1e-400N", "N or S on the longitude"},
      {"N,3", kNot},
      {",3", kNot},
      {"40,", kNot},
      {"95,0", "latitude outside -90..90"},
      {"90.0001,0", "latitude outside -90..90"},
      {"1e39,0", "latitude outside -90..90"},
      {"0,-1e400", "longitude outside -180..180"},
      {"91S,0", "latitude outside -90..90"},
      {"0,181", "longitude outside -180..180"},
      {"0,180.5W", "longitude outside -180..180"},
      {"-40N,3", "a sign and N or S on the latitude"},
      {"+40S,3", "a sign and N or S on the latitude"},
      {"40,-3E", "a sign and E or W on the longitude"},
      {"40E,3", "E or W on the latitude"},
      {"40,3N", "N or S on the longitude"},
  };
  for (const auto& c : cases) {
    float lat = 0.0f;
    float lon = 0.0f;
    std::string err;
    EXPECT_FALSE(ParsePosition(c.text, &lat, &lon, &err)) << c.text;
    EXPECT_EQ(err, c.reason) << c.text;
  }
}

// Each case goes through CleanLabel alone and then through ParsePlace as a label, so the two
// cannot drift apart.
TEST(Place, LabelsLoseControlSequencesAsTypedAnswersDo) {
  for (const EscapeCase& c : EscapeCases()) {
    EXPECT_EQ(CleanLabel(c.typed), c.kept) << c.name;
    Place place;
    std::string err;
    ASSERT_TRUE(ParsePlace(c.typed + "=JO01", &place, &err)) << c.name;
    EXPECT_EQ(place.label, c.kept) << c.name;
  }
}

TEST(Place, LabelsSplitAtTheFirstEqualsSignAndAreMadeSafe) {
  // A tab inside a label becomes a space, a byte that is not UTF-8 becomes a question mark, and a
  // valid two-byte letter stays. The bytes c2 9b are the one-character form of ESC [, so the 2J
  // after them goes too. Some literals are split in two because a hex escape would otherwise
  // swallow the following b or 2 as another digit.
  const struct {
    const char* text;
    std::string label;
  } cases[] = {
      {"Home=FN20", "Home"},
      {"FN20", "FN20"},
      {" 40.7N, 74W ", "40.7N, 74W"},
      {"=FN20", ""},
      {"New York, NY=40.7,-74", "New York, NY"},
      {"Lon\tdon=JO01", "Lon don"},
      {"\x1b[31mred\x1b[0m=JO01", "red"},
      {"bell\a\r\n=JO01", "bell"},
      {"bad\xff" "byte=JO01", "bad?byte"},
      {"csi\xc2\x9b" "2J=JO01", "csi"},
      {"Z\xc3\xbcrich=JN47", "Z\xc3\xbcrich"},
  };
  for (const auto& c : cases) {
    Place place;
    std::string err;
    ASSERT_TRUE(ParsePlace(c.text, &place, &err)) << c.text << ": " << err;
    EXPECT_EQ(place.label, c.label) << c.text;
  }
  // Only the first equals sign splits, so "b=FN20" is left as the position and is refused.
  Place place;
  std::string err;
  EXPECT_FALSE(ParsePlace("a=b=FN20", &place, &err));
  EXPECT_EQ(err, "not a locator or latitude,longitude");
}

}  // namespace
}  // namespace hfpath
