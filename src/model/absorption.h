// Absorption of the lower ionosphere at a control point and UTC hour; twice
// the sum over a path's absorption points is its lowest usable frequency.
#ifndef MODEL_ABSORPTION_H_
#define MODEL_ABSORPTION_H_

#include "model/control_point.h"
#include "model/geometry.h"

namespace hfpath {

// Every value of the absorption formula, in the order in which it arises.
struct AbsorptionTerms {
  float CosSunZenith;         // -1..1
  float SunZenithDeg;         // 0..180
  float AbsorptionFactor;
  float AbsorptionObliquity;  // 1 to about 5.3
  float PointAbsorption;
};

// The sunspot term times the zenith term: cos(SunZenithDeg)^0.3 up to 85
// degrees, (SunZenithDeg - 80)^-0.5 above.
float ComputeAbsorptionFactor(float SunZenithDeg, float SunspotNumber,
                              const AngleConstants& k);

// Throws FatalError(kOverflow) when an absurd sunspot number squares past
// 2^127.
AbsorptionTerms ComputeAbsorptionTerms(const ControlPoint& point,
                                       float UtcHour, const PathInputs& path,
                                       const PathGeometry& geometry,
                                       const AngleConstants& k);

// PointAbsorption.  Reads SunspotNumber of `path`, SeasonDeclination and
// ElevationDeg of `geometry`.
float ComputePointAbsorption(const ControlPoint& point, float UtcHour,
                             const PathInputs& path,
                             const PathGeometry& geometry,
                             const AngleConstants& k);

}  // namespace hfpath

#endif  // MODEL_ABSORPTION_H_
