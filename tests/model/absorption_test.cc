/*
 * Pins the absorption figures at a control point: the sun's zenith angle, the factor that depends
 * on it, the obliquity and the product of the whole calculation. Expected values are written as
 * text and compared through RoundsTo. The same points are then worked through the prepared form,
 * which takes the hour last and has to agree with the full calculation.
 */
#include "model/absorption.h"

#include <cmath>

#include <gtest/gtest.h>

#include "checked/checked.h"
#include "model/rounded.h"

namespace hfpath {
namespace {

const AngleConstants k = ComputeAngleConstants();

// The absorption reads the season declination and the radiation angle.
PathGeometry SeasonAndAngle(float Month, float ElevationDeg) {
  // The month is what shapes the season declination here. The angle is set after the geometry is
  // computed, so that each row chooses it freely instead of taking the one that belongs to the
  // path.
  PathGeometry g = ComputePathGeometry({0, 0, 0, -30, Month, 0}, k);
  g.ElevationDeg = ElevationDeg;
  return g;
}

// A nullptr marks a figure that the row does not check. From noon to night the factor falls about
// 5.5 times and the point absorption about 30 times, the square of that, as the obliquity stays at
// 3.950.
TEST(ComputeAbsorptionTerms, WorkedPoints) {
  const struct {
    const char* label;
    float ControlLat, ControlLon, UtcHour, Month, SunspotNumber, ElevationDeg;
    const char* CosSunZenith;
    const char* SunZenithDeg;
    const char* AbsorptionFactor;
    const char* AbsorptionObliquity;
    const char* PointAbsorption;
  } rows[] = {
      {"sun high, first branch", 45, 0, 12, 6, 100, 10,
       "0.9285", "21.80", "3.857", "3.950", "1.645"},
      {"night, second branch", 45, 0, 0, 6, 100, 10,
       nullptr, "111.80", "0.6994", "3.950", "0.05410"},
      {"low radiation angle", 45, 0, 12, 6, 100, 1.5f,
       nullptr, nullptr, nullptr, "5.295", nullptr},
  };
  for (const auto& row : rows) {
    const AbsorptionTerms t = ComputeAbsorptionTerms(
        {row.ControlLat, row.ControlLon}, row.UtcHour,
        {0, 0, 0, 0, row.Month, row.SunspotNumber},
        SeasonAndAngle(row.Month, row.ElevationDeg), k);
    const struct {
      float actual;
      const char* shown;
    } figures[] = {
        {t.CosSunZenith, row.CosSunZenith},
        {t.SunZenithDeg, row.SunZenithDeg},
        {t.AbsorptionFactor, row.AbsorptionFactor},
        {t.AbsorptionObliquity, row.AbsorptionObliquity},
        {t.PointAbsorption, row.PointAbsorption},
    };
    for (const auto& figure : figures) {
      if (figure.shown) {
        EXPECT_TRUE(RoundsTo(figure.actual, figure.shown)) << row.label;
      }
    }
  }
}

// Both branches scale by 3.4, the value at zenith 0. The second takes the zenith less 80 to the
// power -0.5, so 85 gives 5 and 180 gives 100. Exactly 85 belongs to the first branch, and
// smoothing the jump from 1.635 to 1.521 would fail here.
TEST(ComputeAbsorptionFactor, BranchesDoNotMeetAt85Degrees) {
  const struct {
    float SunZenithDeg;
    const char* AbsorptionFactor;
  } rows[] = {
      {85.0f, "1.635"},                          // cos 85 ^ 0.3
      {std::nextafter(85.0f, 90.0f), "1.521"},   // 5 ^ -0.5
      {0.0f, "3.400"},
      {180.0f, "0.3400"},                        // 100 ^ -0.5
  };
  for (const auto& row : rows) {
    EXPECT_TRUE(RoundsTo(ComputeAbsorptionFactor(row.SunZenithDeg, 0, k),
                         row.AbsorptionFactor))
        << row.SunZenithDeg;
  }
}

TEST(ComputeAbsorptionTerms, SunStraightAboveOrBelowThePoint) {
  const PathGeometry g = SeasonAndAngle(6, 10);
  const float below = -g.SeasonDeclination;
  const struct {
    const char* label;
    ControlPoint point;
    float SunZenithDeg;
  } rows[] = {
      // At 12 UTC the sun stands over longitude 0 at the declination.
      {"sun overhead", {g.SeasonDeclination, 0}, 0.0f},
      {"sun underfoot", {below, 180}, 180.0f},
  };
  for (const auto& row : rows) {
    const AbsorptionTerms t =
        ComputeAbsorptionTerms(row.point, 12, {0, 0, 0, 0, 6, 100}, g, k);
    // Near 0 and 180 degrees the angle is very sensitive to its cosine: an error of 1e-7 there
    // already shifts it by about 0.026 degrees. A cosine rounded past 1 would give NaN, which the
    // next check catches.
    EXPECT_NEAR(t.SunZenithDeg, row.SunZenithDeg, 0.05f) << row.label;
    EXPECT_TRUE(std::isfinite(t.PointAbsorption)) << row.label;
    EXPECT_GT(t.PointAbsorption, 0.0f) << row.label;
  }
}

TEST(ComputePointAbsorption, AbsurdSunspotNumberOverflows) {
  // EXPECT_THROW cannot look at the kind of the error, hence the try block. 1e22 is itself a valid
  // float, so the overflow has to arise inside the calculation.
  try {
    ComputePointAbsorption({45, 0}, 12, {0, 0, 0, 0, 6, 1e22f},
                           SeasonAndAngle(6, 10), k);
    FAIL() << "no overflow";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalKind::kOverflow);
  }
}

TEST(PointAbsorptionAtHour, WorkedPointsAndOverflow) {
  const struct {
    const char* label;
    float UtcHour, SunspotNumber;
    const char* PointAbsorption;  // nullptr: overflows
  } rows[] = {
      {"sun high", 12, 100, "1.645"},
      {"night", 0, 100, "0.05410"},
      {"absurd sunspot number", 12, 1e22f, nullptr},
  };
  for (const auto& row : rows) {
    const PathInputs path{0, 0, 0, 0, 6, row.SunspotNumber};
    const PathGeometry geometry = SeasonAndAngle(6, 10);
    const AbsorptionPoint prepared =
        PrepareAbsorptionPoint({45, 0}, path, geometry, k);
    // Here nullptr means that an overflow is expected, not that the figure is skipped. The
    // preparation above stands outside EXPECT_THROW, so it has to succeed even for the absurd
    // sunspot number.
    if (row.PointAbsorption == nullptr) {
      EXPECT_THROW(PointAbsorptionAtHour(prepared, row.UtcHour, k),
                   FatalError)
          << row.label;
      continue;
    }
    const float PointAbsorption =
        PointAbsorptionAtHour(prepared, row.UtcHour, k);
    EXPECT_TRUE(RoundsTo(PointAbsorption, row.PointAbsorption)) << row.label;
    // Bit for bit the figure of the full set of terms.
    EXPECT_EQ(PointAbsorption,
              AbsorptionAtHour(prepared, row.UtcHour, k).PointAbsorption)
        << row.label;
  }
}

}  // namespace
}  // namespace hfpath
