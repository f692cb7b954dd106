// The two projections of the area map and the sphere geometry under them.
//
// Map geometry is computed in double: it places points on a picture and
// names the far ends of the grid, and none of it is a figure of the model
// (each far end is rounded to float once, in GridPoints).
//
// A projection maps the sphere onto a plane in which one unit is 180 degrees
// of arc, x to the right and y downward as on a picture:
//   kAzimuthal: the unit disc; the station at (0, 0), North up, the antipode
//     on the rim.  x = d/180 sin(bearing), y = -d/180 cos(bearing).
//   kWorld: x = lon / 180 in -1..1, y = -lat / 180 in -0.5..0.5.
#ifndef MAP_PROJECTION_H_
#define MAP_PROJECTION_H_

#include <optional>

#include "map/map_picture.h"

namespace hfpath {

struct LatLon {
  double lat_deg = 0.0;  // North positive
  double lon_deg = 0.0;  // East positive, -180..180
};

// A position of the engine, widened for the map's geometry.
inline LatLon ToLatLon(GeoPosition p) {
  return {static_cast<double>(p.lat_deg), static_cast<double>(p.lon_deg)};
}

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

// Longitude moved into -180 (included) to 180 (excluded).
double WrapLongitude(double lon_deg);

// Great-circle angle between two points, 0..180 degrees.
double ArcDistanceDeg(LatLon from, LatLon to);

// Initial great-circle bearing from `from` to `to`, degrees from North
// clockwise, 0 (included) to 360 (excluded); 0 when the points coincide.
double BearingDeg(LatLon from, LatLon to);

// The point `distance_deg` of arc from `from` along `bearing_deg`.
LatLon Destination(LatLon from, double bearing_deg, double distance_deg);

// The point opposite `p` on the sphere.
LatLon Antipode(LatLon p);

class MapProjection {
 public:
  MapProjection(Projection projection, LatLon station);

  Projection projection() const { return projection_; }
  LatLon station() const { return station_; }

  // Half the plane's extent: kAzimuthal 1 x 1 (the unit disc), kWorld 1 x 0.5.
  double half_width() const { return 1.0; }
  double half_height() const {
    return projection_ == Projection::kWorld ? 0.5 : 1.0;
  }

  PlanePoint Forward(LatLon p) const;
  // The point at `p`, or nothing outside the map (beyond the rim or the frame).
  std::optional<LatLon> Inverse(PlanePoint p) const;

  // The grid cell (column, row) of `grid` that holds the plane point `p`, or
  // false outside the map.  For kAzimuthal this reads bearing and distance
  // straight off the plane, with no trip over the sphere.
  bool CellAt(const MapGrid& grid, PlanePoint p, int* column, int* row) const;

  // The plane point of a bearing and distance from the station (kAzimuthal).
  static PlanePoint AzimuthalPlane(double bearing_deg, double distance_deg);

 private:
  const Projection projection_;
  const LatLon station_;
};

}  // namespace hfpath

#endif  // MAP_PROJECTION_H_
