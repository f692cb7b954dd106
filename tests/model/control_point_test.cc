/*
 * Checks where a control point lands when it is laid off from the receiver along a given azimuth,
 * by so many hops of a given angle. Latitudes are North positive and longitudes West positive. The
 * first two tests feed hand-made geometry, so the arc is simply PathFraction times HopAngleDeg;
 * the last takes its geometry from ComputePathGeometry and follows that path to its far end.
 */
#include "model/control_point.h"

#include <cmath>

#include <gtest/gtest.h>

#include "model/rounded.h"

namespace hfpath {
namespace {

const AngleConstants k = ComputeAngleConstants();

// Only the receiver, the azimuth and the hop angle place a control point.
PathGeometry Heading(float PathAzimuth, float HopAngleDeg) {
  // Value-initialised, so the figures not set here, such as HopCount and ElevationDeg, are zero.
  PathGeometry g{};
  g.PathAzimuth = PathAzimuth;
  g.HopAngleDeg = HopAngleDeg;
  return g;
}

// East lowers the longitude: 0.25 of a 30 degree hop is 7.5 degrees, hence -7.5. From 170, 0.75 of
// 20 degrees West gives 185, which wraps to -175.
TEST(LocateControlPoint, PointsAlongWorkedPaths) {
  const struct {
    const char* label;
    float ReceiverLat, ReceiverLon, PathAzimuth, HopAngleDeg, PathFraction;
    const char* ControlLat;
    const char* ControlLon;
  } rows[] = {
      {"East along the equator", 0, 0, 90, 30, 0.25f, "0.000", "-7.5"},
      {"East along the equator", 0, 0, 90, 30, 0.5f, "0.000", "-15"},
      {"East along the equator", 0, 0, 90, 30, 0.75f, "0.000", "-22.5"},
      {"West along the equator", 0, 0, 270, 30, 0.25f, "0.000", "7.5"},
      {"West along the equator", 0, 0, 270, 30, 0.5f, "0.000", "15"},
      {"West along the equator", 0, 0, 270, 30, 0.75f, "0.000", "22.5"},
      {"West toward 180", 0, 170, 270, 20, 0.25f, "0.000", "175"},
      {"West across 180, wrapped", 0, 170, 270, 20, 0.75f, "0.000", "-175"},
      {"North onto the pole", 60, 0, 0, 30, 1.0f, "90.0000", nullptr},
      {"North across the pole", 60, 0, 0, 30, 1.5f, "75.00", nullptr},
  };
  for (const auto& row : rows) {
    const PathInputs path{row.ReceiverLat, row.ReceiverLon, 0, 0, 6, 100};
    const ControlPoint p = LocateControlPoint(
        row.PathFraction, path, Heading(row.PathAzimuth, row.HopAngleDeg), k);
    EXPECT_TRUE(RoundsTo(p.ControlLat, row.ControlLat))
        << row.label << " at " << row.PathFraction;
    // No longitude is given for the pole, where it is arbitrary, nor beyond it, where 180 and -180
    // are equally right.
    if (row.ControlLon) {
      EXPECT_TRUE(RoundsTo(p.ControlLon, row.ControlLon))
          << row.label << " at " << row.PathFraction;
    }
    EXPECT_TRUE(std::isfinite(p.ControlLon)) << row.label;
    EXPECT_GE(p.ControlLon, -180.0f) << row.label;
    EXPECT_LE(p.ControlLon, 180.0f) << row.label;
  }
}

TEST(LocateControlPoint, BeyondThePoleLiesOnTheOppositeMeridian) {
  const PathInputs path{60, 0, 0, 0, 6, 100};
  const ControlPoint p = LocateControlPoint(1.5f, path, Heading(0, 30), k);
  EXPECT_NEAR(std::fabs(p.ControlLon), 180.0f, 0.05f);
}

TEST(LocateControlPoint, AlongThePathOfComputedGeometry) {
  const PathInputs path{52, -5, 36, -140, 6, 100};
  const PathGeometry g = ComputePathGeometry(path, k);
  // The fractions below count on three hops: 3.0 times 27.876 is the whole 83.63 degrees.
  ASSERT_EQ(g.HopCount, 3.0f);
  ASSERT_TRUE(RoundsTo(g.HopAngleDeg, "27.876"));
  const struct {
    float PathFraction;
    const char* ControlLat;
    const char* ControlLon;
  } rows[] = {
      {0.5f, "62.38", "-22.40"},
      {2.5f, "48.22", "-130.89"},
      {3.0f, "36.00", "-140.00"},  // the transmitter
  };
  for (const auto& row : rows) {
    const ControlPoint p = LocateControlPoint(row.PathFraction, path, g, k);
    EXPECT_TRUE(RoundsTo(p.ControlLat, row.ControlLat)) << row.PathFraction;
    EXPECT_TRUE(RoundsTo(p.ControlLon, row.ControlLon)) << row.PathFraction;
  }
}

}  // namespace
}  // namespace hfpath
