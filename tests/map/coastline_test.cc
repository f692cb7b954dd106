#include "map/coastline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map/scene.h"

namespace hfpath {
namespace {

TEST(Coastline, EmbedsNaturalEarthsLandOutlines) {
  const auto& coast = Coastline();
  std::size_t points = 0;
  for (const auto& line : coast) {
    points += line.size();
    for (const LatLon p : line) {
      ASSERT_LE(std::abs(p.lon_deg), 180.0);
      ASSERT_LE(std::abs(p.lat_deg), 90.0);
    }
  }
  // land-110m has about 5,100 points; the edges along the 180 degree cut
  // are left out, which splits a few rings.
  EXPECT_GT(points, 5000u);
  EXPECT_LT(points, 5300u);
}

TEST(Coastline, NeverStreaksAcrossTheWorldMap) {
  // A point on the cut with the wrong sign would draw a line across the
  // whole map (Fiji, Chukotka, Antarctica): no step of the coast on the
  // world map is longer than 20 degrees.
  const MapProjection world(Projection::kWorld, {0.0, 0.0});
  for (const auto& line : CoastOnPlane(world)) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      ASSERT_LT(
          std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y),
          20.0 / 180.0)
          << line[i].x * 180.0 << "," << -line[i].y * 180.0;
    }
  }
}

TEST(Coastline, ParsesPolylinesAndStopsALineAtABadPair) {
  const char* const lines[] = {"1,2 3.5,-4", "-180,10 x,1 5,5", "7,8", ""};
  const auto polylines = ParsePolylines(lines, 4);
  ASSERT_EQ(1u, polylines.size());  // one point is no line, and the bad pair
                                    // ends the second
  ASSERT_EQ(2u, polylines[0].size());
  EXPECT_EQ(1.0, polylines[0][0].lon_deg);
  EXPECT_EQ(2.0, polylines[0][0].lat_deg);
  EXPECT_EQ(3.5, polylines[0][1].lon_deg);
  EXPECT_EQ(-4.0, polylines[0][1].lat_deg);
}

}  // namespace
}  // namespace hfpath
