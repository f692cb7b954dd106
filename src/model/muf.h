// Maximum usable frequency of one F hop reflected at a control point, at a
// UTC hour: a base frequency shaped by latitude, season and local time, times
// an obliquity factor.
#ifndef MODEL_MUF_H_
#define MODEL_MUF_H_

#include <cmath>
#include <optional>

#include "checked/checked.h"
#include "model/control_point.h"
#include "model/geometry.h"

namespace hfpath {

// Every value of the MUF formula, in the order in which it arises.
struct MufTerms {
  float OffsetLon;         // ControlLon, shifted by 360 below -160
  float OffsetArg;         // (20 - OffsetLon) / 50
  float LatOffsetDeg;      // latitude of the offset line here
  float ModifiedLat;       // folded and capped distance from it, 0..77.5
  float ControlLocalHour;  // 0..24
  float SeasonMonth;       // Month, or Month + 6 south of the offset line
  float SeasonCos;
  float SummerWeight;      // 0..1
  float WinterWeight;      // 0..1
  float DiurnalHour;       // 5 up to 29
  float DiurnalAngle;      // degrees, at most 60 in magnitude
  float MufSunspotFactor;
  float BaseMuf;           // MHz
  float ObliquityFactor;
  float PointMuf;          // MHz
};

// The part of the MUF formula that depends on the control point and the path
// only, worked out once per point; MufAtHour adds the hour.
struct MufPoint {
  ControlPoint point;
  float OffsetLon;
  float OffsetArg;
  float LatOffsetDeg;
  float ModifiedLat;  // after folding and the cap
  float SeasonMonth;
  float SeasonCos;
  float SummerWeight;
  float WinterWeight;
  float MufSunspotFactor;
  float ObliquityFactor;
  // Pieces of the hour's formula, each rounded as the formula rounds it.
  float lon_hours;         // ControlLon / 15
  float summer_shift_h;    // 2 * SummerWeight
  float sunspot_shift_h;   // SunspotNumber / 175
  float winter_shift_h;    // 2 * WinterWeight
  float deg_per_hour;      // the rate of the daily variation
  float lat_root;          // cos(ModifiedLat - 5 S + 5 W)^0.5
  // A failed power of this part, raised by MufAtHour at the step where the
  // formula meets it, so that an error keeps its kind and its moment.
  std::optional<FatalKind> lat_root_error;
  std::optional<FatalKind> obliquity_error;
};

// The values of the MUF formula that change with the hour.
struct MufHour {
  float ControlLocalHour;
  float DiurnalHour;
  float DiurnalAngle;
  float BaseMuf;
  float PointMuf;
};

// The part of it that depends on the path only, the same at every point.
struct MufPath {
  float ObliquityFactor;
  std::optional<FatalKind> obliquity_error;
};

// Never throw: a failure is kept in the result for MufAtHour.
MufPath PrepareMufPath(const PathGeometry& geometry, const AngleConstants& k);
MufPoint PrepareMufPoint(const ControlPoint& point, const PathInputs& path,
                         const MufPath& prepared, const AngleConstants& k);
MufPoint PrepareMufPoint(const ControlPoint& point, const PathInputs& path,
                         const PathGeometry& geometry,
                         const AngleConstants& k);

// The hour's formula in the steps of its libm call, so that the 24 hours of
// both points can be worked out one step after the other; MufAtHour is made
// of them.

// ControlLocalHour, DiurnalHour and DiurnalAngle of the hour.  Throws
// FatalError(kOverflow) when an absurd sunspot number carries the angle
// past 2^127.
inline MufHour DiurnalAngleAtHour(const MufPoint& p, float UtcHour) {
  MufHour h{};
  h.ControlLocalHour = UtcHour - p.lon_hours;
  if (h.ControlLocalHour > 24.0f) h.ControlLocalHour = h.ControlLocalHour - 24.0f;
  if (h.ControlLocalHour < 0.0f) h.ControlLocalHour = h.ControlLocalHour + 24.0f;

  h.DiurnalHour = h.ControlLocalHour;
  if (h.ControlLocalHour < 5.0f) h.DiurnalHour = h.ControlLocalHour + 24.0f;
  const float hours_after_peak = h.DiurnalHour - p.summer_shift_h -
                                 p.sunspot_shift_h + p.winter_shift_h - 14.0f;
  h.DiurnalAngle = Checked(hours_after_peak * p.deg_per_hour);
  // Only the cosine is used, so the sign the cap drops does not matter.
  if (std::fabs(h.DiurnalAngle) > 60.0f) h.DiurnalAngle = 60.0f;
  return h;
}

// The argument of the daily angle's cosine, in radians.
inline float DiurnalCosineArg(float DiurnalAngle, const AngleConstants& k) {
  return DiurnalAngle * k.DegToRad;
}

// BaseMuf from the daily angle's cosine.  REQUIRES: !p.lat_root_error.
inline float BaseMufOf(const MufPoint& p, float diurnal_cos) {
  return Checked(diurnal_cos * p.lat_root * p.MufSunspotFactor * 6.5f);
}

// PointMuf from BaseMuf.  REQUIRES: !p.obliquity_error.
inline float PointMufOf(const MufPoint& p, float BaseMuf) {
  return Checked(BaseMuf * p.ObliquityFactor);
}

// Throws FatalError(kOverflow) when an absurd sunspot number carries a term
// past 2^127, and any error PrepareMufPoint kept.
MufHour MufAtHour(const MufPoint& prepared, float UtcHour,
                  const AngleConstants& k);

// Throws FatalError(kOverflow) when an absurd sunspot number carries a term
// past 2^127.
MufTerms ComputeMufTerms(const ControlPoint& point, float UtcHour,
                         const PathInputs& path, const PathGeometry& geometry,
                         const AngleConstants& k);

// PointMuf in MHz.  Reads Month and SunspotNumber of `path`, ElevationDeg
// and LayerHeightKm of `geometry`.
float ComputePointMuf(const ControlPoint& point, float UtcHour,
                      const PathInputs& path, const PathGeometry& geometry,
                      const AngleConstants& k);

}  // namespace hfpath

#endif  // MODEL_MUF_H_
