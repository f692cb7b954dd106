// Maximum usable frequency of one F hop reflected at a control point, at a
// UTC hour: a base frequency shaped by latitude, season and local time, times
// an obliquity factor.
#ifndef MODEL_MUF_H_
#define MODEL_MUF_H_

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
