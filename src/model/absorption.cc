#include "model/absorption.h"

#include <cmath>

#include "console/checked.h"

namespace hfpath {

float ComputeAbsorptionFactor(float SunZenithDeg, float SunspotNumber,
                              const AngleConstants& k) {
  const float sunspot_term = SunspotNumber * 0.00544f + 3.4f;
  if (SunZenithDeg <= 85.0f) {
    return Checked(sunspot_term *
                   Pow(std::cos(SunZenithDeg * k.DegToRad), 0.3f));
  }
  return Checked(sunspot_term * Pow(SunZenithDeg - 80.0f, -0.5f));
}

AbsorptionTerms ComputeAbsorptionTerms(const ControlPoint& point,
                                       float UtcHour, const PathInputs& path,
                                       const PathGeometry& geometry,
                                       const AngleConstants& k) {
  const float d = k.DegToRad;
  const float declination = geometry.SeasonDeclination;
  AbsorptionTerms t{};
  t.CosSunZenith =
      std::cos(point.ControlLat * d) * std::cos(declination * d) *
          std::cos((point.ControlLon - 15.0f * UtcHour + 180.0f) * d) +
      std::sin(point.ControlLat * d) * std::sin(declination * d);
  // With the sun straight above or below, rounding can carry the cosine
  // past +-1; ArcCosDeg holds it there.
  t.SunZenithDeg = ArcCosDeg(t.CosSunZenith, k);
  t.AbsorptionFactor =
      ComputeAbsorptionFactor(t.SunZenithDeg, path.SunspotNumber, k);
  const float cos_elevation = std::cos(geometry.ElevationDeg * d);
  t.AbsorptionObliquity =
      Pow(1.0f - cos_elevation * cos_elevation * 0.965f, -0.5f);
  t.PointAbsorption = Checked(
      Checked(t.AbsorptionFactor * t.AbsorptionFactor) *
      t.AbsorptionObliquity * 0.028f);
  return t;
}

float ComputePointAbsorption(const ControlPoint& point, float UtcHour,
                             const PathInputs& path,
                             const PathGeometry& geometry,
                             const AngleConstants& k) {
  return ComputeAbsorptionTerms(point, UtcHour, path, geometry, k)
      .PointAbsorption;
}

}  // namespace hfpath
