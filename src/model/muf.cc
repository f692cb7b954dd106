/*
 * Works out the MUF at a control point in two stages. The preparing functions do what does not
 * depend on the hour and store a failed power instead of throwing; MufAtHour adds the hour and
 * throws the stored error when the formula reaches it. For many hours, prepare once and call
 * MufAtHour repeatedly: ComputeMufTerms and ComputePointMuf run both stages on every call.
 */
#include "model/muf.h"

#include <cmath>

#include "checked/checked.h"

namespace hfpath {

MufPath PrepareMufPath(const PathGeometry& geometry, const AngleConstants& k) {
  const float d = k.DegToRad;
  MufPath m{};
  const float grazing = std::cos(geometry.ElevationDeg * d) /
                        (geometry.LayerHeightKm + kEarthRadiusKm) *
                        kEarthRadiusKm;
  try {
    // grazing is the sine of the angle at which the ray meets the layer, so this is its secant: a
    // sine of 0.6 gives 0.64^-0.5 = 1.25.
    m.ObliquityFactor = Pow(1.0f - grazing * grazing, -0.5f);
  } catch (const FatalError& e) {
    m.obliquity_error = e.kind();
  }
  return m;
}

MufPoint PrepareMufPoint(const ControlPoint& point, const PathInputs& path,
                         const PathGeometry& geometry,
                         const AngleConstants& k) {
  return PrepareMufPoint(point, path, PrepareMufPath(geometry, k), k);
}

MufPoint PrepareMufPoint(const ControlPoint& point, const PathInputs& path,
                         const MufPath& m, const AngleConstants& k) {
  const float d = k.DegToRad;
  const float ssn = path.SunspotNumber;
  MufPoint p{};
  p.point = point;

  p.OffsetLon = point.ControlLon;
  // Puts the seam of the offset line at -160: -170 becomes 190, and OffsetArg is -3.4 rather than
  // 3.8.
  if (point.ControlLon < -160.0f) p.OffsetLon = point.ControlLon + 360.0f;
  p.OffsetArg = (20.0f - p.OffsetLon) / 50.0f;
  const float a = p.OffsetArg;
  const float west_term = 1.0f - a / 7.0f;
  // a * a + a + 1 is at least 0.75.
  p.LatOffsetDeg = a / (a * a + a + 1.0f) * 20.0f + west_term * west_term * 5.0f;
  p.ModifiedLat = point.ControlLat - p.LatOffsetDeg;

  p.lon_hours = point.ControlLon / 15.0f;

  p.SeasonMonth = path.Month;
  // The offset line itself counts as the southern side.
  if (p.ModifiedLat <= 0.0f) {
    p.ModifiedLat = -p.ModifiedLat;
    p.SeasonMonth = path.Month + 6.0f;
  }
  // The cosine peaks at month 6.5, so June in the north and December in the south (month 18) both
  // give cos 15 degrees, about 0.97.
  p.SeasonCos = std::cos((p.SeasonMonth * 30.0f - 195.0f) * d);
  // The weights are the positive and negative halves of SeasonCos, so at least one of them is
  // zero.
  p.SummerWeight = (std::fabs(p.SeasonCos) + p.SeasonCos) * 0.5f;
  p.WinterWeight = (std::fabs(p.SeasonCos) - p.SeasonCos) * 0.5f;
  // With up to 5 degrees of winter shift added below, the cap holds the angle of lat_cos to 82.5
  // degrees, where the cosine is still positive for the root.
  if (p.ModifiedLat > 77.5f) p.ModifiedLat = 77.5f;

  // The hours after the daily maximum are DiurnalHour - 2 SummerWeight -
  // SunspotNumber / 175 + 2 WinterWeight - 14, summed from the left, so
  // only the terms are kept, not their sum.
  p.summer_shift_h = 2.0f * p.SummerWeight;
  p.sunspot_shift_h = ssn / 175.0f;
  p.winter_shift_h = 2.0f * p.WinterWeight;
  // WinterWeight of at most 1 keeps the divisor between 75 and 150. With both weights 0, a sunspot
  // number of 150 gives 7 - 1 = 6.
  p.deg_per_hour = 7.0f - 3.0f * p.SummerWeight -
                   ssn / (150.0f - 75.0f * p.WinterWeight) +
                   4.0f * p.WinterWeight;

  p.MufSunspotFactor = ssn / (175.0f * p.SummerWeight + 175.0f) + 1.0f;
  const float lat_cos = std::cos(
      (p.ModifiedLat - 5.0f * p.SummerWeight + 5.0f * p.WinterWeight) * d);
  try {
    p.lat_root = Pow(lat_cos, 0.5f);
  } catch (const FatalError& e) {
    p.lat_root_error = e.kind();
  }

  p.ObliquityFactor = m.ObliquityFactor;
  p.obliquity_error = m.obliquity_error;
  return p;
}

MufHour MufAtHour(const MufPoint& p, float UtcHour, const AngleConstants& k) {
  MufHour h = DiurnalAngleAtHour(p, UtcHour);
  // Thrown after the angle's own overflow check and before the root is used. The obliquity error
  // likewise waits until BaseMuf has passed, so the earliest failure wins.
  if (p.lat_root_error) throw FatalError(*p.lat_root_error);
  h.BaseMuf = BaseMufOf(p, std::cos(DiurnalCosineArg(h.DiurnalAngle, k)));
  if (p.obliquity_error) throw FatalError(*p.obliquity_error);
  h.PointMuf = PointMufOf(p, h.BaseMuf);
  return h;
}

MufTerms ComputeMufTerms(const ControlPoint& point, float UtcHour,
                         const PathInputs& path, const PathGeometry& geometry,
                         const AngleConstants& k) {
  const MufPoint p = PrepareMufPoint(point, path, geometry, k);
  const MufHour h = MufAtHour(p, UtcHour, k);
  MufTerms t{};
  t.OffsetLon = p.OffsetLon;
  t.OffsetArg = p.OffsetArg;
  t.LatOffsetDeg = p.LatOffsetDeg;
  t.ModifiedLat = p.ModifiedLat;
  t.ControlLocalHour = h.ControlLocalHour;
  t.SeasonMonth = p.SeasonMonth;
  t.SeasonCos = p.SeasonCos;
  t.SummerWeight = p.SummerWeight;
  t.WinterWeight = p.WinterWeight;
  t.DiurnalHour = h.DiurnalHour;
  t.DiurnalAngle = h.DiurnalAngle;
  t.MufSunspotFactor = p.MufSunspotFactor;
  t.BaseMuf = h.BaseMuf;
  t.ObliquityFactor = p.ObliquityFactor;
  t.PointMuf = h.PointMuf;
  return t;
}

float ComputePointMuf(const ControlPoint& point, float UtcHour,
                      const PathInputs& path, const PathGeometry& geometry,
                      const AngleConstants& k) {
  return MufAtHour(PrepareMufPoint(point, path, geometry, k), UtcHour, k)
      .PointMuf;
}

}  // namespace hfpath
