/*
 * Compares the sunrise and sunset times of a path's two ends, giving two darkness flags and four
 * gaps. The easterly end's sunrise moves a day on first, because flags and gaps alike read the
 * shifted value. FromWholeDay then folds the gaps that lie near 24 hours.
 */
#include "model/grayline.h"

#include <cmath>

namespace hfpath {

float FromWholeDay(float gap_hours) {
  if (gap_hours > 24.0f - kGraylineWindowHours) {
    // A shifted sunrise can push the gap past 24, hence the absolute value: 24.5 gives 0.5.
    return std::fabs(gap_hours - 24.0f);
  }
  return gap_hours;
}

GraylineReport CompareGrayline(const SunAtEnd& receiver,
                               const SunAtEnd& transmitter, float ReceiverLon,
                               float TransmitterLon) {
  GraylineReport g;
  // An end without sunrise or sunset leaves all four times at -1.
  if (!receiver.has_sunrise || !transmitter.has_sunrise) return g;
  g.ReceiverSunriseUt = receiver.SunriseUt;
  g.ReceiverSunsetUt = receiver.SunsetUt;
  g.TransmitterSunriseUt = transmitter.SunriseUt;
  g.TransmitterSunsetUt = transmitter.SunsetUt;
  if ((g.TransmitterSunriseUt == -1.0f && g.TransmitterSunsetUt == -1.0f) ||
      (g.ReceiverSunriseUt == -1.0f && g.ReceiverSunsetUt == -1.0f)) {
    return g;
  }
  g.compared = true;

  // The sunrise of the end further East counts in the following UT day.
  if (TransmitterLon < ReceiverLon) {
    g.TransmitterSunriseUt += 24.0f;
  } else if (TransmitterLon > ReceiverLon) {
    g.ReceiverSunriseUt += 24.0f;
  }
  // Receiver times 6 and 18 at 0 degrees, transmitter 11 and 23 at 75 West: the receiver's sunrise
  // becomes 30, so 23 < 30 is true and 11 > 18 false.
  g.darkness_west = g.TransmitterSunsetUt < g.ReceiverSunriseUt;
  g.darkness_east = g.TransmitterSunriseUt > g.ReceiverSunsetUt;

  g.SunriseSameGap =
      FromWholeDay(std::fabs(g.ReceiverSunriseUt - g.TransmitterSunriseUt));
  g.SunriseFarGap =
      FromWholeDay(std::fabs(g.ReceiverSunriseUt - g.TransmitterSunsetUt));
  g.SunsetFarGap =
      FromWholeDay(std::fabs(g.ReceiverSunsetUt - g.TransmitterSunriseUt));
  g.SunsetSameGap =
      FromWholeDay(std::fabs(g.ReceiverSunsetUt - g.TransmitterSunsetUt));
  return g;
}

}  // namespace hfpath
