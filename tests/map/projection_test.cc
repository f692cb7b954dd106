/*
 * Checks the path from a place on the globe to a point on the map plane, on to a grid cell, and
 * back again. The sphere geometry and both projections are held against values worked by hand or
 * against their own inverse, and the grid tests tie the order of the points to the cells they must
 * land in. The plane's unit is 180 degrees, with y growing downward. The tests share no state,
 * only a tolerance and a comparison that accepts the several spellings of one place.
 */
#include "map/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace hfpath {
namespace {

constexpr double kTolDeg = 1e-9;

// The same place, allowing any longitude at a pole and either sign at 180.
void ExpectSamePlace(LatLon expected, LatLon actual, const std::string& what) {
  EXPECT_NEAR(expected.lat_deg, actual.lat_deg, 1e-7) << what;
  if (std::abs(expected.lat_deg) > 90.0 - 1e-7) return;
  // The difference is wrapped, not the two longitudes compared: 180 against -180 differs by 360,
  // which must count as 0.
  EXPECT_NEAR(0.0, WrapLongitude(expected.lon_deg - actual.lon_deg), 1e-7)
      << what;
}

TEST(Projection, SphereGeometryAgreesWithHandWorkedValues) {
  struct Case {
    LatLon from, to;
    double distance_deg, bearing_deg;
  } cases[] = {
      {{0, 0}, {0, 90}, 90.0, 90.0},
      {{0, 0}, {90, 0}, 90.0, 0.0},
      {{0, 0}, {-90, 0}, 90.0, 180.0},
      {{0, 170}, {0, -170}, 20.0, 90.0},   // across the date line, eastward
      {{0, -170}, {0, 170}, 20.0, 270.0},  // and back westward
      {{45, 0},
       {-45, 180},
       180.0,
       0.0},  // the antipode: bearing undefined, 0 by contract
      {{10, 20}, {10, 20}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const std::string what =
        std::to_string(c.to.lat_deg) + "," + std::to_string(c.to.lon_deg);
    EXPECT_NEAR(c.distance_deg, ArcDistanceDeg(c.from, c.to), kTolDeg) << what;
    // At 0 and 180 degrees no single bearing leads to the far place, so those two rows check the
    // distance alone.
    if (c.distance_deg > 0.0 && c.distance_deg < 180.0) {
      EXPECT_NEAR(c.bearing_deg, BearingDeg(c.from, c.to), kTolDeg) << what;
      // The way back: 20 degrees at bearing 90 from longitude 170 must arrive at -170, not at an
      // unwrapped 190.
      ExpectSamePlace(c.to, Destination(c.from, c.bearing_deg, c.distance_deg),
                      what);
    }
  }
}

TEST(Projection, ForwardThenInverseGivesThePlaceBack) {
  const LatLon stations[] = {
      {40.7, -74.0}, {-33.9, 151.2}, {89.0, 10.0}, {0.0, 179.5}};
  for (const LatLon station : stations) {
    // The station and its antipode are the hard places for the azimuthal map, where the bearing is
    // undefined; the poles and the date line are those of the world map.
    const LatLon places[] = {
        station,       Antipode(station), {90.0, 0.0},  {-90.0, 0.0},
        {10.0, 180.0}, {-10.0, -179.99},  {51.5, -0.1}, {-60.0, 100.0},
    };
    for (const Projection kind : {Projection::kAzimuthal, Projection::kWorld}) {
      const MapProjection projection(kind, station);
      for (const LatLon place : places) {
        const std::string what =
            std::string(kind == Projection::kWorld ? "world " : "azimuthal ") +
            "station " + std::to_string(station.lat_deg) + "," +
            std::to_string(station.lon_deg) + " place " +
            std::to_string(place.lat_deg) + "," + std::to_string(place.lon_deg);
        const PlanePoint p = projection.Forward(place);
        // The antipode and the places at longitude 180 lie right on the edge, so rounding may
        // carry them a hair past it, and Inverse must still accept them.
        EXPECT_LE(std::abs(p.x), projection.half_width() + 1e-12) << what;
        EXPECT_LE(std::abs(p.y), projection.half_height() + 1e-12) << what;
        const auto back = projection.Inverse(p);
        ASSERT_TRUE(back.has_value()) << what;
        ExpectSamePlace(place, *back, what);
      }
    }
  }
}

TEST(Projection, AzimuthalMapPutsStationInTheCentreAndAntipodeOnTheRim) {
  const LatLon station{40.7, -74.0};
  const MapProjection projection(Projection::kAzimuthal, station);
  const PlanePoint centre = projection.Forward(station);
  EXPECT_NEAR(0.0, centre.x, 1e-12);
  EXPECT_NEAR(0.0, centre.y, 1e-12);
  const PlanePoint rim = projection.Forward(Antipode(station));
  EXPECT_NEAR(1.0, std::hypot(rim.x, rim.y), 1e-9);
  // North is up: a place due North of the station lies straight above it.
  const PlanePoint north = projection.Forward({60.7, -74.0});
  EXPECT_NEAR(0.0, north.x, 1e-12);
  // 60.7 - 40.7 is 20 degrees of arc, so 20/180 of the radius, negative because up is minus y.
  EXPECT_NEAR(-20.0 / 180.0, north.y, 1e-12);
  // Each coordinate alone is within 1, but the distance from the centre is about 1.13, so this
  // tells a disc from a square.
  EXPECT_FALSE(projection.Inverse({0.8, 0.8}).has_value());  // outside the disc
}

TEST(Projection, WorldMapSpansTheDateLineToTheFrame) {
  const MapProjection projection(Projection::kWorld, {0.0, 0.0});
  const PlanePoint east = projection.Forward({0.0, 180.0});
  const PlanePoint west = projection.Forward({0.0, -180.0});
  // The two signs of 180 name one meridian but opposite edges, so Forward must keep the sign it is
  // given.
  EXPECT_DOUBLE_EQ(1.0, east.x);
  EXPECT_DOUBLE_EQ(-1.0, west.x);
  const PlanePoint north_pole = projection.Forward({90.0, 33.0});
  EXPECT_DOUBLE_EQ(-0.5, north_pole.y);
  EXPECT_FALSE(projection.Inverse({1.01, 0.0}).has_value());
  EXPECT_FALSE(projection.Inverse({0.0, 0.51}).has_value());
}

TEST(Projection, GridPointsAreTheCellCentresInTheirFixedOrder) {
  const GeoPosition station{40.7f, -74.0f};
  struct Case {
    MapGrid grid;
    std::size_t size;
    std::size_t index;  // a point whose position is known
    float lat, lon;
  } cases[] = {
      // world: row by row from the north, each from the west
      {{Projection::kWorld, 1.0f}, 64800, 0, 89.5f, -179.5f},
      {{Projection::kWorld, 1.0f}, 64800, 359, 89.5f, 179.5f},
      {{Projection::kWorld, 1.0f}, 64800, 360, 88.5f, -179.5f},
      {{Projection::kWorld, 0.5f}, 259200, 259199, -89.75f, 179.75f},
      // azimuthal: bearing by bearing, each from the station outward; the
      // first bearing is 0.5 degrees, so the points run almost due North
      {{Projection::kAzimuthal, 1.0f}, 64800, 0, 41.2f, -73.9942f},
      {{Projection::kAzimuthal, 0.5f}, 259200, 0, 40.95f, -73.9986f},
  };
  for (const auto& c : cases) {
    const auto points = GridPoints(c.grid, station);
    // A grid of 1 degree has 360 x 180 = 64800 cells, one of half a degree 720 x 360 = 259200.
    ASSERT_EQ(c.size, points.size());
    if (c.grid.projection == Projection::kWorld) {
      // Exact comparison works because centres at halves and quarters of a degree have exact float
      // values.
      EXPECT_EQ(c.lat, points[c.index].lat_deg) << c.index;
      EXPECT_EQ(c.lon, points[c.index].lon_deg) << c.index;
    } else {
      // These come through trigonometry, hence the tolerance. The first centre at 1 degree lies
      // 0.5 degrees out: latitude 40.7 + 0.5 = 41.2, longitude moved east by 0.5 * sin(0.5) /
      // cos(41.2), about 0.0058.
      EXPECT_NEAR(c.lat, points[c.index].lat_deg, 0.001);
      EXPECT_NEAR(c.lon, points[c.index].lon_deg, 0.001);
    }
  }
}

TEST(Projection, EveryGridPointFallsInItsOwnCell) {
  const GeoPosition far_south{-33.9f, 151.2f};
  // Built from the float station, so the projection has the same centre as the grid points.
  const LatLon station{far_south.lat_deg, far_south.lon_deg};
  for (const Projection kind : {Projection::kAzimuthal, Projection::kWorld}) {
    for (const float step : {1.0f, 0.5f}) {
      const MapGrid grid{kind, step};
      const MapProjection projection(kind, station);
      const auto points = GridPoints(grid, far_south);
      std::set<std::pair<int, int>> seen;
      for (int column = 0; column < grid.columns(); ++column) {
        for (int row = 0; row < grid.rows(); ++row) {
          const GeoPosition g = points[GridIndex(grid, column, row)];
          // No cell is numbered -1, so an output left unset cannot match.
          int c = -1, r = -1;
          ASSERT_TRUE(projection.CellAt(
              grid, projection.Forward({g.lat_deg, g.lon_deg}), &c, &r));
          // The far end was rounded to float, well inside its cell.
          ASSERT_EQ(column, c) << "step " << step << " row " << row;
          ASSERT_EQ(row, r) << "step " << step << " column " << column;
        }
      }
    }
  }
}

}  // namespace
}  // namespace hfpath
