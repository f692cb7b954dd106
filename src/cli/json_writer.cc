// JSON: one array of path objects (json) or one path object a line (jsonl).
// Each path object is written as soon as the path is computed, so a long
// run never holds more than one path in memory.
//
// Numbers are nlohmann-json's text of a float (cli/json_stream.h): the
// fewest digits that read back to the same float (with double it would
// write 21.47134017944336 for the float 21.47134); whole numbers such as
// the UTC hour are written as JSON integers, since a float would come out
// as "3.0".
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cli/itu_data.h"
#include "cli/json_stream.h"
#include "cli/station_options.h"
#include "text/bands.h"
#include "cli/writers.h"

namespace hfpath {

namespace {

void WritePlace(const Place& place, JsonStream& j) {
  j.BeginObject();
  j.Field("label", place.label);
  j.Field("lat", place.lat_deg);
  j.Field("lon", place.lon_deg);
  j.EndObject();
}

void WriteClock(const std::optional<int>& minutes, JsonStream& j) {
  if (minutes) {
    j.String(ClockText(*minutes));
  } else {
    j.Null();
  }
}

void WriteSun(const SunAtPlace& sun, JsonStream& j) {
  j.BeginObject();
  j.Field("declination_deg", sun.declination_deg);
  j.Field("equation_of_time_min", sun.equation_of_time_min);
  j.Key("sunrise_utc");
  WriteClock(sun.sunrise_utc_min, j);
  j.Key("sunset_utc");
  WriteClock(sun.sunset_utc_min, j);
  j.Field("sunrise_azimuth_deg", sun.sunrise_azimuth_deg);
  j.Field("sunset_azimuth_deg", sun.sunset_azimuth_deg);
  j.EndObject();
}

void WriteDarkness(DarknessPath darkness, JsonStream& j) {
  switch (darkness) {
    case DarknessPath::kEast:
      return j.String("east");
    case DarknessPath::kWest:
      return j.String("west");
    case DarknessPath::kBoth:
      return j.String("both");
    case DarknessPath::kNone:
      break;
  }
  j.Null();
}

// x to 1 / `per` (0.1 dB, 0.01 of a reliability): the figures are no finer.
float Rounded(float x, float per) { return std::round(x * per) / per; }

void WriteHour(int utc, const HourReport& hour, bool station, JsonStream& j) {
  j.BeginObject();
  j.Field("utc", utc);
  j.Field("muf_mhz", hour.muf_mhz);
  j.Field("fot_mhz", hour.fot_mhz);
  j.Field("luf_mhz", hour.luf_mhz);
  j.Field("station_luf_mhz", hour.station_luf_mhz);
  j.Field("open", hour.open);
  j.Key("bands");
  j.BeginArray();
  for (size_t b = 0; b < kBandCount; ++b) {
    if (hour.bands[b] != BandState::kClosed) j.String(kBands[b].name);
  }
  j.EndArray();
  j.Field("hops", static_cast<std::int64_t>(hour.hops));
  j.Field("elevation_deg", hour.elevation_deg);
  if (station) {
    j.Key("band_figures");
    j.BeginArray();
    for (size_t b = 0; b < kBandCount; ++b) {
      const BandFigures& f = hour.band_figures[b];
      j.BeginObject();
      j.Field("band", kBands[b].name);
      j.Field("mhz", kBands[b].freq_mhz);
      j.Field("snr_dbhz", Rounded(f.snr_dbhz, 10.0f));
      j.Field("rel", Rounded(f.rel, 100.0f));
      j.Field("open", f.open);
      j.Field("gain_dbi", Rounded(f.from_gain_dbi, 10.0f));
      j.Field("far_gain_dbi", Rounded(f.to_gain_dbi, 10.0f));
      j.EndObject();
    }
    j.EndArray();
  }
  j.EndObject();
}

void WriteStation(const Station* station, JsonStream& j) {
  if (station == nullptr) return j.Null();
  const StationSettings& s = station->settings;
  j.BeginObject();
  j.Field("power_w", s.power_w);
  // The fixed gain; null when the gain depends on the angle (0 for an
  // isotrope, whose gain does not).
  auto gain = [&j](const std::optional<Antenna>& antenna, float gain_dbi) {
    if (!antenna) return j.Number(gain_dbi);
    if (antenna->kind == AntennaKind::kIsotrope) return j.Number(0.0f);
    j.Null();
  };
  j.Key("gain_dbi");
  gain(s.from_antenna, s.from_gain_dbi);
  j.Key("far_gain_dbi");
  gain(s.to_antenna, s.to_gain_dbi);
  // The mode's name when a mode set the required SNR, null when an snr did.
  j.Key("mode");
  if (station->mode) {
    j.String(StationModeInfo(*station->mode).name);
  } else {
    j.Null();
  }
  j.Field("snr_dbhz", s.snr_dbhz);
  // The antennas' names, null for a fixed gain.
  auto antenna = [&j](const std::optional<Antenna>& a) {
    if (a) return j.String(AntennaText(*a));
    j.Null();
  };
  j.Key("antenna");
  antenna(s.from_antenna);
  j.Key("far_antenna");
  antenna(s.to_antenna);
  j.Field("noise", NoiseText(s.noise));
  j.Field("default", station->is_default);
  j.EndObject();
}

// The path's object, written as it is made: a path with a station has
// 264 band records, and building them as a document first cost more than
// predicting the path.
void WritePath(const PathReport& path, std::string* out) {
  JsonStream j(out);
  j.BeginObject();
  j.Field("path", path.path == PathKind::kLong ? "long" : "short");
  j.Field("model", ModelName(path.model));
  j.Key("from");
  WritePlace(*path.from, j);
  j.Key("to");
  WritePlace(*path.to, j);
  j.Field("date", DateText(path.date));
  j.Field("ssn", path.sunspot_number);
  if (path.ssn_table != nullptr) {
    // The table's figure above; the model ran with the older scale's.
    j.Field("ssn_old_scale", path.ssn_table->old_scale_ssn);
    j.Key("ssn_table");
    j.BeginObject();
    j.Field("file", path.ssn_table->file);
    j.Field("month", path.ssn_table->month);
    j.EndObject();
  }
  j.Field("distance_km", path.distance_km);
  j.Field("distance_miles", static_cast<std::int64_t>(path.distance_miles));
  j.Field("azimuth_deg", path.azimuth_deg);
  j.Field("hops", static_cast<std::int64_t>(path.hops));
  j.Field("elevation_deg", path.elevation_deg);
  j.Key("station");
  WriteStation(path.station, j);
  j.Key("hours");
  j.BeginArray();
  for (size_t h = 0; h < path.hours.size(); ++h) {
    WriteHour(static_cast<int>(h), path.hours[h], path.station != nullptr, j);
  }
  j.EndArray();
  j.Key("sun");
  j.BeginObject();
  j.Key("from");
  WriteSun(path.from_sun, j);
  j.Key("to");
  WriteSun(path.to_sun, j);
  j.EndObject();
  j.Key("darkness_path");
  WriteDarkness(path.darkness_path, j);
  j.EndObject();
  j.Flush();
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
    WritePath(path, out);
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
