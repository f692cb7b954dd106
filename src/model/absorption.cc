#include "model/absorption.h"

#include <cmath>

#include "console/checked.h"

namespace hfpath {

namespace {

float SunspotTerm(float SunspotNumber) {
  return SunspotNumber * 0.00544f + 3.4f;
}

// ComputeAbsorptionFactor with its sunspot term already formed.
float ZenithAbsorptionFactor(float SunZenithDeg, float sunspot_term,
                             const AngleConstants& k) {
  if (SunZenithDeg <= 85.0f) {
    return Checked(sunspot_term *
                   Pow(std::cos(SunZenithDeg * k.DegToRad), 0.3f));
  }
  return Checked(sunspot_term * Pow(SunZenithDeg - 80.0f, -0.5f));
}

}  // namespace

float ComputeAbsorptionFactor(float SunZenithDeg, float SunspotNumber,
                              const AngleConstants& k) {
  return ZenithAbsorptionFactor(SunZenithDeg, SunspotTerm(SunspotNumber), k);
}

AbsorptionPoint PrepareAbsorptionPoint(const ControlPoint& point,
                                       const PathInputs& path,
                                       const PathGeometry& geometry,
                                       const AngleConstants& k) {
  const float d = k.DegToRad;
  const float declination = geometry.SeasonDeclination;
  AbsorptionPoint p{};
  p.point = point;
  // CosSunZenith is the first product times the hour's cosine, plus the
  // second product, in that order.
  p.cos_lat_cos_decl = std::cos(point.ControlLat * d) * std::cos(declination * d);
  p.sin_lat_sin_decl = std::sin(point.ControlLat * d) * std::sin(declination * d);
  p.sunspot_term = SunspotTerm(path.SunspotNumber);
  const float cos_elevation = std::cos(geometry.ElevationDeg * d);
  try {
    p.AbsorptionObliquity =
        Pow(1.0f - cos_elevation * cos_elevation * 0.965f, -0.5f);
  } catch (const FatalError& e) {
    p.obliquity_error = e.kind();
  }
  return p;
}

AbsorptionTerms AbsorptionAtHour(const AbsorptionPoint& p, float UtcHour,
                                 const AngleConstants& k) {
  AbsorptionTerms t{};
  t.CosSunZenith =
      p.cos_lat_cos_decl *
          std::cos((p.point.ControlLon - 15.0f * UtcHour + 180.0f) *
                   k.DegToRad) +
      p.sin_lat_sin_decl;
  // With the sun straight above or below, rounding can carry the cosine
  // past +-1; ArcCosDeg holds it there.
  t.SunZenithDeg = ArcCosDeg(t.CosSunZenith, k);
  t.AbsorptionFactor = ZenithAbsorptionFactor(t.SunZenithDeg, p.sunspot_term, k);
  if (p.obliquity_error) throw FatalError(*p.obliquity_error);
  t.AbsorptionObliquity = p.AbsorptionObliquity;
  t.PointAbsorption = Checked(
      Checked(t.AbsorptionFactor * t.AbsorptionFactor) *
      t.AbsorptionObliquity * 0.028f);
  return t;
}

AbsorptionTerms ComputeAbsorptionTerms(const ControlPoint& point,
                                       float UtcHour, const PathInputs& path,
                                       const PathGeometry& geometry,
                                       const AngleConstants& k) {
  return AbsorptionAtHour(PrepareAbsorptionPoint(point, path, geometry, k),
                          UtcHour, k);
}

float ComputePointAbsorption(const ControlPoint& point, float UtcHour,
                             const PathInputs& path,
                             const PathGeometry& geometry,
                             const AngleConstants& k) {
  return ComputeAbsorptionTerms(point, UtcHour, path, geometry, k)
      .PointAbsorption;
}

}  // namespace hfpath
