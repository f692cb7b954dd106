/*
 * Works out absorption in three stages, so that work shared between points or hours is done once.
 * The path stage takes the cosine and sine of the declination, the sunspot term and the obliquity;
 * the point stage multiplies in the latitude; the hour stage turns these into a zenith angle, a
 * factor and the point's absorption. A failed power in the path stage travels along as an error
 * kind and is thrown only in the hour stage. The functions at the end run all the stages in one
 * call.
 */
#include "model/absorption.h"

#include <cmath>

#include "checked/checked.h"

namespace hfpath {

namespace {

// Linear in the sunspot number: 0 gives 3.4 and 100 gives 3.944.
float SunspotTerm(float SunspotNumber) {
  return SunspotNumber * 0.00544f + 3.4f;
}

// ComputeAbsorptionFactor with its sunspot term already formed.
float ZenithAbsorptionFactor(float SunZenithDeg, float sunspot_term,
                             const AngleConstants& k) {
  // Exactly 85 degrees still takes the cosine, about 0.087, whose power 0.3 is about 0.48. Just
  // above, the base is a little over 5 and its power -0.5 about 0.45, so the base never comes near
  // zero under the negative exponent.
  const float base = ZenithTakesCosine(SunZenithDeg)
                         ? std::cos(ZenithCosineArg(SunZenithDeg, k))
                         : ZenithBaseAbove85(SunZenithDeg);
  return Checked(sunspot_term * Pow(base, ZenithExponent(SunZenithDeg)));
}

}  // namespace

float ComputeAbsorptionFactor(float SunZenithDeg, float SunspotNumber,
                              const AngleConstants& k) {
  return ZenithAbsorptionFactor(SunZenithDeg, SunspotTerm(SunspotNumber), k);
}

AbsorptionPath PrepareAbsorptionPath(const PathInputs& path,
                                     const PathGeometry& geometry,
                                     const AngleConstants& k) {
  const float d = k.DegToRad;
  const float declination = geometry.SeasonDeclination;
  AbsorptionPath a{};
  a.cos_decl = std::cos(declination * d);
  a.sin_decl = std::sin(declination * d);
  a.sunspot_term = SunspotTerm(path.SunspotNumber);
  const float cos_elevation = std::cos(geometry.ElevationDeg * d);
  try {
    // The 0.965 keeps the base at 0.035 or more: elevation 0 gives about 5.3, elevation 90 gives
    // 1.
    a.AbsorptionObliquity =
        Pow(1.0f - cos_elevation * cos_elevation * 0.965f, -0.5f);
  } catch (const FatalError& e) {
    // The obliquity stays 0 from the initialisation here, so it must not be used while the error
    // is set.
    a.obliquity_error = e.kind();
  }
  return a;
}

AbsorptionPoint PrepareAbsorptionPoint(const ControlPoint& point,
                                       const AbsorptionPath& a,
                                       const AngleConstants& k) {
  const float d = k.DegToRad;
  AbsorptionPoint p{};
  p.point = point;
  // CosSunZenith is the first product times the hour's cosine, plus the
  // second product, in that order.
  p.cos_lat_cos_decl = std::cos(point.ControlLat * d) * a.cos_decl;
  p.sin_lat_sin_decl = std::sin(point.ControlLat * d) * a.sin_decl;
  p.sunspot_term = a.sunspot_term;
  p.AbsorptionObliquity = a.AbsorptionObliquity;
  p.obliquity_error = a.obliquity_error;
  return p;
}

AbsorptionPoint PrepareAbsorptionPoint(const ControlPoint& point,
                                       const PathInputs& path,
                                       const PathGeometry& geometry,
                                       const AngleConstants& k) {
  return PrepareAbsorptionPoint(
      point, PrepareAbsorptionPath(path, geometry, k), k);
}

namespace {

// The hour's formula, one step after the other; the terms on the way go to
// `t` when it is not null.
float AbsorptionOfHour(const AbsorptionPoint& p, float UtcHour,
                       const AngleConstants& k, AbsorptionTerms* t) {
  // At longitude 15 and hour 13 the hour angle is 15 - 195 + 180 = 0, its cosine 1 and the sun at
  // its highest.
  const float CosSunZenith =
      CosSunZenithOf(p, std::cos(HourAngleArg(p, UtcHour, k)));
  // With the sun straight above or below, rounding can carry the cosine
  // past +-1; ArcCosDeg holds it there.
  const float SunZenithDeg = ArcCosDeg(CosSunZenith, k);
  const float AbsorptionFactor =
      ZenithAbsorptionFactor(SunZenithDeg, p.sunspot_term, k);
  // Stands after the zenith factor, so an error raised there comes first, and before the obliquity
  // is used.
  if (p.obliquity_error) [[unlikely]] throw FatalError(*p.obliquity_error);
  const float PointAbsorption = PointAbsorptionOf(p, AbsorptionFactor);
  // Filled only after the last step that can throw.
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
