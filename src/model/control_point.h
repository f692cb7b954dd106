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

ControlPoint LocateControlPoint(float PathFraction, const PathInputs& path,
                                const PathGeometry& geometry,
                                const AngleConstants& k);

}  // namespace hfpath

#endif  // MODEL_CONTROL_POINT_H_
