/*
 * Finds a point on the great circle by spherical trigonometry: first its arc from the receiver,
 * then its latitude, and from both its longitude. Each step needs the one before it, and all share
 * the PathStart terms, which depend on the receiver and azimuth but not on PathFraction.
 */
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
  // Works out the PathStart terms again on each call; for several points of one path, compute them
  // once and use the other overload.
  return LocateControlPoint(PathFraction, ComputePathStart(path, geometry, k),
                            path, geometry, k);
}

ControlArc ControlArcOf(float PathFraction, const PathGeometry& geometry,
                        const AngleConstants& k) {
  const float d = k.DegToRad;
  ControlArc arc;
  // PathFraction counts hops, not a share of the path: 2.5 with 20-degree hops lies 50 degrees
  // from the receiver.
  arc.ControlArcDeg = PathFraction * geometry.HopAngleDeg;
  arc.sin_arc = std::sin(arc.ControlArcDeg * d);
  arc.cos_arc = std::cos(arc.ControlArcDeg * d);
  return arc;
}

float ControlLatOf(const ControlArc& arc, const PathStart& start,
                   const AngleConstants& k) {
  const float p = start.sin_rx_lat * arc.cos_arc +
                  start.cos_azimuth * start.cos_rx_lat * arc.sin_arc;
  // Rounding can push p just past 1 near a pole; ArcSinDeg then gives exactly 90 degrees.
  return ArcSinDeg(p, k);
}

ControlPoint ControlPointOf(const ControlArc& arc, float ControlLat,
                            const PathStart& start, const PathInputs& path,
                            const PathGeometry& geometry,
                            const AngleConstants& k) {
  const float d = k.DegToRad;
  ControlPoint point;
  point.ControlLat = ControlLat;
  // On a pole every longitude is the same point: keep the receiver's.
  const float q = UnitQuotient(
      arc.cos_arc - start.sin_rx_lat * std::sin(point.ControlLat * d),
      std::cos(point.ControlLat * d) * start.cos_rx_lat, 1.0f);
  // The arc cosine gives only the size, 0 to 180; the sign must come from the heading and arc.
  float ControlLonOffset = ArcCosDeg(q, k);
  // Heading East moves toward smaller, West-positive longitudes.
  if (geometry.PathAzimuth < 180.0f) ControlLonOffset = -ControlLonOffset;
  // Past half the great circle, which only the long path reaches, the
  // point has come round to the other side of the receiver's meridian.
  if (path.path == PathKind::kLong && arc.ControlArcDeg > 180.0f) {
    // From the equator heading East, an arc of 200 gives 160, negated to -160, and here 160 again:
    // 200 degrees East is 160 West.
    ControlLonOffset = -ControlLonOffset;
  }
  point.ControlLon = path.ReceiverLon + ControlLonOffset;
  // One turn is enough while ReceiverLon is within -180..180: 170 + 30 = 200 becomes -160.
  if (point.ControlLon > 180.0f) point.ControlLon = point.ControlLon - 360.0f;
  if (point.ControlLon < -180.0f) point.ControlLon = point.ControlLon + 360.0f;
  return point;
}

ControlPoint LocateControlPoint(float PathFraction, const PathStart& start,
                                const PathInputs& path,
                                const PathGeometry& geometry,
                                const AngleConstants& k) {
  const ControlArc arc = ControlArcOf(PathFraction, geometry, k);
  return ControlPointOf(arc, ControlLatOf(arc, start, k), start, path,
                        geometry, k);
}

}  // namespace hfpath
