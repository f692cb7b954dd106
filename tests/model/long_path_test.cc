// The long path: the rest of the great circle, leaving in the opposite
// direction, worked by the same steps as the short path.
#include <cmath>

#include <gtest/gtest.h>

#include "model/classic.h"
#include "model/control_point.h"
#include "model/geometry.h"
#include "model/rounded.h"

namespace hfpath {
namespace {

const AngleConstants k = ComputeAngleConstants();

PathInputs LongWay(PathInputs path) {
  path.path = PathKind::kLong;
  return path;
}

// Longitudes West positive, as the model counts them.
constexpr PathInputs kPaths[] = {
    {0, 0, 0, -30, 6, 0},           // 30 degrees East along the equator
    {40, 75, 51.5f, 0.1f, 6, 105},  // New York to London
    {52, -5, 36, -140, 3, 100},     // over Asia to the Pacific
    {0, 170, 0, -170, 12, 50},      // the short way crosses 180
    {-33.9f, -151.2f, 51.5f, 0.1f, 9, 80},  // Sydney to London
    {35, 140, -34, 58, 1, 20},              // Tokyo to Buenos Aires
};

TEST(LongPath, GeometryIsTheRestOfTheGreatCircle) {
  for (const PathInputs& path : kPaths) {
    const PathGeometry short_way = ComputePathGeometry(path, k);
    const PathGeometry long_way = ComputePathGeometry(LongWay(path), k);
    EXPECT_EQ(long_way.PathDistanceDeg, 360.0f - short_way.PathDistanceDeg)
        << path.TransmitterLat << ", " << path.TransmitterLon;
    EXPECT_EQ(long_way.PathDistanceKm, long_way.PathDistanceDeg * 111.1f);
    EXPECT_EQ(long_way.PathAzimuth,
              std::fmod(short_way.PathAzimuth + 180.0f, 360.0f));
    EXPECT_EQ(long_way.LayerHeightKm, short_way.LayerHeightKm);
    EXPECT_EQ(long_way.SeasonDeclination, short_way.SeasonDeclination);
    EXPECT_GE(long_way.HopCount, short_way.HopCount);
    EXPECT_LE(long_way.PathDistanceKm / long_way.HopCount, kMaxHopKm);
    EXPECT_GE(long_way.ElevationDeg, kMinElevationDeg);
    EXPECT_FLOAT_EQ(long_way.HopAngleDeg * long_way.HopCount,
                    long_way.PathDistanceDeg);
  }
}

// 330 degrees West along the equator from 0, 0 to 30 E: 36,663 km, which
// ten hops would radiate below 1.5 degrees (at 0.04), so eleven hops of 30
// degrees, each radiating at 1.622 degrees as the one hop of the short way.
TEST(LongPath, WestAlongTheEquator) {
  const PathInputs path = LongWay(kPaths[0]);
  const PathGeometry g = ComputePathGeometry(path, k);
  EXPECT_EQ(g.PathDistanceDeg, 330.0f);
  EXPECT_TRUE(RoundsTo(g.PathDistanceKm, "36663"));
  EXPECT_EQ(g.PathAzimuth, 270.0f);
  EXPECT_EQ(g.HopCount, 11.0f);
  EXPECT_TRUE(RoundsTo(g.HopAngleDeg, "30.000"));
  EXPECT_TRUE(RoundsTo(g.ElevationDeg, "1.622"));
  const struct {
    float PathFraction;
    const char* ControlLon;  // West positive
  } rows[] = {
      {0.5f, "15"},         {5.5f, "165"},  // up to 180 degrees of arc
      {6.0f, "180.000"},    {6.5f, "-165"},  // past it: East of 0
      {10.75f, "-37.5"},     {11.0f, "-30"},  // the far end, 30 E
  };
  for (const auto& row : rows) {
    const ControlPoint p = LocateControlPoint(row.PathFraction, path, g, k);
    EXPECT_TRUE(RoundsTo(std::fabs(p.ControlLat), "0.000")) << row.PathFraction;
    EXPECT_TRUE(RoundsTo(std::fabs(p.ControlLon) == 180.0f ? 180.0f : p.ControlLon,
                         row.ControlLon))
        << row.PathFraction << ": " << p.ControlLon;
  }
}

TEST(LongPath, LastControlPointIsTheFarEnd) {
  for (const PathInputs& path : kPaths) {
    for (const PathKind kind : {PathKind::kShort, PathKind::kLong}) {
      PathInputs p = path;
      p.path = kind;
      const PathGeometry g = ComputePathGeometry(p, k);
      const ControlPoint end = LocateControlPoint(g.HopCount, p, g, k);
      const char* way = kind == PathKind::kLong ? "long" : "short";
      EXPECT_NEAR(end.ControlLat, path.TransmitterLat, 0.01f)
          << way << " to " << path.TransmitterLat << ", " << path.TransmitterLon;
      EXPECT_NEAR(std::remainder(end.ControlLon - path.TransmitterLon, 360.0f),
                  0.0f, 0.01f)
          << way << " to " << path.TransmitterLat << ", " << path.TransmitterLon;
    }
  }
}

// 60 N 0 to 60 N 180: the short way runs over the North Pole, the long way
// South over the South Pole, 150 degrees out, and up the 180 meridian.
TEST(LongPath, OverThePole) {
  const PathInputs path = LongWay({60, 0, 60, 180, 6, 100});
  const PathGeometry g = ComputePathGeometry(path, k);
  EXPECT_TRUE(RoundsTo(g.PathDistanceDeg, "300.00"));
  EXPECT_TRUE(RoundsTo(g.PathAzimuth, "180.00"));
  for (float PathFraction = 0.25f; PathFraction <= g.HopCount;
       PathFraction = PathFraction + 0.25f) {
    const ControlPoint p = LocateControlPoint(PathFraction, path, g, k);
    const float arc = PathFraction * g.HopAngleDeg;
    const float lat = arc <= 150.0f ? 60.0f - arc : arc - 240.0f;
    EXPECT_NEAR(p.ControlLat, lat, 0.01f) << arc;
    // On a meridian the float arc cosine of the longitude step meets its
    // argument next to 1, where it is good to a tenth of a degree or so.
    if (std::fabs(lat) < 89.0f) {
      EXPECT_NEAR(std::fabs(p.ControlLon), arc < 150.0f ? 0.0f : 180.0f, 1.0f)
          << arc;
    }
  }
  ClassicInput input;
  input.ReceiverLat = 60;
  input.ReceiverLon = -0.0f;
  input.TransmitterLat = 60;
  input.TransmitterLon = -180.0f;
  input.Month = 6;
  input.DayOfMonth = 21;
  input.SunspotNumber = 100;
  input.path = PathKind::kLong;
  const ClassicPrediction prediction = PredictClassic(input);
  ASSERT_TRUE(prediction.ok());
  EXPECT_EQ(prediction.HopCount, g.HopCount);
  for (const HourPrediction& h : prediction.hours) {
    EXPECT_TRUE(std::isfinite(h.PathMuf) && h.PathMuf > 0);
    EXPECT_TRUE(std::isfinite(h.PathLuf) && h.PathLuf > 0);
  }
}

// Swapping the ends runs the same great circle the other way: the same
// points, met in the opposite order, so the same MUF and LUF.  The points
// are located from the other end, which moves them by float rounding.
TEST(LongPath, ReciprocalAsTheShortPath) {
  for (const PathInputs& path : kPaths) {
    for (const PathKind kind : {PathKind::kShort, PathKind::kLong}) {
      ClassicInput there;
      there.ReceiverLat = path.ReceiverLat;
      there.ReceiverLon = path.ReceiverLon;
      there.TransmitterLat = path.TransmitterLat;
      there.TransmitterLon = path.TransmitterLon;
      there.Month = path.Month;
      there.DayOfMonth = 15;
      there.SunspotNumber = path.SunspotNumber;
      there.path = kind;
      ClassicInput back = there;
      std::swap(back.ReceiverLat, back.TransmitterLat);
      std::swap(back.ReceiverLon, back.TransmitterLon);
      const ClassicPrediction a = PredictClassic(there);
      const ClassicPrediction b = PredictClassic(back);
      const char* way = kind == PathKind::kLong ? "long" : "short";
      ASSERT_TRUE(a.ok() && b.ok()) << way;
      EXPECT_EQ(a.HopCount, b.HopCount) << way;
      EXPECT_FLOAT_EQ(a.PathDistanceKm, b.PathDistanceKm) << way;
      for (int hour = 0; hour < kHoursPerDay; ++hour) {
        const HourPrediction& x = a.hours[static_cast<size_t>(hour)];
        const HourPrediction& y = b.hours[static_cast<size_t>(hour)];
        EXPECT_NEAR(x.PathMuf, y.PathMuf, 1e-4f * x.PathMuf)
            << way << " to " << path.TransmitterLat << " at " << hour;
        EXPECT_NEAR(x.PathLuf, y.PathLuf, 1e-4f * x.PathLuf)
            << way << " to " << path.TransmitterLat << " at " << hour;
      }
    }
  }
}

}  // namespace
}  // namespace hfpath
