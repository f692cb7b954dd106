// The area call: one station's predictions to many far ends at once, for one
// UTC hour or for all 24, as the map of the command line needs them.
//
// Every figure is the one PredictPath gives for the same station and far
// end: the same geometry, the same control points and the same hour steps.
// The far ends are spread over a pool of worker threads that each fill
// their own slots of one result array, so neither the order nor a single
// bit of the result depends on the number of threads.  A failed arithmetic
// step at a far end is a value of that far end's result, never an exception
// across a worker.
//
// Each hour stands on its own: an hour's figures are those of PredictPath
// for that hour whichever other hours are asked for, and an hour fails only
// where its own steps fail (PredictPath stops at the first failed hour).
// The sun is not worked out here; it belongs to the ends, not the area.
#ifndef MODEL_AREA_H_
#define MODEL_AREA_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "hfpath/hfpath.h"

namespace hfpath {

// What an area prediction is asked for.
struct AreaRequest {
  // The station, the date, the solar level, the kind of path and the
  // station settings (for the station LUF), as for PredictPath; `target`
  // and `target_label` are not used.
  PredictionInput path;
  // The far ends, North and East positive.
  std::span<const GeoPosition> targets;
  // The hours first_hour .. first_hour + hour_count - 1.
  int first_hour = 0;
  int hour_count = 1;
  // Worker threads, the calling one included.  REQUIRES: jobs >= 1.
  int jobs = 1;
};

// A far end's state: kOk, or the failure kind + 1.
using AreaStatus = std::uint8_t;
inline constexpr AreaStatus kAreaOk = 0;
inline AreaStatus AreaStatusOf(FailureKind kind) {
  return static_cast<AreaStatus>(static_cast<int>(kind) + 1);
}
inline FailureKind AreaFailureKind(AreaStatus status) {
  return static_cast<FailureKind>(status - 1);
}

// The geometry of the path to one far end.
struct AreaPath {
  float PathDistanceKm = 0.0f;
  float PathAzimuth = 0.0f;
  float HopCount = 0.0f;
  AreaStatus status = kAreaOk;  // a failure here fails every hour
};

// The figures of one far end at one hour.
struct AreaHour {
  float PathMuf = 0.0f;
  float PathLuf = 0.0f;
  // NaN without station settings or when the hour is closed for them.
  float StationLuf = std::numeric_limits<float>::quiet_NaN();
  AreaStatus status = kAreaOk;
};

struct AreaPrediction {
  int first_hour = 0;
  int hour_count = 0;
  std::vector<AreaPath> paths;  // one per far end, in the order asked
  // Hour by hour: first_hour + h of far end i at hours[h][i].  One array an
  // hour, so that a caller can free each hour once it has used it.
  std::vector<std::vector<AreaHour>> hours;

  const AreaHour& at(int hour, std::size_t target) const {
    return hours[static_cast<std::size_t>(hour - first_hour)][target];
  }
};

// The predictions of `request`.  Never throws for a bad number.
// REQUIRES: 0 <= first_hour, hour_count >= 1, first_hour + hour_count <= 24.
AreaPrediction PredictArea(const AreaRequest& request);

}  // namespace hfpath

#endif  // MODEL_AREA_H_
