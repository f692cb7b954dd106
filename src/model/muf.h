// Maximum usable frequency of one F hop reflected at a control point, at a
// UTC hour: a base frequency shaped by latitude, season and local time, times
// an obliquity factor.
#ifndef MODEL_MUF_H_
#define MODEL_MUF_H_

#include "model/control_point.h"
#include "model/geometry.h"

namespace hfpath {

// PointMuf in MHz.  Reads Month and SunspotNumber of `path`, ElevationDeg
// and LayerHeightKm of `geometry`.
float ComputePointMuf(const ControlPoint& point, float UtcHour,
                      const PathInputs& path, const PathGeometry& geometry,
                      const AngleConstants& k);

}  // namespace hfpath

#endif  // MODEL_MUF_H_
