// The station's figures of a path's hours for the public records: the
// station LUF and each band's median SNR and reliability, from the link
// budget of model/station_link.h.  What PredictPath and PredictArea share.
#ifndef MODEL_STATION_FIGURES_H_
#define MODEL_STATION_FIGURES_H_

#include <optional>
#include <vector>

#include "hfpath/hfpath.h"
#include "model/station_link.h"

namespace hfpath {

// The engine's station of the public settings.
LinkStation LinkStationOf(const StationSettings& settings);

// The hop geometry the budget of an hour stands on.
struct HopGeometry {
  float HopCount = 1.0f;
  float HopAngleDeg = 0.0f;
  float ElevationDeg = 0.0f;
  float ReflectionHeightKm = 0.0f;  // used where HopAngleDeg is 0
};

// One path's station figures, hour after hour.  The budget of the path is
// made again only when the hour's hops differ from the last one's, and
// moved to the hour's elevation when only that differs (under the classic
// model neither ever does).
class StationPath {
 public:
  // `bands`: how many of the link's bands were asked for (MakeStationLink
  // gives a link one band when none were).  REQUIRES: `link` outlives this.
  StationPath(const StationLink& link, std::size_t bands)
      : link_(link), bands_(bands) {}

  // The station LUF of the hour, and its band figures into *bands (one per
  // band of the link); returns whether some band is open.
  bool Hour(const HopGeometry& geometry, float AbsorptionSum, float PathMuf,
            std::optional<float>* station_luf, std::vector<BandFigures>* bands);

  // The same for the area: the highest open band and the reliability of
  // band `band_index` (when given).
  void AreaHourFigures(const HopGeometry& geometry, float AbsorptionSum,
                       float PathMuf, std::optional<int> band_index,
                       std::optional<float>* station_luf,
                       std::optional<int>* highest_open_band,
                       std::optional<float>* band_rel);

 private:
  const PathLink& LinkAt(const HopGeometry& geometry);

  const StationLink& link_;
  const std::size_t bands_;
  std::optional<PathLink> path_;  // of the last hour's geometry
  std::vector<BandFigure> figures_;
};

// The StationLink of the public settings (bands as given).
StationLink MakeStationLink(const StationSettings& settings, bool tabulate);

}  // namespace hfpath

// The public handle: a station's tabulated link.
class hfpath::PreparedStation {
 public:
  explicit PreparedStation(const StationSettings& settings)
      : link_(MakeStationLink(settings, true)) {}
  const StationLink& link() const { return link_; }

 private:
  const StationLink link_;
};

#endif  // MODEL_STATION_FIGURES_H_
