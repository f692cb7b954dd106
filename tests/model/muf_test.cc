/*
 * Checks the MUF at one control point, term by term and at its limits. ComputeMufTerms exposes the
 * steps of the formula, ComputePointMuf gives just the result, and PrepareMufPoint with MufAtHour
 * splits the work into a part fixed for the point and a part for each hour. The first two must
 * agree on the figure; the prepared form must fail with the same kind of error as the direct one.
 */
#include "model/muf.h"

#include <vector>

#include <gtest/gtest.h>

#include "checked/checked.h"
#include "model/rounded.h"

namespace hfpath {
namespace {

const AngleConstants k = ComputeAngleConstants();

struct Figure {
  // A pointer to member lets each row of the table list just the terms it is about.
  float MufTerms::*term;
  const char* name;
  const char* shown;
};
// Takes the member and its printed name from one token, so the two cannot drift apart.
#define TERM(name, shown) Figure{&MufTerms::name, #name, shown}

struct MufCase {
  const char* label;
  float ControlLat, ControlLon, UtcHour, Month, SunspotNumber;
  float ElevationDeg, LayerHeightKm;
  std::vector<Figure> figures;
};

// The MUF reads only the radiation angle and layer height of the path.
PathGeometry Layer(const MufCase& row) {
  PathGeometry g{};
  g.ElevationDeg = row.ElevationDeg;
  g.LayerHeightKm = row.LayerHeightKm;
  return g;
}

// The ends of the path are passed as zeros, since the control point is given directly; Month and
// SunspotNumber still matter.
MufTerms Compute(const MufCase& row) {
  return ComputeMufTerms({row.ControlLat, row.ControlLon}, row.UtcHour,
                         {0, 0, 0, 0, row.Month, row.SunspotNumber},
                         Layer(row), k);
}

TEST(ComputeMufTerms, WorkedPoints) {
  const MufCase rows[] = {
      {"northern summer noon", 45, 0, 12, 6, 100, 10, 325,
       {TERM(OffsetArg, "0.4"), TERM(LatOffsetDeg, "9.573"),
        TERM(ModifiedLat, "35.43"), TERM(ControlLocalHour, "12"),
        TERM(SeasonMonth, "6"), TERM(SummerWeight, "0.9659"),
        TERM(WinterWeight, "0"), TERM(DiurnalHour, "12"),
        TERM(DiurnalAngle, "-15.47"), TERM(MufSunspotFactor, "1.291"),
        TERM(BaseMuf, "7.501"), TERM(ObliquityFactor, "2.862"),
        TERM(PointMuf, "21.47")}},
      {"northern summer midnight", 45, 0, 0, 6, 100, 10, 325,
       {TERM(ControlLocalHour, "0"), TERM(DiurnalHour, "24"),
        TERM(DiurnalAngle, "25.76"), TERM(BaseMuf, "7.010"),
        TERM(PointMuf, "20.06")}},
      {"winter small hours, daily angle capped", 45, 0, 4, 12, 0, 10, 275,
       {TERM(WinterWeight, "0.9659"), TERM(SummerWeight, "0"),
        TERM(DiurnalHour, "28"), TERM(DiurnalAngle, "60"),
        TERM(BaseMuf, "2.839"), TERM(ObliquityFactor, "3.032"),
        TERM(PointMuf, "8.607")}},
      {"latitude capped", 89, 0, 12, 6, 100, 10, 325,
       {TERM(ModifiedLat, "77.5"), TERM(PointMuf, "12.63")}},
      {"on the offset line counts as southern", 5, 20, 12, 6, 100, 10, 325,
       {TERM(LatOffsetDeg, "5"), TERM(ModifiedLat, "0"),
        TERM(SeasonMonth, "12"), TERM(WinterWeight, "0.9659"),
        TERM(ControlLocalHour, "10.67"), TERM(PointMuf, "27.61")}},
      {"just north of the offset line", 5.0001f, 20, 12, 6, 100, 10, 325,
       {TERM(SeasonMonth, "6"), TERM(PointMuf, "22.52")}},
      {"southern side folded", -30, -20, 12, 1, 50, 5, 300,
       {TERM(OffsetArg, "0.8"), TERM(LatOffsetDeg, "10.48"),
        TERM(ModifiedLat, "40.48"), TERM(SeasonMonth, "7"),
        TERM(ControlLocalHour, "13.33"), TERM(ObliquityFactor, "3.246"),
        TERM(PointMuf, "21.39")}},
      {"below -160 shifted", 45, -170, 12, 6, 100, 10, 325,
       {TERM(OffsetLon, "190"), TERM(OffsetArg, "-3.4")}},
      {"-160 not shifted", 45, -160, 12, 6, 100, 10, 325,
       {TERM(OffsetLon, "-160"), TERM(OffsetArg, "3.6")}},
      {"local hour past 24", 45, -180, 23, 6, 100, 10, 325,
       {TERM(ControlLocalHour, "11")}},
      {"local hour below 0", 45, 90, 0, 6, 100, 10, 325,
       {TERM(ControlLocalHour, "18")}},
      {"local hour exactly 24 kept", 45, -180, 12, 6, 100, 10, 325,
       {TERM(ControlLocalHour, "24"), TERM(DiurnalHour, "24")}},
  };
  for (const MufCase& row : rows) {
    const MufTerms t = Compute(row);
    for (const Figure& f : row.figures) {
      EXPECT_TRUE(RoundsTo(t.*f.term, f.shown)) << row.label << ": " << f.name;
    }
    // The short call must give the same float as the last term, not merely the same printed
    // digits.
    EXPECT_EQ(ComputePointMuf({row.ControlLat, row.ControlLon}, row.UtcHour,
                              {0, 0, 0, 0, row.Month, row.SunspotNumber},
                              Layer(row), k),
              t.PointMuf)
        << row.label;
  }
}

// The table above compares rounded figures; these checks are exact, because a value one float step
// off a limit could take the other branch, with SeasonMonth 6 instead of 12.
TEST(ComputeMufTerms, BoundariesHeldExactly) {
  // On the offset line the distance is exactly 0 and still southern.
  const MufTerms on_line = Compute({"", 5, 20, 12, 6, 100, 10, 325, {}});
  EXPECT_EQ(on_line.LatOffsetDeg, 5.0f);
  EXPECT_EQ(on_line.ModifiedLat, 0.0f);
  EXPECT_EQ(on_line.SeasonMonth, 12.0f);
  // 12 + 180 / 15 is exactly 24, which stays.
  const MufTerms at_24 = Compute({"", 45, -180, 12, 6, 100, 10, 325, {}});
  EXPECT_EQ(at_24.ControlLocalHour, 24.0f);
  // -160 itself keeps its value, while -170 in the table becomes 190.
  EXPECT_EQ(Compute({"", 45, -160, 12, 6, 100, 10, 325, {}}).OffsetLon, -160.0f);
}

TEST(ComputePointMuf, AbsurdSunspotNumberOverflows) {
  PathGeometry g{};
  g.ElevationDeg = 10;
  // The layer height that goes with a sunspot number of 1e22, by the rule of 275 km plus half the
  // number.
  g.LayerHeightKm = 1e22f * 0.5f + 275.0f;
  try {
    ComputePointMuf({45, 0}, 12, {0, 0, 0, 0, 6, 1e22f}, g, k);
    FAIL() << "no overflow";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalKind::kOverflow);
  }
}

TEST(PrepareMufPoint, FailedPowerIsRaisedInTheOrderOfTheFormula) {
  // A layer at the Earth's centre sends the grazing cosine to infinity, so
  // the obliquity power meets a negative base.  The daily angle comes first
  // in the formula: with an absurd sunspot number its overflow wins.
  const struct {
    float SunspotNumber;
    FatalKind kind;
  } rows[] = {
      {100.0f, FatalKind::kIllegalFunctionCall},
      {1e22f, FatalKind::kOverflow},
  };
  PathGeometry g{};
  g.ElevationDeg = 10;
  g.LayerHeightKm = -kEarthRadiusKm;
  for (const auto& row : rows) {
    const PathInputs path{0, 0, 0, 0, 6, row.SunspotNumber};
    // Preparing never throws; the hour raises what the formula meets.
    const MufPoint prepared = PrepareMufPoint({45, 0}, path, g, k);
    // A failure must come at both hours: raising it once does not use it up.
    for (float UtcHour : {0.0f, 12.0f}) {
      try {
        MufAtHour(prepared, UtcHour, k);
        ADD_FAILURE() << "no error, SunspotNumber " << row.SunspotNumber;
      } catch (const FatalError& e) {
        EXPECT_EQ(e.kind(), row.kind) << "SunspotNumber " << row.SunspotNumber;
      }
    }
    // The direct call must meet the same failure first.
    try {
      ComputePointMuf({45, 0}, 12, path, g, k);
      ADD_FAILURE() << "no error, SunspotNumber " << row.SunspotNumber;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), row.kind) << "SunspotNumber " << row.SunspotNumber;
    }
  }
}

}  // namespace
}  // namespace hfpath
