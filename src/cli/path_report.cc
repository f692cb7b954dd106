/*
 * Gathers an engine prediction and the request behind it into the one record that the writers
 * read. Plain figures are copied, while the places, the station, the input and the band figures
 * are only pointed to. Each hour's band states come by one of two routes: from the engine's
 * figures per band with a station, from the band's frequency against MUF, FOT and LUF without one.
 * `ssn_table` stays null here, for the caller to set.
 */
#include "cli/path_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "hfpath/hfpath.h"

namespace hfpath {

namespace {

// A grayline with neither side dark gives kNone, just as no grayline does.
DarknessPath DarknessOf(const std::optional<Grayline>& grayline) {
  if (!grayline) return DarknessPath::kNone;
  if (grayline->darkness_east && grayline->darkness_west) {
    return DarknessPath::kBoth;
  }
  if (grayline->darkness_east) return DarknessPath::kEast;
  if (grayline->darkness_west) return DarknessPath::kWest;
  return DarknessPath::kNone;
}

}  // namespace

PathReport MakePathReport(const Place& from, const Place& to, const Date& date,
                          const PredictionInput& input,
                          const PathPrediction& prediction,
                          const Station* station) {
  PathReport r;
  r.from = &from;
  r.to = &to;
  r.date = date;
  r.sunspot_number = input.sunspot_number;
  r.distance_km = prediction.distance_km;
  r.distance_miles = static_cast<float>(prediction.distance_miles);
  r.azimuth_deg = prediction.azimuth_deg;
  r.hops = static_cast<float>(prediction.hop_count);
  r.elevation_deg = prediction.elevation_deg;
  r.path = input.path;
  r.model = input.model;
  r.station = station;
  // Both start from a real hour: a least value starting at the field's default of 0 would stay 0.
  r.min_hops = r.max_hops = prediction.hours[0].hop_count;
  for (size_t h = 0; h < r.hours.size(); ++h) {
    const PathHour& in = prediction.hours[h];
    HourReport& out = r.hours[h];
    out.muf_mhz = in.muf_mhz;
    out.luf_mhz = in.luf_mhz;
    out.fot_mhz = in.fot_mhz;
    out.open = in.open;
    out.hops = in.hop_count;
    out.elevation_deg = in.elevation_deg;
    r.min_hops = std::min(r.min_hops, in.hop_count);
    r.max_hops = std::max(r.max_hops, in.hop_count);
    if (station != nullptr) {
      out.station_luf_mhz = in.station_luf_mhz;
      // The engine judged the station's bands, those of kBands; the best
      // is the one of highest reliability, the higher band on a tie.
      out.band_figures =
          std::span(in.bands).first(std::min(kBandCount, in.bands.size()));
      // No more than either array holds, so `b` stays inside both `in.bands` and `out.bands`.
      const size_t bands = out.band_figures.size();
      size_t best = 0;
      float best_rel = bands > 0 ? in.bands[0].rel : 0.0f;
      for (size_t b = 0; b < bands; ++b) {
        const BandFigures& f = in.bands[b];
        // Closed is decided first, whatever the frequency. With a FOT of 12 MHz, an open band at
        // 10 MHz is kGood and one at 14 MHz kOpen.
        out.bands[b] = !f.open                          ? BandState::kClosed
                       : kBands[b].freq_mhz <= out.fot_mhz ? BandState::kGood
                                                        : BandState::kOpen;
        // ">=" lets a later band win a tie: 0.7, 0.9, 0.9 ends at index 2. Closed bands compete
        // too.
        if (f.rel >= best_rel) best = b, best_rel = f.rel;
      }
      if (bands > 0) out.best_band = best;
      // The rule below would overwrite the station's band states.
      continue;
    }
    for (size_t b = 0; b < kBandCount; ++b) {
      out.bands[b] =
          BandStateAt(kBands[b].freq_mhz, out.muf_mhz, out.fot_mhz, out.luf_mhz);
    }
  }
  r.from_sun = prediction.from_sun;
  r.to_sun = prediction.to_sun;
  r.darkness_path = DarknessOf(prediction.grayline);
  r.input = &input;
  return r;
}

// 754 gives 754 / 60 = 12 and 754 % 60 = 34, so "12:34". Hours do not wrap at a day: 1440 gives
// "24:00".
std::string ClockText(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 100,
                minutes % 60);
  return text;
}

}  // namespace hfpath
