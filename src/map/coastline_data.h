// The embedded coastline: Natural Earth's 110 m land outlines as text
// polylines, one per element, "lon,lat lon,lat ..." in degrees East and
// North.  Generated at build time from src/map/data/land_110m.txt.
#ifndef MAP_COASTLINE_DATA_H_
#define MAP_COASTLINE_DATA_H_

namespace hfpath {

extern const char* const kCoastlineLines[];
extern const int kCoastlineLineCount;

}  // namespace hfpath

#endif  // MAP_COASTLINE_DATA_H_
