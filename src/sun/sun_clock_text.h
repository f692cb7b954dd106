// The texts of a sunrise or sunset clock as the sun report prints them:
// "Time Of Sunrise: 4:29 L.T. 03:29 UT" is HourText, MinuteText and
// UtHourText.
#ifndef SUN_SUN_CLOCK_TEXT_H_
#define SUN_SUN_CLOCK_TEXT_H_

#include <string>

#include "model/classic.h"

namespace hfpath {

struct SunClockText {
  std::string HourText;    // sign position and digits: " 4", "-1"
  std::string MinuteText;  // always two digits: "07"
  std::string UtHourText;  // two digits: "04"
};

SunClockText FormatSunTime(const SunClockTime& clock);

}  // namespace hfpath

#endif  // SUN_SUN_CLOCK_TEXT_H_
