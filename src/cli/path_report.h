// One path's figures as the command line's writers show them: the engine's
// prediction with the places, the date and the solar level it was made for,
// and what the writers derive from it once (FOT, open hours and bands, sun
// times in UTC).  Every format reads the same record, so a rule such as
// "open" is decided in one place.
#ifndef CLI_PATH_REPORT_H_
#define CLI_PATH_REPORT_H_

#include <array>
#include <optional>
#include <span>
#include <string>

#include "hfpath/hfpath.h"
#include "text/bands.h"
#include "cli/date.h"
#include "cli/place.h"
#include "cli/ssn_table.h"

namespace hfpath {

struct Station;

struct HourReport {
  float muf_mhz = 0.0f;
  float fot_mhz = 0.0f;  // kFotFactor x muf_mhz, as the engine gives it
  float luf_mhz = 0.0f;
  // With a station in effect: the station LUF, or none when the hour is
  // closed for the station.
  std::optional<float> station_luf_mhz;
  // luf_mhz < muf_mhz; with a station, station_luf_mhz < muf_mhz.
  bool open = false;
  // Without a station: between the LUF and the MUF.  With one: open when
  // its reliability is at least 0.5 (kGood at or below the FOT).
  std::array<BandState, kBandCount> bands{};
  // The hour's hops and radiation angle (the itu model's change by hour).
  int hops = 0;
  float elevation_deg = 0.0f;
  // With a station: each band's figures, in the order of kBands, as the
  // engine gave them (the report points into the prediction); empty
  // without one.
  std::span<const BandFigures> band_figures;
  // The highest reliability of the hour's bands and its band (the highest
  // band of that reliability); none without a station.
  std::optional<size_t> best_band;
};


enum class DarknessPath { kNone, kEast, kWest, kBoth };

struct PathReport {
  const Place* from = nullptr;
  const Place* to = nullptr;
  Date date;
  // The solar level as the output shows it: the model's, or the table's
  // figure as written when `ssn_table` is set (the model then ran with its
  // old_scale_ssn).
  float sunspot_number = 0.0f;
  const SsnFromTable* ssn_table = nullptr;

  float distance_km = 0.0f;
  float distance_miles = 0.0f;  // whole miles, as the classic header rounds
  float azimuth_deg = 0.0f;     // from North at `from`, 0..360
  float hops = 0.0f;            // whole number >= 1; the itu model's at 0 UTC
  int min_hops = 0, max_hops = 0;  // over the hours
  float elevation_deg = 0.0f;
  IonosphereModel model = IonosphereModel::kClassic;
  PathKind path = PathKind::kShort;
  const Station* station = nullptr;  // the station in effect, if any

  std::array<HourReport, 24> hours{};  // index = UTC hour
  SunAtPlace from_sun;
  SunAtPlace to_sun;
  DarknessPath darkness_path = DarknessPath::kNone;

  // What the engine was asked, for the writer that draws the classic
  // screen.
  const PredictionInput* input = nullptr;
};

// The record of `prediction`, which the engine made from `input` for the
// places `from` and `to` on `date`, with `station` (null: none) in effect;
// points to the places, `station`, `input` and the prediction's band
// figures, so `prediction` must stay as it is while the record is read.
// REQUIRES: prediction.ok(); input.station set from `station`, with the
// bands of kBands.
PathReport MakePathReport(const Place& from, const Place& to, const Date& date,
                          const PredictionInput& input,
                          const PathPrediction& prediction,
                          const Station* station = nullptr);

// "HH:MM" of minutes after midnight.
std::string ClockText(int minutes);

}  // namespace hfpath

#endif  // CLI_PATH_REPORT_H_
