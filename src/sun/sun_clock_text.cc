/*
 * Turns a sun clock into the three texts of the report. Each helper rounds its float to a whole
 * number first, builds the usual short values from single characters and leaves the rest to
 * std::to_string, so an unusual value is printed in full, not cut.
 */
#include "sun/sun_clock_text.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace hfpath {
namespace {

// " 4", "-1": sign position, then the digits.
std::string SignedWholeText(float x) {
  const long whole = std::lround(x);
  // The hours of a clock, built without temporaries.
  if (whole > -100 && whole < 100) {
    const long magnitude = whole < 0 ? -whole : whole;
    char text[3];
    size_t n = 0;
    // The sign is read after rounding: -0.4 gives " 0" with a blank, while -12 gives "-12", which
    // just fills the array.
    text[n++] = whole < 0 ? '-' : ' ';
    if (magnitude >= 10) text[n++] = static_cast<char>('0' + magnitude / 10);
    text[n++] = static_cast<char>('0' + magnitude % 10);
    return std::string(text, n);
  }
  std::string text(1, whole < 0 ? '-' : ' ');
  text += std::to_string(std::labs(whole));
  return text;
}

// "07", "23": at least two digits.
std::string TwoDigitText(float x) {
  const long whole = std::lround(x);
  if (whole >= 0 && whole < 100) {
    const char text[2] = {static_cast<char>('0' + whole / 10),
                          static_cast<char>('0' + whole % 10)};
    return std::string(text, 2);
  }
  return std::to_string(whole);
}

}  // namespace

SunClockText FormatSunTime(const SunClockTime& clock) {
  SunClockText text;
  text.HourText = SignedWholeText(clock.WholeHours);
  text.MinuteText = TwoDigitText(clock.ClockMinutes);
  text.UtHourText = TwoDigitText(clock.UtHour);
  return text;
}

}  // namespace hfpath
