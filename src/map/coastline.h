// The land outlines the map draws: Natural Earth's 110 m coastline,
// embedded in the program.
#ifndef MAP_COASTLINE_H_
#define MAP_COASTLINE_H_

#include <vector>

#include "map/projection.h"

namespace hfpath {

// The polylines of the coast, longitude -180..180 and latitude, read once
// from the embedded text on first use (safe from several threads).
const std::vector<std::vector<LatLon>>& Coastline();

// Polylines from text, one a line: "lon,lat lon,lat ...".  A malformed pair
// ends its line.
std::vector<std::vector<LatLon>> ParsePolylines(const char* const* lines,
                                                int count);

}  // namespace hfpath

#endif  // MAP_COASTLINE_H_
