#include <gtest/gtest.h>

#include <cmath>

#include "map/scene.h"
#include "map/synthetic_figures.h"

namespace hfpath {
namespace {

// The synthetic figures change the hop count every 25 degrees from the
// station, so the hop lines are the circles 25, 50, ... 175 degrees out.
TEST(HopLines, RunAlongTheCirclesWhereTheHopCountChanges) {
  const GeoPosition station{40.7f, -74.0f};
  const LatLon centre{station.lat_deg, station.lon_deg};
  for (const Projection kind : {Projection::kAzimuthal, Projection::kWorld}) {
    const MapGrid grid{kind, 1.0f};
    const MapProjection projection(kind, centre);
    const auto lines = HopLinesOnPlane(grid, SyntheticFigures(grid, station));
    ASSERT_FALSE(lines.empty());
    std::size_t points = 0;
    for (const auto& line : lines) {
      for (const PlanePoint p : line) {
        ++points;
        const double distance = ArcDistanceDeg(centre, *projection.Inverse(p));
        const double ring = 25.0 * std::round(distance / 25.0);
        // Half way between two cell centres, so within a cell of the circle.
        ASSERT_NEAR(ring, distance, kind == Projection::kAzimuthal ? 1e-3 : 1.0)
            << (kind == Projection::kWorld ? "world " : "azimuthal ") << p.x
            << "," << p.y;
      }
    }
    if (kind == Projection::kAzimuthal) {
      // One closed line a circle, so the dashes run on all round.
      ASSERT_EQ(7u, lines.size());
      for (const auto& line : lines) {
        EXPECT_NEAR(line.front().x, line.back().x, 1e-9);
        EXPECT_NEAR(line.front().y, line.back().y, 1e-9);
        EXPECT_EQ(361u, line.size());
      }
    } else {
      // Few long lines, not one piece a cell edge.
      EXPECT_LT(lines.size(), 30u);
      EXPECT_GT(points, 2000u);
    }
  }
}

TEST(HopLines, LeaveOutFailedPoints) {
  const MapGrid grid{Projection::kWorld, 1.0f};
  std::vector<PointFigures> figures(
      grid.size(), PointFigures{20.0f, 5.0f, 17.0f, 2.0f, false});
  // One failed point among equal hops makes no line; a change next to it
  // still does.
  figures[GridIndex(grid, 100, 50)].failed = true;
  EXPECT_TRUE(HopLinesOnPlane(grid, figures).empty());
  for (int row = 0; row < grid.rows(); ++row)
    figures[GridIndex(grid, 200, row)].hops = 3.0f;
  const auto lines = HopLinesOnPlane(grid, figures);
  ASSERT_EQ(2u, lines.size());  // either side of the column of three hops
  for (const auto& line : lines)
    EXPECT_EQ(grid.rows(), static_cast<int>(line.size()));
}

}  // namespace
}  // namespace hfpath
