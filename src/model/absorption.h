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

// The part of it that depends on the path only, the same at every point.
struct AbsorptionPath {
  float cos_decl;      // cos(SeasonDeclination)
  float sin_decl;      // sin(SeasonDeclination)
  float sunspot_term;  // SunspotNumber * 0.00544 + 3.4
  float AbsorptionObliquity;
  std::optional<FatalKind> obliquity_error;
};

// Never throws: a failure is kept in the result for AbsorptionAtHour.
AbsorptionPath PrepareAbsorptionPath(const PathInputs& path,
                                     const PathGeometry& geometry,
                                     const AngleConstants& k);
AbsorptionPoint PrepareAbsorptionPoint(const ControlPoint& point,
                                       const AbsorptionPath& prepared,
                                       const AngleConstants& k);
AbsorptionPoint PrepareAbsorptionPoint(const ControlPoint& point,
                                       const PathInputs& path,
                                       const PathGeometry& geometry,
                                       const AngleConstants& k);

// The hour's formula in the steps of its libm calls, so that the 24 hours
// of every point can be worked out one step after the other.  Each step
// takes what the one before gave, with the same operations in the same
// order as AbsorptionAtHour, which is made of them.

// The argument of the hour angle's cosine, in radians.
inline float HourAngleArg(const AbsorptionPoint& p, float UtcHour,
                          const AngleConstants& k) {
  return (p.point.ControlLon - 15.0f * UtcHour + 180.0f) * k.DegToRad;
}

// The first product times the hour's cosine, plus the second product, in
// that order.
inline float CosSunZenithOf(const AbsorptionPoint& p, float hour_cos) {
  return p.cos_lat_cos_decl * hour_cos + p.sin_lat_sin_decl;
}

// The power of the zenith term: cos(SunZenithDeg)^0.3 up to 85 degrees,
// (SunZenithDeg - 80)^-0.5 above.  ZenithBase is the base, with the cosine
// of a zenith angle up to 85 degrees still to be taken.
inline bool ZenithTakesCosine(float SunZenithDeg) {
  return SunZenithDeg <= 85.0f;
}
inline float ZenithCosineArg(float SunZenithDeg, const AngleConstants& k) {
  return SunZenithDeg * k.DegToRad;
}
inline float ZenithExponent(float SunZenithDeg) {
  return ZenithTakesCosine(SunZenithDeg) ? 0.3f : -0.5f;
}
inline float ZenithBaseAbove85(float SunZenithDeg) {
  return SunZenithDeg - 80.0f;
}

// AbsorptionFactor from the power of the zenith term.
inline float AbsorptionFactorOf(const AbsorptionPoint& p, float power) {
  return Checked(p.sunspot_term * power);
}

// PointAbsorption from AbsorptionFactor.
// REQUIRES: !p.obliquity_error.
inline float PointAbsorptionOf(const AbsorptionPoint& p,
                               float AbsorptionFactor) {
  return Checked(Checked(AbsorptionFactor * AbsorptionFactor) *
                 p.AbsorptionObliquity * 0.028f);
}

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
