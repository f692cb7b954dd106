// Figures for map pictures that need no engine: a MUF that grows with the
// distance from the station, hops every 25 degrees, a LUF from the latitude.
#ifndef MAP_SYNTHETIC_FIGURES_H_
#define MAP_SYNTHETIC_FIGURES_H_

#include <algorithm>
#include <cmath>
#include <vector>

#include "map/map_picture.h"
#include "map/projection.h"

namespace hfpath {

inline std::vector<PointFigures> SyntheticFigures(const MapGrid& grid,
                                                  GeoPosition station) {
  const auto points = GridPoints(grid, station);
  std::vector<PointFigures> figures(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double distance =
        ArcDistanceDeg({station.lat_deg, station.lon_deg},
                       {points[i].lat_deg, points[i].lon_deg});
    PointFigures& f = figures[i];
    f.hops = static_cast<float>(1 + static_cast<int>(distance / 25.0));
    f.muf_mhz = static_cast<float>(std::min(60.0, 5.0 + distance * 0.8));
    f.luf_mhz = static_cast<float>(
        3.0 + 4.0 * std::abs(std::sin(static_cast<double>(points[i].lat_deg) *
                                      0.05)));
    f.fot_mhz = 0.85f * f.muf_mhz;
  }
  return figures;
}

inline MapDescription SyntheticDescription(Projection projection) {
  MapDescription d;
  d.grid.projection = projection;
  d.station = {40.7f, -74.0f};
  d.station_label = "FN20";
  d.date_text = "2026-06-21";
  d.solar_text = "SSN 100";
  d.utc_hour = 18;
  d.sun_declination_deg = 22.649f;  // the sun report's figures for June 21
  d.equation_of_time_min = -1.772f;
  return d;
}

}  // namespace hfpath

#endif  // MAP_SYNTHETIC_FIGURES_H_
