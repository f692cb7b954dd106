// The model as the hourly chart drives it: the path MUF is the lower MUF of
// the middles of the first and last hops, the path LUF twice the absorption
// summed over two points per hop.
#include <cmath>

#include <gtest/gtest.h>

#include "model/absorption.h"
#include "model/control_point.h"
#include "model/geometry.h"
#include "model/muf.h"
#include "model/rounded.h"

namespace hfpath {
namespace {

// Set once at namespace scope before the tests run, then passed unchanged to the model calls
// below.
const AngleConstants k = ComputeAngleConstants();

struct Hour {
  // Lower of the two hop-middle MUFs; with one hop both come from the same point.
  float PathMuf;
  // Kept before doubling, so that a test can check the sum apart from the LUF.
  float AbsorptionSum;
  float PathLuf;
};

struct Prediction {
  PathGeometry geometry;
  // Indexed by whole UTC hour, 0 to 23.
  Hour hours[24];
};

// Both limits are inclusive, so the poles and the 180 degree meridian pass. A NaN coordinate
// fails, since comparisons with NaN are false.
bool InRange(const ControlPoint& p) {
  return p.ControlLat >= -90.0f && p.ControlLat <= 90.0f &&
         p.ControlLon >= -180.0f && p.ControlLon <= 180.0f;
}

// Runs all 24 hours for one path. The range checks use EXPECT because the ASSERT macros need a
// function returning void; a bad point is reported and the run goes on.
Prediction Predict(const PathInputs& path) {
  Prediction out;
  // The assignment yields out.geometry itself, so g refers to the stored geometry and not to a
  // temporary.
  const PathGeometry& g = out.geometry = ComputePathGeometry(path, k);
  for (int hour = 0; hour < 24; ++hour) {
    const float UtcHour = static_cast<float>(hour);
    Hour& h = out.hours[hour];
    ControlPoint p = LocateControlPoint(0.5f, path, g, k);
    EXPECT_TRUE(InRange(p)) << p.ControlLat << ", " << p.ControlLon;
    h.PathMuf = ComputePointMuf(p, UtcHour, path, g, k);
    // Positions count in hops from the receiver: with two hops the MUF points are 0.5 and 1.5,
    // with one hop both are 0.5.
    p = LocateControlPoint(g.HopCount - 0.5f, path, g, k);
    EXPECT_TRUE(InRange(p)) << p.ControlLat << ", " << p.ControlLon;
    const float PointMuf = ComputePointMuf(p, UtcHour, path, g, k);
    if (PointMuf < h.PathMuf) h.PathMuf = PointMuf;
    h.AbsorptionSum = 0.0f;
    // Quarter points of each hop: two hops give 0.25, 0.75, 1.25 and 1.75. These steps are exact
    // in binary, so the inclusive limit does not lose the last point to rounding.
    for (float PathFraction = 0.25f; PathFraction <= g.HopCount - 0.25f;
         PathFraction = PathFraction + 0.5f) {
      p = LocateControlPoint(PathFraction, path, g, k);
      EXPECT_TRUE(InRange(p)) << p.ControlLat << ", " << p.ControlLon;
      h.AbsorptionSum =
          h.AbsorptionSum + ComputePointAbsorption(p, UtcHour, path, g, k);
    }
    h.PathLuf = h.AbsorptionSum * 2.0f;
  }
  return out;
}

TEST(Prediction, TypicalPathHourByHour) {
  // Receiver at 40 N 75 W, London, June, flux 150.
  const PathInputs path{40, 75, 51.5f, -0.1f, 6, 104.96f};
  const Prediction p = Predict(path);
  EXPECT_EQ(p.geometry.HopCount, 2.0f);
  EXPECT_EQ(std::floor(p.geometry.PathDistanceKm * 0.6215f + 0.5f), 3540.0f);
  EXPECT_EQ(std::floor(p.geometry.PathAzimuth + 0.5f), 50.0f);
  const struct {
    int hour;
    float PathMuf;
    float PathLuf;
  } rows[] = {
      {0, 19.23889f, 1.184226f},  {5, 17.22997f, 1.349063f},
      {9, 14.52407f, 7.804471f},  {15, 18.58771f, 14.86915f},
      {23, 19.44171f, 2.721399f},
  };
  for (const auto& row : rows) {
    const Hour& h = p.hours[row.hour];
    // The tolerance is relative: about 0.00002 at 19.2, or some ten float steps.
    EXPECT_NEAR(h.PathMuf, row.PathMuf, row.PathMuf * 1e-6f) << row.hour;
    EXPECT_NEAR(h.PathLuf, row.PathLuf, row.PathLuf * 1e-6f) << row.hour;
  }
}

TEST(Prediction, OneHopAbsorptionPoints) {
  const PathInputs path{0, 0, 0, -30, 6, 0};
  const Prediction p = Predict(path);
  // The positions below assume one 30 degree hop: 0.25 of it is 7.5 and 0.75 is 22.5. More hops
  // would move both points.
  ASSERT_EQ(p.geometry.HopCount, 1.0f);
  EXPECT_TRUE(RoundsTo(LocateControlPoint(0.25f, path, p.geometry, k).ControlLon,
                       "-7.5"));
  EXPECT_TRUE(RoundsTo(LocateControlPoint(0.75f, path, p.geometry, k).ControlLon,
                       "-22.5"));
  EXPECT_TRUE(RoundsTo(p.hours[12].AbsorptionSum, "3.170"));
  EXPECT_TRUE(RoundsTo(p.hours[12].PathLuf, "6.340"));
  EXPECT_TRUE(RoundsTo(p.hours[0].PathLuf, "0.09547"));
}

TEST(Prediction, DegeneratePathsGiveFiniteFigures) {
  const struct {
    const char* label;
    PathInputs path;
    const char* PathDistanceDeg;
    // Null where the row pins no azimuth; the general 0 to 360 check still applies.
    const char* PathAzimuth;
  } rows[] = {
      {"coincident ends", {51.5f, -0.1f, 51.5f, -0.1f, 6, 104.96f}, "0", "360"},
      {"ends closer than float resolves", {51.5f, -0.1f, 51.5001f, -0.1f, 6, 104.96f},
       "0.000", "360"},
      {"antipodal ends", {40, 75, -40, -105, 6, 104.96f}, "180.0", nullptr},
      {"antipodal on the equator", {0, 0, 0, 180, 6, 1}, "180.0", nullptr},
      {"pole to pole", {90, 0, -90, 0, 6, 104.96f}, "180.0", nullptr},
      {"transmitter due North", {40, 75, 60, 75, 6, 104.96f}, "20.00", "360"},
      {"transmitter due South", {60, 75, 40, 75, 6, 104.96f}, "20.00", "180.0"},
      {"transmitter on the pole", {40, 75, 90, 0, 6, 104.96f}, "50.00", nullptr},
      {"receiver on the pole", {90, 0, 51.5f, -0.1f, 6, 104.96f}, "38.50", nullptr},
      {"receiver beyond the pole", {95, 0, 51.5f, -0.1f, 6, 104.96f}, "43.50",
       nullptr},
      {"receiver far beyond the South Pole", {-100, 0, 51.5f, -0.1f, 6, 104.96f},
       "151.50", nullptr},
      {"MUF point on the pole", {75, 0, 75, 180, 6, 100}, "30.00", nullptr},
      {"across the pole in two hops", {60, 0, 60, 180, 6, 100}, "60.00", nullptr},
  };
  // Latitudes beyond 90 carry on over the pole along the meridian: 95 to 51.5 gives 43.5 degrees,
  // and -100 to 51.5 gives 151.5.
  for (const auto& row : rows) {
    Prediction p;
    // An exception here ends the whole test, so later rows are not tried.
    ASSERT_NO_THROW(p = Predict(row.path)) << row.label;
    const PathGeometry& g = p.geometry;
    EXPECT_TRUE(RoundsTo(g.PathDistanceDeg, row.PathDistanceDeg)) << row.label;
    if (row.PathAzimuth) {
      EXPECT_TRUE(RoundsTo(g.PathAzimuth, row.PathAzimuth)) << row.label;
    }
    EXPECT_TRUE(std::isfinite(g.PathDistanceKm)) << row.label;
    EXPECT_TRUE(g.PathAzimuth >= 0.0f && g.PathAzimuth <= 360.0f) << row.label;
    // Below one hop the absorption loop could run zero times and leave the LUF at 0.
    EXPECT_GE(g.HopCount, 1.0f) << row.label;
    EXPECT_TRUE(std::isfinite(g.HopAngleDeg)) << row.label;
    EXPECT_TRUE(g.ElevationDeg >= 1.5f && g.ElevationDeg <= 90.0f) << row.label;
    for (int hour = 0; hour < 24; ++hour) {
      const Hour& h = p.hours[hour];
      // Both halves are needed, as infinity would pass the sign check alone.
      EXPECT_TRUE(std::isfinite(h.PathMuf) && h.PathMuf > 0.0f)
          << row.label << " hour " << hour << " MUF " << h.PathMuf;
      EXPECT_TRUE(std::isfinite(h.PathLuf) && h.PathLuf > 0.0f)
          << row.label << " hour " << hour << " LUF " << h.PathLuf;
    }
  }
}

// No distance still counts as one hop, and due North is given as 360, not 0.
TEST(Prediction, ZeroLengthPathRadiatesStraightUp) {
  const PathGeometry g =
      ComputePathGeometry({51.5f, -0.1f, 51.5f, -0.1f, 6, 104.96f}, k);
  EXPECT_EQ(g.PathDistanceDeg, 0.0f);
  EXPECT_EQ(g.PathAzimuth, 360.0f);
  EXPECT_EQ(g.HopCount, 1.0f);
  EXPECT_EQ(g.ElevationDeg, 90.0f);
}

TEST(Prediction, MufPointOnThePole) {
  const PathInputs path{75, 0, 75, 180, 6, 100};
  const PathGeometry g = ComputePathGeometry(path, k);
  // Position 0.5 is the path middle only with one hop: 15 degrees from latitude 75 reaches 90.
  // With two hops it would fall at 82.5.
  ASSERT_EQ(g.HopCount, 1.0f);
  EXPECT_EQ(LocateControlPoint(0.5f, path, g, k).ControlLat, 90.0f);
}

TEST(Prediction, AbsurdSunspotNumberLeavesGeometryFinite) {
  const PathGeometry g =
      ComputePathGeometry({40, 75, 51.5f, -0.1f, 6, 1e22f}, k);
  // A height near 5e21 fits a float but its square does not, so squaring it in float would give
  // infinity. Dividing by 1e21 leaves a short figure to compare.
  EXPECT_TRUE(RoundsTo(g.LayerHeightKm / 1e21f, "5.000"));
  EXPECT_TRUE(std::isfinite(g.ElevationDeg));
}

}  // namespace
}  // namespace hfpath
