// Absorption of the lower ionosphere at a control point and UTC hour; twice
// the sum over a path's absorption points is its lowest usable frequency.
#ifndef MODEL_ABSORPTION_H_
#define MODEL_ABSORPTION_H_

#include "model/control_point.h"
#include "model/geometry.h"

namespace hfpath {

// PointAbsorption.  Reads SunspotNumber of `path`, SeasonDeclination and
// ElevationDeg of `geometry`.
float ComputePointAbsorption(const ControlPoint& point, float UtcHour,
                             const PathInputs& path,
                             const PathGeometry& geometry,
                             const AngleConstants& k);

}  // namespace hfpath

#endif  // MODEL_ABSORPTION_H_
