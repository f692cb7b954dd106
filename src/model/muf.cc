#include "model/muf.h"

#include <cmath>

#include "console/checked.h"

namespace hfpath {

MufTerms ComputeMufTerms(const ControlPoint& point, float UtcHour,
                         const PathInputs& path, const PathGeometry& geometry,
                         const AngleConstants& k) {
  const float d = k.DegToRad;
  const float ssn = path.SunspotNumber;
  MufTerms t{};

  t.OffsetLon = point.ControlLon;
  if (point.ControlLon < -160.0f) t.OffsetLon = point.ControlLon + 360.0f;
  t.OffsetArg = (20.0f - t.OffsetLon) / 50.0f;
  const float a = t.OffsetArg;
  const float west_term = 1.0f - a / 7.0f;
  // a * a + a + 1 is at least 0.75.
  t.LatOffsetDeg = a / (a * a + a + 1.0f) * 20.0f + west_term * west_term * 5.0f;
  t.ModifiedLat = point.ControlLat - t.LatOffsetDeg;

  t.ControlLocalHour = UtcHour - point.ControlLon / 15.0f;
  if (t.ControlLocalHour > 24.0f) t.ControlLocalHour = t.ControlLocalHour - 24.0f;
  if (t.ControlLocalHour < 0.0f) t.ControlLocalHour = t.ControlLocalHour + 24.0f;

  t.SeasonMonth = path.Month;
  // The offset line itself counts as the southern side.
  if (t.ModifiedLat <= 0.0f) {
    t.ModifiedLat = -t.ModifiedLat;
    t.SeasonMonth = path.Month + 6.0f;
  }
  t.SeasonCos = std::cos((t.SeasonMonth * 30.0f - 195.0f) * d);
  t.SummerWeight = (std::fabs(t.SeasonCos) + t.SeasonCos) * 0.5f;
  t.WinterWeight = (std::fabs(t.SeasonCos) - t.SeasonCos) * 0.5f;
  if (t.ModifiedLat > 77.5f) t.ModifiedLat = 77.5f;

  t.DiurnalHour = t.ControlLocalHour;
  if (t.ControlLocalHour < 5.0f) t.DiurnalHour = t.ControlLocalHour + 24.0f;
  const float hours_after_peak = t.DiurnalHour - 2.0f * t.SummerWeight -
                                 ssn / 175.0f + 2.0f * t.WinterWeight - 14.0f;
  const float deg_per_hour = 7.0f - 3.0f * t.SummerWeight -
                             ssn / (150.0f - 75.0f * t.WinterWeight) +
                             4.0f * t.WinterWeight;
  t.DiurnalAngle = Checked(hours_after_peak * deg_per_hour);
  // Only the cosine is used, so the sign the cap drops does not matter.
  if (std::fabs(t.DiurnalAngle) > 60.0f) t.DiurnalAngle = 60.0f;

  t.MufSunspotFactor = ssn / (175.0f * t.SummerWeight + 175.0f) + 1.0f;
  const float lat_cos = std::cos(
      (t.ModifiedLat - 5.0f * t.SummerWeight + 5.0f * t.WinterWeight) * d);
  t.BaseMuf = Checked(std::cos(t.DiurnalAngle * d) * Pow(lat_cos, 0.5f) *
                      t.MufSunspotFactor * 6.5f);

  const float grazing = std::cos(geometry.ElevationDeg * d) /
                        (geometry.LayerHeightKm + kEarthRadiusKm) *
                        kEarthRadiusKm;
  t.ObliquityFactor = Pow(1.0f - grazing * grazing, -0.5f);
  t.PointMuf = Checked(t.BaseMuf * t.ObliquityFactor);
  return t;
}

float ComputePointMuf(const ControlPoint& point, float UtcHour,
                      const PathInputs& path, const PathGeometry& geometry,
                      const AngleConstants& k) {
  return ComputeMufTerms(point, UtcHour, path, geometry, k).PointMuf;
}

}  // namespace hfpath
