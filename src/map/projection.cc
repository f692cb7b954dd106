#include "map/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "map/parallel.h"

namespace hfpath {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;
// Columns of the grid a thread takes at a time in GridPoints.
constexpr std::size_t kColumnsPerRun = 8;

}  // namespace

int MapGrid::columns() const {
  return static_cast<int>(std::lround(360.0f / step_deg));
}
int MapGrid::rows() const {
  return static_cast<int>(std::lround(180.0f / step_deg));
}

double WrapLongitude(double lon_deg) {
  double lon = std::fmod(lon_deg + 180.0, 360.0);
  // fmod keeps the sign of its first argument: -190 gives -10, which becomes 350 and then 170. An
  // input of 180 comes out as -180.
  if (lon < 0.0) lon += 360.0;
  return lon - 180.0;
}

namespace {

// The parts of the angle between two points as seen from the Earth's
// centre: east and north of the great circle's start (east, north) and the
// cosine of the angle (along).  atan2 of them keeps the angle exact near 0
// and near 180.
struct ArcParts {
  double east, north, along;
};

ArcParts PartsOf(LatLon from, LatLon to) {
  const double phi1 = from.lat_deg * kRad;
  const double phi2 = to.lat_deg * kRad;
  const double dlon = (to.lon_deg - from.lon_deg) * kRad;
  return {std::cos(phi2) * std::sin(dlon),
          std::cos(phi1) * std::sin(phi2) -
              std::sin(phi1) * std::cos(phi2) * std::cos(dlon),
          std::sin(phi1) * std::sin(phi2) +
              std::cos(phi1) * std::cos(phi2) * std::cos(dlon)};
}

}  // namespace

double ArcDistanceDeg(LatLon from, LatLon to) {
  const ArcParts parts = PartsOf(from, to);
  return std::atan2(std::hypot(parts.east, parts.north), parts.along) / kRad;
}

double BearingDeg(LatLon from, LatLon to) {
  const ArcParts parts = PartsOf(from, to);
  if (parts.east == 0.0 && parts.north == 0.0) return 0.0;
  double bearing = std::atan2(parts.east, parts.north) / kRad;
  // atan2 gives -180 to 180. A tiny negative angle plus 360 can round to exactly 360, which the
  // next line folds back to 0.
  if (bearing < 0.0) bearing += 360.0;
  if (bearing >= 360.0) bearing -= 360.0;
  return bearing;
}

namespace {

// The sine and cosine of an angle in radians, worked out once where many
// destinations share the angle.
struct SinCos {
  explicit SinCos(double rad) : sin(std::sin(rad)), cos(std::cos(rad)) {}
  double sin, cos;
};

// Destination from a start of longitude `from_lon_deg` and latitude phi1,
// along bearing theta for the angle delta.
LatLon DestinationOf(double from_lon_deg, SinCos phi1, SinCos theta,
                     SinCos delta) {
  const double sin_phi2 = phi1.sin * delta.cos + phi1.cos * delta.sin * theta.cos;
  const double phi2 = std::asin(std::clamp(sin_phi2, -1.0, 1.0));
  const double dlon = std::atan2(theta.sin * delta.sin * phi1.cos,
                                 delta.cos - phi1.sin * sin_phi2);
  return {phi2 / kRad, WrapLongitude(from_lon_deg + dlon / kRad)};
}

}  // namespace

LatLon Destination(LatLon from, double bearing_deg, double distance_deg) {
  return DestinationOf(from.lon_deg, SinCos(from.lat_deg * kRad),
                       SinCos(bearing_deg * kRad), SinCos(distance_deg * kRad));
}

LatLon Antipode(LatLon p) {
  return {-p.lat_deg, WrapLongitude(p.lon_deg + 180.0)};
}

MapProjection::MapProjection(Projection projection, LatLon station)
    : projection_(projection), station_(station) {}

PlanePoint MapProjection::AzimuthalPlane(double bearing_deg,
                                         double distance_deg) {
  const double r = distance_deg / 180.0;
  return {r * std::sin(bearing_deg * kRad), -r * std::cos(bearing_deg * kRad)};
}

