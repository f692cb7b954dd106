#include "model/absorption.h"

#include <cmath>

#include "checked/checked.h"

namespace hfpath {

namespace {

float SunspotTerm(float SunspotNumber) {
  return SunspotNumber * 0.00544f + 3.4f;
}

// ComputeAbsorptionFactor with its sunspot term already formed.
[[gnu::always_inline]] inline float ZenithAbsorptionFactor(
    float SunZenithDeg, float sunspot_term, const AngleConstants& k) {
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

namespace {

// The hour's formula, one step after the other; the terms on the way go to
// `t` when it is not null.  Inlined into both callers, so that the chart's
// loop, which wants PointAbsorption only, stores nothing else.
[[gnu::always_inline]] inline float AbsorptionOfHour(const AbsorptionPoint& p, float UtcHour,
                              const AngleConstants& k, AbsorptionTerms* t) {
  const float CosSunZenith =
      p.cos_lat_cos_decl *
          std::cos((p.point.ControlLon - 15.0f * UtcHour + 180.0f) *
                   k.DegToRad) +
      p.sin_lat_sin_decl;
  // With the sun straight above or below, rounding can carry the cosine
  // past +-1; ArcCosDeg holds it there.
  const float SunZenithDeg = ArcCosDeg(CosSunZenith, k);
  const float AbsorptionFactor =
      ZenithAbsorptionFactor(SunZenithDeg, p.sunspot_term, k);
  if (p.obliquity_error) [[unlikely]] throw FatalError(*p.obliquity_error);
  const float PointAbsorption =
      Checked(Checked(AbsorptionFactor * AbsorptionFactor) *
              p.AbsorptionObliquity * 0.028f);
  if (t != nullptr) {
    t->CosSunZenith = CosSunZenith;
    t->SunZenithDeg = SunZenithDeg;
    t->AbsorptionFactor = AbsorptionFactor;
    t->AbsorptionObliquity = p.AbsorptionObliquity;
    t->PointAbsorption = PointAbsorption;
  }
  return PointAbsorption;
}

}  // namespace

AbsorptionTerms AbsorptionAtHour(const AbsorptionPoint& p, float UtcHour,
                                 const AngleConstants& k) {
  AbsorptionTerms t{};
  AbsorptionOfHour(p, UtcHour, k, &t);
  return t;
}

float PointAbsorptionAtHour(const AbsorptionPoint& p, float UtcHour,
                            const AngleConstants& k) {
  return AbsorptionOfHour(p, UtcHour, k, nullptr);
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
