/*
 * Checks the geometry of a path from the bottom up: the angle constants, the arc functions and the
 * quotient held within their domains, then whole paths and the hop search by itself. Distance,
 * azimuth and layer height come first, and the hop count is the smallest that keeps a hop within
 * 4500 km and its radiation angle at 1.5 degrees or more. The constants in k are computed once and
 * shared.
 */
#include "model/geometry.h"

#include <cmath>

#include <gtest/gtest.h>

#include "model/rounded.h"

namespace hfpath {
namespace {

const AngleConstants k = ComputeAngleConstants();

TEST(AngleConstants, PiFromArcTangentInSinglePrecision) {
  // Pi must match to the bit; the two factors may differ from the literals by a few units in the
  // last place, which is what EXPECT_FLOAT_EQ allows.
  EXPECT_EQ(k.Pi, 3.14159274f);  // pi rounded to float
  EXPECT_FLOAT_EQ(k.DegToRad, 0.0174532925f);
  EXPECT_FLOAT_EQ(k.RadToDeg, 57.2957795f);
}

TEST(ArcCosDeg, HeldWithinTheDomainAndExactAtItsEnds) {
  struct Row {
    float x;
    float arc_cos;
    float arc_sin;
  } rows[] = {
      {1.0f, 0.0f, 90.0f},         {-1.0f, 180.0f, -90.0f},
      {1.0000001f, 0.0f, 90.0f},   {-1.5f, 180.0f, -90.0f},
      {0.0f, 90.0f, 0.0f},         {0.5f, 60.0f, 30.0f},
      {-0.5f, 120.0f, -30.0f},     {0.8660254f, 30.0f, 60.0f},
  };
  for (const Row& row : rows) {
    // At or past an end the argument is held at 1 or -1, so the result is exact; 1.0000001f, one
    // float step above 1, must give 0 and not the NaN of a plain arc cosine. Inside, rounding is
    // allowed for.
    const bool at_end = std::fabs(row.x) >= 1.0f;
    if (at_end) {
      EXPECT_EQ(ArcCosDeg(row.x, k), row.arc_cos) << row.x;
      EXPECT_EQ(ArcSinDeg(row.x, k), row.arc_sin) << row.x;
    } else {
      EXPECT_NEAR(ArcCosDeg(row.x, k), row.arc_cos, 1e-4f) << row.x;
      EXPECT_NEAR(ArcSinDeg(row.x, k), row.arc_sin, 1e-4f) << row.x;
    }
  }
}

TEST(UnitQuotient, HeldWithinOneWithoutOverflow) {
  EXPECT_EQ(UnitQuotient(1.0f, 4.0f, 9.0f), 0.25f);
  // The true quotient, 3e68, is beyond a float, yet the result is 1. The third argument is what
  // comes back for 0 / 0.
  EXPECT_EQ(UnitQuotient(3e38f, 1e-30f, 9.0f), 1.0f);
  EXPECT_EQ(UnitQuotient(-3e38f, 1e-30f, 9.0f), -1.0f);
  EXPECT_EQ(UnitQuotient(2.0f, -1.0f, 9.0f), -1.0f);
  EXPECT_EQ(UnitQuotient(0.0f, 0.0f, 9.0f), 9.0f);
}

// A figure the model must give, as printed rounded; nullptr: not checked.
struct GeometryCase {
  const char* label;
  PathInputs in;
  const char* PathDistanceDeg;
  const char* PathDistanceKm;
  const char* PathAzimuth;
  const char* LayerHeightKm;
  const char* HopCount;
  const char* HopAngleDeg;
  const char* ElevationDeg;
};

// Distance is 111.1 km to a degree and the layer lies at 275 km plus half the sunspot number: 42
// degrees is 4666.2 km, and a sunspot number of 1000 gives 775 km.
TEST(ComputePathGeometry, WorkedPaths) {
  // PathInputs: ReceiverLat, ReceiverLon, TransmitterLat, TransmitterLon,
  // Month, SunspotNumber.
  const GeometryCase rows[] = {
      {"equator, 30 degrees East", {0, 0, 0, -30, 6, 0},
       "30", "3333", "90", "275", "1", "30", "1.622"},
      {"equator, 31 degrees East: one hop below 1.5 degrees",
       {0, 0, 0, -31, 6, 0},
       nullptr, "3444.1", nullptr, nullptr, "2", "15.5", "13.46"},
      {"equator, 30 degrees West", {0, 0, 0, 30, 6, 0},
       "30", "3333", "270", "275", "1", "30", "1.622"},
      {"one hop longer than 4500 km although it radiates at 6.7 degrees",
       {0, 0, 0, -42, 6, 1000},
       nullptr, "4666.2", nullptr, "775", "2", nullptr, "26.73"},
      {"shorter way West across 180", {0, 170, 0, -170, 6, 0},
       "20", nullptr, "270", nullptr, nullptr, nullptr, nullptr},
      {"shorter way East across 180", {0, -170, 0, 170, 6, 0},
       "20", nullptr, "90", nullptr, nullptr, nullptr, nullptr},
      {"Europe to Japan", {52, -5, 36, -140, 6, 100},
       "83.63", "9291", "35.14", "325", "3", nullptr, "4.54"},
  };
  for (const GeometryCase& row : rows) {
    const PathGeometry g = ComputePathGeometry(row.in, k);
    const struct {
      float actual;
      const char* shown;
    } figures[] = {
        {g.PathDistanceDeg, row.PathDistanceDeg},
        {g.PathDistanceKm, row.PathDistanceKm},
        {g.PathAzimuth, row.PathAzimuth},
        {g.LayerHeightKm, row.LayerHeightKm},
        {g.HopCount, row.HopCount},
        {g.HopAngleDeg, row.HopAngleDeg},
        {g.ElevationDeg, row.ElevationDeg},
    };
    for (const auto& figure : figures) {
      if (figure.shown) {
        EXPECT_TRUE(RoundsTo(figure.actual, figure.shown)) << row.label;
      }
    }
  }
}

TEST(ComputePathGeometry, SeasonDeclinationFollowsTheMonth) {
  // The ends stay fixed and only the month moves. Months half a year apart give opposite signs: 3
  // gives -3.054 and 9 gives 3.054.
  const struct {
    float Month;
    const char* SeasonDeclination;
  } rows[] = {
      {6, "23.20"}, {12, "-23.20"}, {3, "-3.054"}, {9, "3.054"}, {1, "-21.62"},
  };
  for (const auto& row : rows) {
    const PathGeometry g =
        ComputePathGeometry({0, 0, 0, -30, row.Month, 0}, k);
    EXPECT_TRUE(RoundsTo(g.SeasonDeclination, row.SeasonDeclination))
        << "Month " << row.Month;
  }
}

TEST(SearchHops, LimitsAreInclusiveAndLengthIsTestedFirst) {
  // At this distance and layer height one hop radiates at exactly 1.5f.
  const float exactly_1_5_deg = 30.5952625f;
  // Degrees and kilometres are passed separately, so a row can move one limit alone: 42 degrees
  // needs two hops at 4666.2 km but one at 4500. The literal 4500.0005f is the very next float
  // after 4500, the closest possible refusal.
  const struct {
    const char* label;
    float PathDistanceDeg;
    float PathDistanceKm;
    float LayerHeightKm;
    float HopCount;
    const char* ElevationDeg;
  } rows[] = {
      {"hop of exactly 4500 km", 40.50405f, 4500.0f, 775.0f, 1, nullptr},
      {"hop just over 4500 km", 40.50405f, 4500.0005f, 775.0f, 2, nullptr},
      {"length alone refuses a steep hop", 42.0f, 4666.2f, 775.0f, 2, "26.73"},
      {"same hop if it were short enough", 42.0f, 4500.0f, 775.0f, 1, "6.7"},
      {"radiation angle exactly 1.5", exactly_1_5_deg, 3399.0f, 281.5f, 1,
       "1.5000000"},
      {"radiation angle just below 1.5",
       std::nextafter(exactly_1_5_deg, 90.0f), 3399.0f, 281.5f, 2, nullptr},
  };
  for (const auto& row : rows) {
    const HopChoice hop = SearchHops(row.PathDistanceDeg, row.PathDistanceKm,
                                     row.LayerHeightKm, k);
    EXPECT_EQ(hop.HopCount, row.HopCount) << row.label;
    EXPECT_EQ(hop.HopAngleDeg, row.PathDistanceDeg / row.HopCount) << row.label;
    EXPECT_GE(hop.ElevationDeg, 1.5f) << row.label;
    if (row.ElevationDeg) {
      EXPECT_TRUE(RoundsTo(hop.ElevationDeg, row.ElevationDeg)) << row.label;
    }
  }
  // Compared as a float here, since the row above compares only the printed digits.
  EXPECT_EQ(SearchHops(exactly_1_5_deg, 3399.0f, 281.5f, k).ElevationDeg, 1.5f);
}

}  // namespace
}  // namespace hfpath
