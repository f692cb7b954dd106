// Absorption of the lower ionosphere at a control point and UTC hour; twice
// the sum over a path's absorption points is its lowest usable frequency.
#ifndef MODEL_ABSORPTION_H_
#define MODEL_ABSORPTION_H_

#include <optional>

#include "checked/checked.h"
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

// The part of the absorption formula that depends on the control point and
// the path only, worked out once per point; AbsorptionAtHour adds the hour.
struct AbsorptionPoint {
  ControlPoint point;
  float cos_lat_cos_decl;  // cos(ControlLat) * cos(SeasonDeclination)
  float sin_lat_sin_decl;  // sin(ControlLat) * sin(SeasonDeclination)
  float sunspot_term;      // SunspotNumber * 0.00544 + 3.4
  float AbsorptionObliquity;
  // A failed power of this part, raised by AbsorptionAtHour at the step
  // where the formula meets it, so that an error keeps its kind and moment.
  std::optional<FatalKind> obliquity_error;
};

// Never throws: a failure is kept in the result for AbsorptionAtHour.
AbsorptionPoint PrepareAbsorptionPoint(const ControlPoint& point,
                                       const PathInputs& path,
                                       const PathGeometry& geometry,
                                       const AngleConstants& k);

// Every term of the hour; AbsorptionObliquity is the prepared one.  Throws
// FatalError(kOverflow) when an absurd sunspot number squares past 2^127,
// and any error PrepareAbsorptionPoint kept.
AbsorptionTerms AbsorptionAtHour(const AbsorptionPoint& prepared,
                                 float UtcHour, const AngleConstants& k);

// AbsorptionAtHour(...).PointAbsorption, with the same errors at the same
// steps.
float PointAbsorptionAtHour(const AbsorptionPoint& prepared, float UtcHour,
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
