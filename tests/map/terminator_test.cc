/*
 * Checks the day-night line in three ways. Sunrise and sunset from the sun report are compared
 * with the horizon crossings that bisection finds in SunAltitudeDeg, using the report's own
 * declination and equation of time. The subsolar point is compared with worked longitudes and must
 * have the sun at 90 degrees. The curves drawn on both projections are then walked point by point
 * for short steps and for ends that join up.
 */
#include "map/terminator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hfpath/hfpath.h"
#include "map/scene.h"

namespace hfpath {
namespace {

// The instant near `guess` (decimal UT hours) at which the sun's centre
// crosses the horizon at `place`, by bisection.
double CrossingNear(SunState sun, LatLon place, double guess) {
  // The bracket must hold a single crossing. With none in it, the search runs to guess + 0.5, half
  // an hour off, and the caller's one-minute tolerance fails.
  double lo = guess - 0.5, hi = guess + 0.5;
  sun.utc_hours = lo;
  // The sun's side of the horizon at the start is the side `lo` keeps, so one loop serves sunrise
  // and sunset. With the sun up at the middle, a sunrise search moves `hi` there and a sunset
  // search moves `lo`.
  const bool rising = SunAltitudeDeg(sun, place) < 0.0;
  // Sixty halvings shrink the one-hour bracket below what a double resolves at these hours, so no
  // stopping test is needed.
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2.0;
    sun.utc_hours = mid;
    const bool below = SunAltitudeDeg(sun, place) < 0.0;
    (below == rising ? lo : hi) = mid;
  }
  return (lo + hi) / 2.0;
}

TEST(Terminator, PassesThePlacesAtTheSunReportsSunriseAndSunset) {
  // Each place has a sunrise and a sunset on its date. The closest call is 64.1 North at a
  // declination near 22.6: the sum stays under 90, so the sun still sets.
  struct Case {
    float lat, lon;  // North and East positive
    int month, day;
  } cases[] = {
      {40.0f, -75.0f, 6, 21},  {40.0f, -75.0f, 12, 21}, {51.5f, -0.1f, 3, 21},
      {-33.9f, -70.6f, 6, 21}, {64.1f, -21.9f, 6, 21},  {0.0f, -150.0f, 9, 1},
      {-54.8f, -68.3f, 1, 1},  {19.4f, -99.1f, 10, 15},
  };
  for (const auto& c : cases) {
    const SunPrediction prediction =
        PredictSun({c.lat, c.lon}, c.month, c.day, 0.0f);
    const SunAtPlace& report = prediction.sun;
    const std::string what =
        std::to_string(c.lat) + "," + std::to_string(c.lon) + " on " +
        std::to_string(c.month) + "-" + std::to_string(c.day);
    ASSERT_TRUE(prediction.ok()) << what;
    // Both times are optional and are dereferenced below.
    ASSERT_TRUE(report.sunrise_utc_min && report.sunset_utc_min) << what;
    // The hour is a placeholder; CrossingNear sets it in its own copy.
    const SunState sun{report.declination_deg, report.equation_of_time_min,
                       0.0};
    const LatLon place{c.lat, c.lon};
    // The report's times are whole minutes, its sunrise 0.04 hours early
    // and its sunset 0.04 hours late.
    const double sunrise = *report.sunrise_utc_min / 60.0 + 0.04;
    const double sunset = *report.sunset_utc_min / 60.0 - 0.04;
    // One minute, in hours, leaves room for the report's whole minutes.
    EXPECT_NEAR(sunrise, CrossingNear(sun, place, sunrise), 1.0 / 60.0)
        << what << " sunrise";
    EXPECT_NEAR(sunset, CrossingNear(sun, place, sunset), 1.0 / 60.0)
        << what << " sunset";
  }
}

TEST(Terminator, SubsolarPointStandsWhereTheApparentTimeIsNoon) {
  struct Case {
    SunState sun;
    double lat, lon;
  } cases[] = {
      {{0.0, 0.0, 12.0}, 0.0, 0.0},
      {{22.649, -1.772, 18.0}, 22.649, -89.557},  // 15 x (12 - 18 + 1.772 / 60)
      {{-22.595, 1.455, 0.0}, -22.595, 179.636},  // 15 x (12 - 1.455 / 60)
      {{22.649, -1.772, 0.0},
       22.649,
       -179.557},  // 180.443 East is 179.557 West
  };
  for (const auto& c : cases) {
    const LatLon p = SubsolarPoint(c.sun);
    EXPECT_NEAR(c.lat, p.lat_deg, 1e-9) << c.sun.utc_hours;
    // Looser than the latitude, since the expected longitudes are written to three decimals.
    EXPECT_NEAR(c.lon, p.lon_deg, 1e-3) << c.sun.utc_hours;
    EXPECT_NEAR(90.0, SunAltitudeDeg(c.sun, p), 1e-9);
  }
}

// Every step of the drawn terminator is short, and a line stops only on the
// frame (the date line, the top or bottom edge) or where another goes on.
void ExpectSmooth(const MapProjection& projection, const SunState& sun,
                  const std::string& what) {
  const auto lines = TerminatorOnPlane(projection, sun);
  ASSERT_FALSE(lines.empty()) << what;
  // The world map spans x from -1 to 1 and y from -0.5 to 0.5.
  auto on_frame = [&](PlanePoint p) {
    return std::abs(std::abs(p.x) - 1.0) < 1e-9 ||
           std::abs(std::abs(p.y) - 0.5) < 1e-3;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      // This also catches a line drawn straight across the map at the date line, a step of nearly
      // 2.
      ASSERT_LE(
          std::hypot(line[k + 1].x - line[k].x, line[k + 1].y - line[k].y),
          0.0041)
          << what << " line " << i << " step " << k;
    }
    const bool closed = std::hypot(line.front().x - line.back().x,
                                   line.front().y - line.back().y) < 1e-9;
    if (projection.projection() == Projection::kWorld && !closed) {
      EXPECT_TRUE(on_frame(line.front()))
          << what << " line " << i << " starts at " << line.front().x << ","
          << line.front().y;
      EXPECT_TRUE(on_frame(line.back()))
          << what << " line " << i << " ends at " << line.back().x << ","
          << line.back().y;
    }
  }
  if (projection.projection() == Projection::kWorld) {
    // Across the date line the curve goes on at the same height.
    for (const auto& a : lines) {
      if (std::abs(std::abs(a.back().x) - 1.0) > 1e-9) continue;
      bool continued = false;
      for (const auto& b : lines) {
        // Opposite edges have x of opposite sign, so an end at 1 and a start at -1 add up to 0.
        // `b` may be `a` itself, when one line spans the whole map.
        continued |= std::abs(b.front().x + a.back().x) < 1e-9 &&
                     std::abs(b.front().y - a.back().y) < 1e-9;
      }
      EXPECT_TRUE(continued)
          << what << " at " << a.back().x << "," << a.back().y;
    }
  }
}

