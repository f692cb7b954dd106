// Great-circle geometry of a path: distance, azimuth, F-layer height, season
// declination, hop count, hop angle and radiation angle.  Pure: values in,
// values out.  Angles in degrees, longitudes positive to the West.
#ifndef MODEL_GEOMETRY_H_
#define MODEL_GEOMETRY_H_

#include <cmath>

#include "checked/checked.h"
#include "hfpath/hfpath.h"

namespace hfpath {

// kKmPerDegree, km per degree of arc, is the public header's.
inline constexpr float kEarthRadiusKm = 6367.0f;  // km
inline constexpr float kMaxHopKm = 4500.0f;       // longest hop, km
inline constexpr float kMinElevationDeg = 1.5f;   // lowest radiation angle

// Pi = 4 atan(1) with DegToRad = Pi / 180 and RadToDeg = 180 / Pi.
struct AngleConstants {
  float Pi;
  float DegToRad;
  float RadToDeg;
};
AngleConstants ComputeAngleConstants();

// The two ends of a path and what the path values depend on.
struct PathInputs {
  float ReceiverLat;
  float ReceiverLon;
  float TransmitterLat;
  float TransmitterLon;
  float Month;
  float SunspotNumber;
  // The long path runs the other way round the great circle: the rest of
  // it, leaving in the opposite direction.
  PathKind path = PathKind::kShort;
};

struct PathGeometry {
  float PathDistanceDeg;    // 0..180; 180..360 on the long path
  float PathDistanceKm;     // 111.1 km per degree
  float PathAzimuth;        // 0..360 from North; below 180 heads East
  float LayerHeightKm;      // 275 + 0.5 per unit of sunspot number
  float SeasonDeclination;  // degrees, -23.4..23.4
  float HopCount;           // whole number >= 1
  float HopAngleDeg;        // great-circle angle of one hop
  float ElevationDeg;       // radiation angle, >= 1.5
};

// x / sqrt(1 - x * x) for the x strictly between -1 and 1, or NaN, that the
// inverse functions pass on, with the errors the checked operations raise.
// There 1 - x * x lies in [2^-24, 1]: its root is never negative, never 0
// and at least 2^-12, so the quotient is below 2^12 and only a subnormal x
// can make it subnormal.  A NaN goes through to a NaN root, which the
// checked root reports as an overflow.
inline float InnerTangent(float x) {
  const float root = std::sqrt(1.0f - x * x);
  if (!(root < kOverflowLimit)) [[unlikely]] ThrowFatal(FatalKind::kOverflow);
  return Checked(x / root);
}

// Inverse cosine and sine in degrees, the argument held within -1 to 1:
// ArcCosDeg(1) = 0, ArcCosDeg(-1) = 180, ArcSinDeg(+-1) = +-90 exactly.
// ArcCosDeg is inline and made of steps, so that the hourly stages, which
// take it for every point and hour, can take each step for all of them.
//
// True where ArcCosDeg holds its argument at an end of the domain.
inline bool ArcCosHeld(float x) { return x >= 1.0f || x <= -1.0f; }
// ArcCosDeg of an argument not held, from std::atan(InnerTangent(x)).
inline float ArcCosDegFromArcTan(float arc_tan, const AngleConstants& k) {
  return k.RadToDeg * (k.Pi / 2.0f - arc_tan);
}
inline float ArcCosDeg(float x, const AngleConstants& k) {
  // The quotient of InnerTangent divides by zero at +-1; these are the
  // limits.
  if (x >= 1.0f) return 0.0f;
  if (x <= -1.0f) return 180.0f;
  return ArcCosDegFromArcTan(std::atan(InnerTangent(x)), k);
}
float ArcSinDeg(float x, const AngleConstants& k);

// The cosine or sine `numerator` / `denominator` of a spherical relation,
// held within -1 to 1 without forming a quotient that could overflow.
// Returns `at_zero` when the denominator is 0, where the relation has no
// value of its own and the caller names the geometric limit.
float UnitQuotient(float numerator, float denominator, float at_zero);

// The outcome of the hop search: the fewest hops of at most kMaxHopKm that
// radiate at kMinElevationDeg or more.
struct HopChoice {
  float HopCount;
  float HopAngleDeg;
  float ElevationDeg;
};
HopChoice SearchHops(float PathDistanceDeg, float PathDistanceKm,
                     float LayerHeightKm, const AngleConstants& k);

// The distance of the chart's header: PathDistanceKm in statute miles,
// rounded to the nearest whole mile, halves up.
float DistanceMiles(float PathDistanceKm);

// Throws FatalError (checked/checked.h) only for an arithmetic overflow of
// an absurd input; every path the dialogues accept gives finite values.
PathGeometry ComputePathGeometry(const PathInputs& in, const AngleConstants& k);

}  // namespace hfpath

#endif  // MODEL_GEOMETRY_H_
