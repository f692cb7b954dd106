// The point a given number of hops from the receiver along the great circle
// toward the transmitter.  Depends on the path and PathFraction only, not on
// the hour.
#ifndef MODEL_CONTROL_POINT_H_
#define MODEL_CONTROL_POINT_H_

#include "model/geometry.h"

namespace hfpath {

struct ControlPoint {
  float ControlLat;  // degrees, -90..90
  float ControlLon;  // degrees, -180..180, West positive
};

// The terms of the receiver's end that every control point of the path
// uses.
struct PathStart {
  float sin_rx_lat;
  float cos_rx_lat;
  float cos_azimuth;  // cos(PathAzimuth)
};
PathStart ComputePathStart(const PathInputs& path,
                           const PathGeometry& geometry,
                           const AngleConstants& k);

// LocateControlPoint in the steps of its libm calls, so that the points of
// a path can take each step together; LocateControlPoint is made of them.
struct ControlArc {
  float ControlArcDeg;  // PathFraction * HopAngleDeg
  float sin_arc;
  float cos_arc;
};
ControlArc ControlArcOf(float PathFraction, const PathGeometry& geometry,
                        const AngleConstants& k);
float ControlLatOf(const ControlArc& arc, const PathStart& start,
                   const AngleConstants& k);
ControlPoint ControlPointOf(const ControlArc& arc, float ControlLat,
                            const PathStart& start, const PathInputs& path,
                            const PathGeometry& geometry,
                            const AngleConstants& k);

ControlPoint LocateControlPoint(float PathFraction, const PathStart& start,
                                const PathInputs& path,
                                const PathGeometry& geometry,
                                const AngleConstants& k);
ControlPoint LocateControlPoint(float PathFraction, const PathInputs& path,
                                const PathGeometry& geometry,
                                const AngleConstants& k);

}  // namespace hfpath

#endif  // MODEL_CONTROL_POINT_H_
