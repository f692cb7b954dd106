#include "map/terminator.h"

#include <cmath>

namespace hfpath {

LatLon SubsolarPoint(const SunState& sun) {
  // Apparent solar time at longitude L (East) is UT + L/15 + EoT/60 hours;
  // it is noon where that is 12.
  const double lon =
      15.0 * (12.0 - sun.utc_hours - sun.equation_of_time_min / 60.0);
  return {sun.declination_deg, WrapLongitude(lon)};
}

double SunAltitudeDeg(const SunState& sun, LatLon p) {
  return 90.0 - ArcDistanceDeg(SubsolarPoint(sun), p);
}

}  // namespace hfpath