TEST(Terminator, IsSmoothAcrossTheDateLineAndNearThePoles) {
  // At declination 0 the terminator runs through both poles, and at 0.3 it passes just beside
  // them, where the curve is steepest on the world map.
  const double declinations[] = {22.649, 0.0, 0.3, -22.595};
  const double hours[] = {0.0, 5.5, 12.0, 23.0};
  for (const double declination : declinations) {
    for (const double hour : hours) {
      const SunState sun{declination, -1.772, hour};
      const std::string what = "declination " + std::to_string(declination) +
                               " at " + std::to_string(hour);
      ExpectSmooth(MapProjection(Projection::kWorld, {0.0, 0.0}), sun,
                   "world " + what);
      ExpectSmooth(MapProjection(Projection::kAzimuthal, {40.7, -74.0}), sun,
                   "azimuthal " + what);
    }
  }
  // Seen from the station the terminator is one closed loop.
  const auto loop =
      TerminatorOnPlane(MapProjection(Projection::kAzimuthal, {40.7, -74.0}),
                        {22.649, -1.772, 18.0});
  // ExpectSmooth does not require closure on the azimuthal map, so it is checked here: the last
  // point must repeat the first.
  ASSERT_EQ(1u, loop.size());
  EXPECT_NEAR(loop[0].front().x, loop[0].back().x, 1e-9);
  EXPECT_NEAR(loop[0].front().y, loop[0].back().y, 1e-9);
}

}  // namespace
}  // namespace hfpath
