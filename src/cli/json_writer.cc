// JSON: one array of path objects (json) or one path object a line (jsonl).
// Each path object is built and written as soon as the path is computed, so
// a long run never holds more than one path in memory.
//
// nlohmann-json with float as its number type writes the fewest digits that
// read back to the same float (with double it would write 21.47134017944336
// for the float 21.47134); whole numbers such as the UTC hour are written
// as JSON integers, since a float would come out as "3.0".
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cli/itu_data.h"
#include "cli/json_text.h"
#include "cli/station_options.h"
#include "text/bands.h"
#include "cli/writers.h"

namespace hfpath {

namespace {

Json PlaceJson(const Place& place) {
  Json j = Json::object();
  j["label"] = place.label;
  j["lat"] = place.lat_deg;
  j["lon"] = place.lon_deg;
  return j;
}

Json ClockJson(const std::optional<int>& minutes) {
  if (!minutes) return nullptr;
  return ClockText(*minutes);
}

Json OptionalNumber(const std::optional<float>& x) {
  if (!x) return nullptr;
  return *x;
}

Json SunJson(const SunAtPlace& sun) {
  Json j = Json::object();
  j["declination_deg"] = sun.declination_deg;
  j["equation_of_time_min"] = sun.equation_of_time_min;
  j["sunrise_utc"] = ClockJson(sun.sunrise_utc_min);
  j["sunset_utc"] = ClockJson(sun.sunset_utc_min);
  j["sunrise_azimuth_deg"] = OptionalNumber(sun.sunrise_azimuth_deg);
  j["sunset_azimuth_deg"] = OptionalNumber(sun.sunset_azimuth_deg);
  return j;
}

Json DarknessJson(DarknessPath darkness) {
  switch (darkness) {
    case DarknessPath::kEast:
      return "east";
    case DarknessPath::kWest:
      return "west";
    case DarknessPath::kBoth:
      return "both";
    case DarknessPath::kNone:
      break;
  }
  return nullptr;
}

// x to 1 / `per` (0.1 dB, 0.01 of a reliability): the figures are no finer.
float Rounded(float x, float per) { return std::round(x * per) / per; }

Json HourJson(int utc, const HourReport& hour, bool station) {
  Json j = Json::object();
  j["utc"] = static_cast<std::int64_t>(utc);
  j["muf_mhz"] = hour.muf_mhz;
  j["fot_mhz"] = hour.fot_mhz;
  j["luf_mhz"] = hour.luf_mhz;
  j["station_luf_mhz"] = OptionalNumber(hour.station_luf_mhz);
  j["open"] = hour.open;
  Json bands = Json::array();
  for (size_t b = 0; b < kBandCount; ++b) {
    if (hour.bands[b] != BandState::kClosed) bands.push_back(kBands[b].name);
  }
  j["bands"] = std::move(bands);
  j["hops"] = static_cast<std::int64_t>(hour.hops);
  j["elevation_deg"] = hour.elevation_deg;
  if (station) {
    Json figures = Json::array();
    for (size_t b = 0; b < kBandCount; ++b) {
      const BandFigures& f = hour.band_figures[b];
      Json band = Json::object();
      band["band"] = kBands[b].name;
      band["mhz"] = kBands[b].freq_mhz;
      band["snr_dbhz"] = Rounded(f.snr_dbhz, 10.0f);
      band["rel"] = Rounded(f.rel, 100.0f);
      band["open"] = f.open;
      band["gain_dbi"] = Rounded(f.from_gain_dbi, 10.0f);
      band["far_gain_dbi"] = Rounded(f.to_gain_dbi, 10.0f);
      figures.push_back(std::move(band));
    }
    j["band_figures"] = std::move(figures);
  }
  return j;
}

Json StationJson(const Station* station) {
  if (station == nullptr) return nullptr;
  const StationSettings& s = station->settings;
  Json j = Json::object();
  j["power_w"] = s.power_w;
  // The fixed gain; null when the gain depends on the angle (0 for an
  // isotrope, whose gain does not).
  auto gain = [](const std::optional<Antenna>& antenna, float gain_dbi) {
    if (!antenna) return Json(gain_dbi);
    if (antenna->kind == AntennaKind::kIsotrope) return Json(0.0f);
    return Json(nullptr);
  };
  j["gain_dbi"] = gain(s.from_antenna, s.from_gain_dbi);
  j["far_gain_dbi"] = gain(s.to_antenna, s.to_gain_dbi);
  // The mode's name when a mode set the required SNR, null when an snr did.
  j["mode"] = station->mode ? Json(StationModeInfo(*station->mode).name)
                            : Json(nullptr);
  j["snr_dbhz"] = s.snr_dbhz;
  // The antennas' names, null for a fixed gain.
  auto antenna = [](const std::optional<Antenna>& a) {
    return a ? Json(AntennaText(*a)) : Json(nullptr);
  };
  j["antenna"] = antenna(s.from_antenna);
  j["far_antenna"] = antenna(s.to_antenna);
  j["noise"] = NoiseText(s.noise);
  j["default"] = station->is_default;
  return j;
}

Json PathJson(const PathReport& path) {
  Json j = Json::object();
  j["path"] = path.path == PathKind::kLong ? "long" : "short";
  j["model"] = ModelName(path.model);
  j["from"] = PlaceJson(*path.from);
  j["to"] = PlaceJson(*path.to);
  j["date"] = DateText(path.date);
  j["ssn"] = path.sunspot_number;
  if (path.ssn_table != nullptr) {
    // The table's figure above; the model ran with the older scale's.
    j["ssn_old_scale"] = path.ssn_table->old_scale_ssn;
    Json table = Json::object();
    table["file"] = path.ssn_table->file;
    table["month"] = path.ssn_table->month;
    j["ssn_table"] = std::move(table);
  }
  j["distance_km"] = path.distance_km;
  j["distance_miles"] = static_cast<std::int64_t>(path.distance_miles);
  j["azimuth_deg"] = path.azimuth_deg;
  j["hops"] = static_cast<std::int64_t>(path.hops);
  j["elevation_deg"] = path.elevation_deg;
  j["station"] = StationJson(path.station);
  Json hours = Json::array();
  for (size_t h = 0; h < path.hours.size(); ++h) {
    hours.push_back(
        HourJson(static_cast<int>(h), path.hours[h], path.station != nullptr));
  }
  j["hours"] = std::move(hours);
  Json sun = Json::object();
  sun["from"] = SunJson(path.from_sun);
  sun["to"] = SunJson(path.to_sun);
  j["sun"] = std::move(sun);
  j["darkness_path"] = DarknessJson(path.darkness_path);
  return j;
}

class JsonWriter : public PathWriter {
 public:
  explicit JsonWriter(bool lines) : lines_(lines) {}

  void Begin(std::string* out) override {
    if (!lines_) out->append("[");
  }

  void Write(const PathReport& path, std::string* out) override {
    if (!lines_) out->append(first_ ? "\n" : ",\n");
    first_ = false;
    // Labels are valid UTF-8 already (CleanLabel); replacing stays a guard.
    out->append(PathJson(path).dump(-1, ' ', false,
                                    Json::error_handler_t::replace));
    if (lines_) out->push_back('\n');
  }

  void End(std::string* out) override {
    if (!lines_) out->append("\n]\n");
  }

 private:
  const bool lines_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<PathWriter> MakeJsonWriter(bool lines) {
  return std::make_unique<JsonWriter>(lines);
}

}  // namespace hfpath