PlanePoint MapProjection::Forward(LatLon p) const {
  if (projection_ == Projection::kWorld)
    return {p.lon_deg / 180.0, -p.lat_deg / 180.0};
  return AzimuthalPlane(BearingDeg(station_, p), ArcDistanceDeg(station_, p));
}

std::optional<LatLon> MapProjection::Inverse(PlanePoint p) const {
  if (projection_ == Projection::kWorld) {
    if (std::abs(p.x) > 1.0 || std::abs(p.y) > 0.5) return std::nullopt;
    return LatLon{-p.y * 180.0, std::min(p.x * 180.0, 180.0)};
  }
  const double r = std::hypot(p.x, p.y);
  if (r > 1.0) return std::nullopt;
  // Swapping the axes and negating y undoes AzimuthalPlane. A negative bearing needs no wrapping
  // here, as Destination uses only its sine and cosine.
  return Destination(station_, std::atan2(p.x, -p.y) / kRad, r * 180.0);
}

bool MapProjection::CellAt(const MapGrid& grid, PlanePoint p, int* column,
                           int* row) const {
  const double step = static_cast<double>(grid.step_deg);
  double along = 0.0;   // longitude from -180, or bearing from 0
  double across = 0.0;  // latitude from 90, or distance from the station
  if (projection_ == Projection::kWorld) {
    if (std::abs(p.x) > 1.0 || std::abs(p.y) > 0.5) return false;
    along = p.x * 180.0 + 180.0;
    across = p.y * 180.0 + 90.0;
  } else {
    const double r = std::hypot(p.x, p.y);
    if (r > 1.0) return false;
    along = std::atan2(p.x, -p.y) / kRad;
    if (along < 0.0) along += 360.0;
    across = r * 180.0;
  }
  *column = std::clamp(static_cast<int>(along / step), 0, grid.columns() - 1);
  *row = std::clamp(static_cast<int>(across / step), 0, grid.rows() - 1);
  return true;
}

// With one-degree cells, column 2 and row 3 give 3 * 360 + 2 = 1082 on the world map and 2 * 180 +
// 3 = 363 on the azimuthal one. Nothing checks the range.
std::size_t GridIndex(const MapGrid& grid, int column, int row) {
  if (grid.projection == Projection::kWorld) {
    return static_cast<std::size_t>(row) * grid.columns() + column;
  }
  return static_cast<std::size_t>(column) * grid.rows() + row;
}

std::vector<GeoPosition> GridPoints(const MapGrid& grid, GeoPosition station,
                                    WorkerPool* pool) {
  const double step = static_cast<double>(grid.step_deg);
  const int columns = grid.columns(), rows = grid.rows();
  std::vector<GeoPosition> points(grid.size());
  const LatLon centre = ToLatLon(station);
  // On the azimuthal grid a row is a distance from the station and a
  // column a bearing: their sines and cosines are worked out once each.
  const SinCos centre_lat(centre.lat_deg * kRad);
  std::vector<SinCos> distance;
  if (grid.projection == Projection::kAzimuthal) {
    distance.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      distance.emplace_back((row + 0.5) * step * kRad);
    }
  }
  // Column by column (a bearing, or a meridian), each into its own slots.
  ForEachRun(pool, static_cast<std::size_t>(columns), kColumnsPerRun,
             [&](std::size_t begin, std::size_t end) {
    for (int column = static_cast<int>(begin); column < static_cast<int>(end);
         ++column) {
      const SinCos bearing((column + 0.5) * step * kRad);
      for (int row = 0; row < rows; ++row) {
        LatLon p;
        if (grid.projection == Projection::kWorld) {
          p = {90.0 - (row + 0.5) * step, -180.0 + (column + 0.5) * step};
        } else {
          p = DestinationOf(centre.lon_deg, centre_lat, bearing,
                            distance[static_cast<std::size_t>(row)]);
        }
        points[GridIndex(grid, column, row)] = {static_cast<float>(p.lat_deg),
                                                static_cast<float>(p.lon_deg)};
      }
    }
  });
  return points;
}

}  // namespace hfpath
