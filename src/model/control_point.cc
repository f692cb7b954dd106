#include "model/control_point.h"

#include <cmath>

namespace hfpath {

PathStart ComputePathStart(const PathInputs& path,
                           const PathGeometry& geometry,
                           const AngleConstants& k) {
  const float d = k.DegToRad;
  return PathStart{std::sin(path.ReceiverLat * d),
                   std::cos(path.ReceiverLat * d),
                   std::cos(geometry.PathAzimuth * d)};
}

ControlPoint LocateControlPoint(float PathFraction, const PathInputs& path,
                                const PathGeometry& geometry,
                                const AngleConstants& k) {
  return LocateControlPoint(PathFraction, ComputePathStart(path, geometry, k),
                            path, geometry, k);
}

ControlPoint LocateControlPoint(float PathFraction, const PathStart& start,
                                const PathInputs& path,
                                const PathGeometry& geometry,
                                const AngleConstants& k) {
  const float d = k.DegToRad;
  const float ControlArcDeg = PathFraction * geometry.HopAngleDeg;
  const float sin_rx_lat = start.sin_rx_lat;
  const float cos_rx_lat = start.cos_rx_lat;
  const float sin_arc = std::sin(ControlArcDeg * d);
  const float cos_arc = std::cos(ControlArcDeg * d);

  ControlPoint point;
  const float p =
      sin_rx_lat * cos_arc + start.cos_azimuth * cos_rx_lat * sin_arc;
  point.ControlLat = ArcSinDeg(p, k);

  // On a pole every longitude is the same point: keep the receiver's.
  const float q = UnitQuotient(
      cos_arc - sin_rx_lat * std::sin(point.ControlLat * d),
      std::cos(point.ControlLat * d) * cos_rx_lat, 1.0f);
  float ControlLonOffset = ArcCosDeg(q, k);
  // Heading East moves toward smaller, West-positive longitudes.
  if (geometry.PathAzimuth < 180.0f) ControlLonOffset = -ControlLonOffset;
  // Past half the great circle, which only the long path reaches, the
  // point has come round to the other side of the receiver's meridian.
  if (path.path == PathKind::kLong && ControlArcDeg > 180.0f) {
    ControlLonOffset = -ControlLonOffset;
  }
  point.ControlLon = path.ReceiverLon + ControlLonOffset;
  if (point.ControlLon > 180.0f) point.ControlLon = point.ControlLon - 360.0f;
  if (point.ControlLon < -180.0f) point.ControlLon = point.ControlLon + 360.0f;
  return point;
}

}  // namespace hfpath
