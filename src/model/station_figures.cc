/*
 * Turns the public station settings into the link budget's own input, and its results back into
 * the float records callers receive. A StationPath refers to a StationLink built beforehand; both
 * of its hourly calls get their PathLink from LinkAt, which keeps one between calls so that hours
 * of equal geometry share the work.
 */
#include "model/station_figures.h"

namespace hfpath {

// Where a pattern is set, the link reads its gains from that and ignores gain_dbi.
LinkStation LinkStationOf(const StationSettings& s) {
  LinkStation out;
  out.power_w = static_cast<double>(s.power_w);
  out.snr_dbhz = static_cast<double>(s.snr_dbhz);
  out.own.pattern = s.from_antenna;
  out.own.gain_dbi = static_cast<double>(s.from_gain_dbi);
  out.far.pattern = s.to_antenna;
  out.far.gain_dbi = static_cast<double>(s.to_gain_dbi);
  out.noise = s.noise;
  return out;
}

StationLink MakeStationLink(const StationSettings& settings, bool tabulate) {
  std::vector<double> bands;
  // The order is kept, so the settings must already list the bands in increasing order, as
  // StationLink requires.
  for (const float f : settings.band_mhz) bands.push_back(static_cast<double>(f));
  // The station LUF needs a frequency for the gains; without bands, the
  // gains are those of the lowest amateur band's.
  if (bands.empty()) bands.push_back(1.85);
  return StationLink(LinkStationOf(settings), std::move(bands), tabulate);
}

const PathLink& StationPath::LinkAt(const HopGeometry& g) {
  if (path_ && path_->hop_count() == g.HopCount &&
      path_->hop_angle_deg() == g.HopAngleDeg) {
    // Exact comparison suffices: PathLink hands back the very floats it was given.
    if (!(path_->elevation_deg() == g.ElevationDeg &&
          path_->reflection_height_km() == g.ReflectionHeightKm)) {
      path_->SetElevation(g.ElevationDeg, g.ReflectionHeightKm);
    }
  } else {
    // This destroys the previous PathLink, so a reference from an earlier call must not be kept.
    path_.emplace(link_, g.HopCount, g.HopAngleDeg, g.ElevationDeg,
                  g.ReflectionHeightKm);
  }
  return *path_;
}

bool StationPath::Hour(const HopGeometry& geometry, float AbsorptionSum,
                       float PathMuf, std::optional<float>* station_luf,
                       std::vector<BandFigures>* bands) {
  const PathLink& path = LinkAt(geometry);
  if (bands_ == 0) {  // the station LUF alone
    bands->clear();
    *station_luf = path.Luf(AbsorptionSum, PathMuf);
    return false;
  }
  // With bands asked for, the link's bands are those.
  bands->resize(bands_);
  // HourWith reports every band of the link, so bands_ must equal its band count here.
  bool open = false;
  *station_luf = path.HourWith(
      AbsorptionSum, PathMuf, [&](std::size_t b, const BandFigure& in) {
        BandFigures& out = (*bands)[b];
        out.mhz = static_cast<float>(link_.band_mhz(b));
        out.snr_dbhz = static_cast<float>(in.snr_dbhz);
        out.rel = static_cast<float>(in.rel);
        // Judged before rounding: 0.49999999 is stored as 0.5f yet stays closed.
        out.open = in.rel >= static_cast<double>(kOpenReliability);
        out.from_gain_dbi = static_cast<float>(in.gain_dbi);
        out.to_gain_dbi = static_cast<float>(in.far_gain_dbi);
        open = open || out.open;
      });
  return open;
}

void StationPath::AreaHourFigures(const HopGeometry& geometry,
                                  float AbsorptionSum, float PathMuf,
                                  std::optional<int> band_index,
                                  std::optional<float>* station_luf,
                                  std::optional<int>* highest_open_band,
                                  std::optional<float>* band_rel) {
  const PathLink& path = LinkAt(geometry);
  const std::size_t n = bands_;
  // Sized by the link, which has one band even when n is 0.
  figures_.resize(link_.band_count());
  *station_luf = path.Hour(AbsorptionSum, PathMuf, figures_.data());
  if (n == 0) return;
  highest_open_band->reset();
  // Bands increase in frequency, so the first open one met from the top is the highest; n = 3
  // tries 2, 1, 0.
  for (std::size_t b = n; b-- > 0;) {
    if (figures_[b].rel >= static_cast<double>(kOpenReliability)) {
      *highest_open_band = static_cast<int>(b);
      break;
    }
  }
  // The index must lie in 0..n-1; without one, *band_rel keeps its old value.
  if (band_index) {
    *band_rel = static_cast<float>(figures_[static_cast<std::size_t>(*band_index)].rel);
  }
}

}  // namespace hfpath
