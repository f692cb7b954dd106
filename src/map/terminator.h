// Where the sun stands for the map: the subsolar point, the sun's altitude
// anywhere, and the terminator, the line where the sun's centre is on the
// horizon (altitude 0, no refraction).  From the declination and equation
// of time that the sun report uses for the date, so the terminator passes a
// place at the instants of that report's sunrise and sunset, without the
// report's 0.04-hour shift.
#ifndef MAP_TERMINATOR_H_
#define MAP_TERMINATOR_H_

#include "map/projection.h"

namespace hfpath {

struct SunState {
  double declination_deg = 0.0;
  double equation_of_time_min = 0.0;  // apparent minus mean solar time
  double utc_hours = 0.0;             // decimal UT hours of the day
};

// The point with the sun in the zenith: latitude = declination, longitude
// where the apparent solar time is noon.
LatLon SubsolarPoint(const SunState& sun);

// The sun's altitude at `p`, degrees, -90..90.
double SunAltitudeDeg(const SunState& sun, LatLon p);

}  // namespace hfpath

#endif  // MAP_TERMINATOR_H_
