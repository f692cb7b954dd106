// The figures of every grid point of a map from the engine, one hour or
// all 24, as the map command hands them to the pictures (no station, so
// the LUF in effect is the plain LUF).
#ifndef MAP_ENGINE_FIGURES_H_
#define MAP_ENGINE_FIGURES_H_

#include <vector>

#include "hfpath/hfpath.h"
#include "map/map_picture.h"

namespace hfpath {

// Hours [first, first + count), hour by hour.
inline std::vector<PointFigures> EngineFigures(const MapDescription& d,
                                               int month, int day, float ssn,
                                               int first, int count) {
  const auto points = GridPoints(d.grid, d.station);
  std::vector<PointFigures> figures(points.size() * count);
  PredictionInput input;
  input.from = d.station;
  input.month = month;
  input.day = day;
  input.sunspot_number = ssn;
  for (std::size_t i = 0; i < points.size(); ++i) {
    input.to = points[i];
    const PathPrediction prediction = PredictPath(input);
    for (int k = 0; k < count; ++k) {
      const PathHour& hour = prediction.hours[first + k];
      PointFigures& f = figures[k * points.size() + i];
      f.failed = !prediction.ok();
      f.muf_mhz = hour.muf_mhz;
      f.luf_mhz = hour.luf_mhz;
      f.fot_mhz = hour.fot_mhz;
      f.hops = static_cast<float>(prediction.hop_count);
    }
  }
  return figures;
}

}  // namespace hfpath

#endif  // MAP_ENGINE_FIGURES_H_
