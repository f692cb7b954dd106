// The engine's public door (hfpath/hfpath.h): every input is checked here,
// then translated into the engine's own records, and the result translated
// back into the public figures.
#include "model/door.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

#include "checked/checked.h"
#include "hfpath/hfpath.h"
#include "model/classic.h"
#include "model/station_figures.h"
#include "model/failure.h"
#include "model/itu_model.h"
#include "model/sun_ephemeris.h"

namespace hfpath {

namespace {

// The value is 1440. UtcMinuteOfDay wraps into it and takes half of it, 720, as the noon a
// sunset's hours count from.
constexpr int kMinutesPerDay = 24 * 60;

// The shortest text of a float that reads back as the same float.
std::string NumberText(float x) {
  // NaN and the infinities are spelled here, so to_chars below is reached with finite values
  // alone.
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0.0f ? "-inf" : "inf";
  char text[32];
  // to_chars writes no terminating zero, so the string has to be built from the returned end
  // pointer. The shortest form of a finite float fits well within 32 characters.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, x);
  return std::string(text, end.ptr);
}

// Sets *message for `field` with value `x` outside "range" and returns
// false; true when lo <= x <= hi.
bool InRange(const char* field, float x, float lo, float hi,
             const char* range, std::string* message) {
  // Both bounds are inclusive, and the message is left untouched on success. The range text is not
  // derived from lo and hi, so a changed limit needs its text changed at the call as well.
  if (x >= lo && x <= hi) return true;  // false for a NaN
  *message = std::string(field) + ": " + NumberText(x) + " is not " + range;
  return false;
}

// The month is tested first because DaysInMonth indexes its table with it unchecked. No year is
// known here, so 29 February passes.
bool CheckDate(int month, int day, std::string* message) {
  if (month < 1 || month > 12) {
    *message = "month: " + std::to_string(month) + " is not 1..12";
    return false;
  }
  const int days = DaysInMonth(month);
  if (day < 1 || day > days) {
    *message = "day: " + std::to_string(day) + " is not 1.." +
               std::to_string(days) + " for month " + std::to_string(month);
    return false;
  }
  return true;
}

// An absent antenna passes, and the height is looked at for a dipole or a Yagi alone: an isotrope
// or a vertical passes whatever its height_m holds. The switch has no default, so a value cast
// from outside the enumeration drops out of it to the message below.
bool CheckAntenna(const char* name, const std::optional<Antenna>& antenna,
                  std::string* message) {
  if (!antenna) return true;
  switch (antenna->kind) {
    case AntennaKind::kIsotrope:
    case AntennaKind::kVertical:
      return true;
    case AntennaKind::kDipole:
    case AntennaKind::kYagi:
      // The temporary string lives until the end of the full expression, so the pointer from
      // c_str() is valid for the whole call. InRange copies the text into the message and does not
      // keep the pointer.
      return InRange((std::string(name) + ".height_m").c_str(), antenna->height_m,
                     kMinAntennaHeightM, kMaxAntennaHeightM, "2..100", message);
  }
  *message = std::string(name) + ".kind: not an AntennaKind";
  return false;
}

// A value that is none of the four enumerators leaves the switch and is reported. A new
// environment has to be listed here before it is accepted.
bool CheckNoise(NoiseEnvironment noise, std::string* message) {
  switch (noise) {
    case NoiseEnvironment::kCity:
    case NoiseEnvironment::kResidential:
    case NoiseEnvironment::kRural:
    case NoiseEnvironment::kQuiet:
      return true;
  }
  *message = "station.noise: not a NoiseEnvironment";
  return false;
}

// An empty list passes; AddStationFigures then judges an hour by its station LUF instead of by its
// bands.
bool CheckBands(const std::vector<float>& bands, std::string* message) {
  if (bands.size() > kMaxBands) {
    *message = "station.band_mhz: more than " + std::to_string(kMaxBands) +
               " bands";
    return false;
  }
  for (std::size_t b = 0; b < bands.size(); ++b) {
    // The range test comes before the order test, so a NaN is reported as out of range and never
    // reaches the comparison with its neighbour.
    if (!InRange("station.band_mhz", bands[b], 1.0f, 60.0f, "1..60", message)) {
      return false;
    }
    // The order is strict, so duplicates are refused: 7, 14, 14 fails at b = 2.
    if (b > 0 && !(bands[b] > bands[b - 1])) {
      *message = "station.band_mhz: not increasing";
      return false;
    }
  }
  return true;
}

// The checks are joined by &&, so the first one that fails writes the message and the later ones
// do not run. Their order therefore decides which field a caller with several bad values is told
// about.
bool CheckStation(const StationSettings& s, std::string* message) {
  return InRange("station.power_w", s.power_w, kMinPowerW, kMaxPowerW,
                 "0.01..10000000", message) &&
         InRange("station.from_gain_dbi", s.from_gain_dbi, -kMaxGainDbi,
                 kMaxGainDbi, "-30..30", message) &&
         InRange("station.to_gain_dbi", s.to_gain_dbi, -kMaxGainDbi,
                 kMaxGainDbi, "-30..30", message) &&
         InRange("station.snr_dbhz", s.snr_dbhz, kMinSnrDbHz, kMaxSnrDbHz,
                 "-20..100", message) &&
         CheckAntenna("station.from_antenna", s.from_antenna, message) &&
         CheckAntenna("station.to_antenna", s.to_antenna, message) &&
         CheckNoise(s.noise, message) && CheckBands(s.band_mhz, message);
}

// The minute of the UTC day of a sunrise or sunset clock time, from its
// own whole numbers: a sunset's hours count from noon.
int UtcMinuteOfDay(const SunClockTime& clock, float ZoneHours, bool sunset) {
  // WholeHours is a floor, so the minutes are added even when the hours are negative: a sunrise of
  // -1:50 in zone 0 gives -60 + 50 = -10. A sunset of 6:30 in zone 1 gives (6 - 1) * 60 + 30 =
  // 330, and 720 more for noon makes 1050, which is 17:30 UTC.
  const long minutes =
      std::lround((clock.WholeHours - ZoneHours) * 60.0f + clock.ClockMinutes) +
      (sunset ? kMinutesPerDay / 2 : 0);
  // The % operator keeps the sign of its left operand, so one day is added and the remainder taken
  // again: -10 becomes 1430, which is 22:10. The result lies in 0..1439.
  return static_cast<int>(((minutes % kMinutesPerDay) + kMinutesPerDay) %
                          kMinutesPerDay);
}

// Declination and equation of time are carried over in every case. In polar day or night the four
// sunrise and sunset fields keep the values SunAtPlace starts with.
SunAtPlace SunAtPlaceOf(const SunAtEnd& sun) {
  SunAtPlace out;
  out.declination_deg = sun.SunDeclination;
  out.equation_of_time_min = sun.EquationOfTime;
  if (sun.has_sunrise) {
    // From the clock times rather than SunriseUt and SunsetUt, which the
    // other end's polar day or night sets to -1 as well.
    out.sunrise_utc_min = UtcMinuteOfDay(sun.sunrise, sun.ZoneHours, false);
    out.sunset_utc_min = UtcMinuteOfDay(sun.sunset, sun.ZoneHours, true);
    out.sunrise_azimuth_deg = sun.SunriseAzimuth;
    out.sunset_azimuth_deg = sun.SunsetAzimuth;
  }
  return out;
}

}  // namespace

// Latitude is tested before longitude, and both -180 and 180 are accepted. The field names are
// kept in local strings so that the pointers handed to InRange stay valid.
bool CheckPosition(const char* name, GeoPosition p, std::string* message) {
  const std::string lat = std::string(name) + ".lat_deg";
  const std::string lon = std::string(name) + ".lon_deg";
  return InRange(lat.c_str(), p.lat_deg, -90.0f, 90.0f, "-90..90", message) &&
         InRange(lon.c_str(), p.lon_deg, -180.0f, 180.0f, "-180..180",
                 message);
}

// REQUIRES: month in 1..12, since the table is indexed without a check. February has 29 days
// because no year is given.
int DaysInMonth(int month) {
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30,
                                    31, 31, 30, 31, 30, 31};
  return kDays[month - 1];
}

// The return after the switch serves a value outside the enumeration, which is reported as an
// overflow.
Status StatusOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::kOverflow: return Status::kOverflow;
    case FailureKind::kDivisionByZero: return Status::kDivisionByZero;
    case FailureKind::kIllegalFunctionCall:
      return Status::kIllegalFunctionCall;
  }
  return Status::kOverflow;
}

// The three arithmetic failures take their text from FailureMessage, so the public wording stays
// the same as the classic dialogue's.
const char* StatusMessage(Status status) {
  switch (status) {
    case Status::kOk: return "ok";
    case Status::kInvalidArgument: return "invalid argument";
    case Status::kOverflow: return FailureMessage(FailureKind::kOverflow);
    case Status::kDivisionByZero:
      return FailureMessage(FailureKind::kDivisionByZero);
    case Status::kIllegalFunctionCall:
      return FailureMessage(FailureKind::kIllegalFunctionCall);
    case Status::kDataMissing: return "data missing";
    case Status::kDataInvalid: return "data invalid";
  }
  return "unknown status";
}

// Stops at the first bad field and names it in the message; on success the message is not written.
// With check_to false the far end is not looked at, so input.to may hold anything.
bool CheckPathInput(const PredictionInput& input, bool check_to,
                    std::string* message) {
  if (!CheckPosition("from", input.from, message)) return false;
  if (check_to && !CheckPosition("to", input.to, message)) return false;
  if (!CheckDate(input.month, input.day, message)) return false;
  // There is no upper limit. Refusing negative numbers keeps the input away from the region toward
  // -550 where the F layer sinks to the ground.
  if (!(std::isfinite(input.sunspot_number) && input.sunspot_number >= 0.0f)) {
    *message = "sunspot_number: " + NumberText(input.sunspot_number) +
               " is not a finite number >= 0";
    return false;
  }
  if (input.path != PathKind::kShort && input.path != PathKind::kLong) {
    *message = "path: not a PathKind";
    return false;
  }
  // The data pointer is tested before month() is called through it. Data of another month is
  // refused even if it is otherwise complete. The classic model ignores model_data altogether.
  if (input.model == IonosphereModel::kItuR) {
    if (!input.model_data) {
      *message = "model_data: none, and the itu model needs the month's (LoadModelData)";
      return false;
    }
    if (input.model_data->month() != input.month) {
      *message = "model_data: holds month " + std::to_string(input.model_data->month()) +
                 ", not month " + std::to_string(input.month);
      return false;
    }
  } else if (input.model != IonosphereModel::kClassic) {
    *message = "model: not an IonosphereModel";
    return false;
  }
  return !input.station || CheckStation(*input.station, message);
}

// `from` becomes the receiver and `to` the transmitter. Nothing is checked here, so CheckPathInput
// has to come first, as it does in PredictPath.
ClassicInput ClassicInputOf(const PredictionInput& input) {
  ClassicInput out;
  // The model counts longitudes West positive; the negation is exact.
  out.ReceiverLat = input.from.lat_deg;
  out.ReceiverLon = -input.from.lon_deg;
  out.Month = static_cast<float>(input.month);
  out.DayOfMonth = static_cast<float>(input.day);
  out.SunspotNumber = input.sunspot_number;
  out.TransmitterLat = input.to.lat_deg;
  out.TransmitterLon = -input.to.lon_deg;
  out.reading = SunReading::kDecimalDegrees;
  out.path = input.path;
  out.station = input.station;
  return out;
}

PathPrediction PathPredictionOf(const ClassicPrediction& in) {
  PathPrediction out;
  // A failed prediction hands back its status, message and the place of the failure, nothing else.
  // Hours that were completed before the failure are not copied, so their figures keep their
  // defaults.
  if (in.failure) {
    out.status = StatusOf(in.failure->kind);
    out.message = StatusMessage(out.status);
    Diagnostics& d = out.diagnostics;
    switch (in.failure->stage) {
      case FailureStage::kGeometry: d.failed_step = FailedStep::kGeometry; break;
      case FailureStage::kReceiverSun: d.failed_step = FailedStep::kFromSun; break;
      case FailureStage::kTransmitterSun:
        d.failed_step = FailedStep::kToSun;
        break;
      case FailureStage::kHour:
        // The failed hour is set for this stage alone, and the absorption point for its absorption
        // step alone; for other failures both keep their defaults.
        d.failed_hour = in.failure->hour;
        switch (in.failure->step) {
          case HourStep::kFirstMuf: d.failed_step = FailedStep::kFirstHopMuf; break;
          case HourStep::kLastMuf: d.failed_step = FailedStep::kLastHopMuf; break;
          case HourStep::kAbsorption:
            d.failed_step = FailedStep::kAbsorption;
            d.failed_absorption_point = in.failure->absorption_point;
            break;
          case HourStep::kLuf: d.failed_step = FailedStep::kLuf; break;
        }
        break;
    }
    return out;
  }
  out.distance_km = in.PathDistanceKm;
  // The miles, like the hop count below, are already a whole number held in a float, so the cast
  // cuts nothing off.
  out.distance_miles = static_cast<int>(in.DistanceMiles);
  out.distance_deg = in.PathDistanceDeg;
  out.azimuth_deg = in.PathAzimuth;
  out.elevation_deg = in.ElevationDeg;
  out.hop_count = static_cast<int>(in.HopCount);
  for (int h = 0; h < kHoursPerDay; ++h) {
    const HourPrediction& hour = in.hours[static_cast<std::size_t>(h)];
    PathHour& to = out.hours[static_cast<std::size_t>(h)];
    to.muf_mhz = hour.PathMuf;
    to.fot_mhz = kFotFactor * hour.PathMuf;
    to.luf_mhz = hour.PathLuf;
    to.station_luf_mhz = hour.StationLuf;
    to.open = hour.open;
    // The classic geometry does not depend on the hour, so every hour gets the same hop count and
    // elevation.
    to.hop_count = static_cast<int>(in.HopCount);
    to.elevation_deg = in.ElevationDeg;
    out.diagnostics.absorption_sum[static_cast<std::size_t>(h)] =
        hour.AbsorptionSum;
  }
  out.from_sun = SunAtPlaceOf(in.receiver_sun);
  out.to_sun = SunAtPlaceOf(in.transmitter_sun);
  // In the public names the first word is the event at `from` and the second the one at `to`:
  // SunriseFarGap, receiver sunrise against transmitter sunset, becomes sunrise_sunset_h. If an
  // end has no sunrise or sunset, out.grayline is not set.
  if (in.grayline.compared) {
    Grayline g;
    g.darkness_west = in.grayline.darkness_west;
    g.darkness_east = in.grayline.darkness_east;
    g.sunrise_sunrise_h = in.grayline.SunriseSameGap;
    g.sunrise_sunset_h = in.grayline.SunriseFarGap;
    g.sunset_sunrise_h = in.grayline.SunsetFarGap;
    g.sunset_sunset_h = in.grayline.SunsetSameGap;
    out.grayline = g;
  }
  out.diagnostics.layer_height_km = in.LayerHeightKm;
  out.diagnostics.season_declination_deg = in.SeasonDeclination;
  out.diagnostics.hop_angle_deg = in.HopAngleDeg;
  return out;
}

namespace {

// The station's figures of every hour of `result`, in the band vectors of
// `spare`'s hours (their storage kept from an earlier prediction).
void AddStationFigures(const PredictionInput& input,
                       const std::array<HopGeometry, kHoursPerDay>& geometry,
                       PathPrediction* spare, PathPrediction* result) {
  // The caller's tables, or a link of this call's own.
  std::optional<StationLink> own;
  // A link built here lives in `own`, which is declared outside the branch so that the reference
  // below stays valid through the loop. With a prepared station the link comes from there while
  // the bands still come from input.station, so the two have to describe the same station.
  if (!input.prepared_station) own.emplace(MakeStationLink(*input.station, false));
  const StationLink& link = own ? *own : input.prepared_station->link();
  StationPath station(link, input.station->band_mhz.size());
  for (std::size_t h = 0; h < result->hours.size(); ++h) {
    PathHour& hour = result->hours[h];
    // The swap hands this hour the vector of the earlier prediction, with its storage, and leaves
    // the new one in `spare`. Old band figures may still be in it when Hour is called.
    hour.bands.swap(spare->hours[h].bands);
    const bool band_open =
        station.Hour(geometry[h], result->diagnostics.absorption_sum[h],
                     hour.muf_mhz, &hour.station_luf_mhz, &hour.bands);
    // With a station, an hour is open for it when a band is, or without
    // bands with its station LUF.
    hour.open = input.station->band_mhz.empty()
                    ? hour.station_luf_mhz.has_value()
                    : band_open;
  }
}

}  // namespace

// Starts from an empty prediction, so there is no band storage to reuse. A caller with many paths
// saves allocations by passing the same object to the overload below.
PathPrediction PredictPath(const PredictionInput& input) {
  PathPrediction out;
  PredictPath(input, &out);
  return out;
}

// `out` is read as well as written: its band vectors are reused for the station's figures. The new
// prediction is therefore built in a separate `result` and moved into `out` at the end.
void PredictPath(const PredictionInput& input, PathPrediction* out) {
  std::string message;
  if (!CheckPathInput(input, true, &message)) {
    *out = PathPrediction{};
    // The whole prediction was reset just above, so no figure of an earlier call survives beside
    // this status.
    out->status = Status::kInvalidArgument;
    out->message = std::move(message);
    return;
  }
  ClassicInput classic = ClassicInputOf(input);
  // The station's figures are worked out here, from the path's hop
  // geometry and each hour's absorption.
  classic.station.reset();
  PathPrediction result = PathPredictionOf(PredictClassic(classic));
  if (result.ok()) {
    // Each hour's hop geometry: the path's own in the classic model, the
    // hour's lowest-order mode in the itu model.
    std::array<HopGeometry, kHoursPerDay> geometry;
    // Every hour starts with the classic path's geometry. Without the itu model, the station
    // figures are worked from exactly these values.
    geometry.fill(HopGeometry{static_cast<float>(result.hop_count),
                              result.diagnostics.hop_angle_deg, result.elevation_deg,
                              result.diagnostics.layer_height_km});
    // This has to run before the station figures, which read the hop geometry and the MUF of each
    // hour and would otherwise still see the classic ones.
    if (input.model == IonosphereModel::kItuR) ApplyItuModel(input, &result, &geometry);
    if (input.station) AddStationFigures(input, geometry, out, &result);
  }
  *out = std::move(result);
}

std::shared_ptr<const PreparedStation> PrepareStation(const StationSettings& station) {
  std::string message;
  // The reason for a refusal is dropped: the caller gets a null pointer and has to test for it.
  if (!CheckStation(station, &message)) return nullptr;
  return std::make_shared<const PreparedStation>(station);
}

SunPrediction PredictSun(GeoPosition place, int month, int day,
                         float utc_hour) {
  SunPrediction out;
  // The chain stops at the first failure, which has then written its message. InRange includes its
  // upper bound, so 24 passes it and is refused by the separate last test; the valid hours are 0
  // up to but not including 24.
  if (!CheckPosition("place", place, &out.message) ||
      !CheckDate(month, day, &out.message) ||
      !InRange("utc_hour", utc_hour, 0.0f, 24.0f, "0..24", &out.message) ||
      utc_hour == 24.0f) {
    // The message is empty here only when the hour is exactly 24, as each of the other checks
    // fills it when it fails.
    if (out.message.empty()) out.message = "utc_hour: 24 is not 0..24";
    out.status = Status::kInvalidArgument;
    return out;
  }
  try {
    // The longitude is negated because the engine counts West positive. A failed arithmetic step
    // arrives as a FatalError and is turned into a status, so it does not leave this function as
    // an exception.
    out.sun = SunAtPlaceOf(ComputeSunAtEnd(
        place.lat_deg, -place.lon_deg, static_cast<float>(month),
        static_cast<float>(day), SunReading::kDecimalDegrees));
  } catch (const FatalError& e) {
    out.status = StatusOf(ToFailureKind(e.kind()));
    out.message = StatusMessage(out.status);
    out.sun = SunAtPlace{};
    return out;
  }
  // Where the sun stands in the zenith, and its height over `place`: a new
  // figure, worked in double.  Apparent solar time at longitude L (East)
  // is UT + L/15 + EoT/60 hours; it is noon where that is 12.
  constexpr double kRad = std::numbers::pi / 180.0;
  const double decl = static_cast<double>(out.sun.declination_deg);
  // Solves the equation above for L. At 18 UT with an equation of time of 0 this is 15 * (12 - 18)
  // = -90, that is 90 degrees West.
  double lon = 15.0 * (12.0 - static_cast<double>(utc_hour) -
                       static_cast<double>(out.sun.equation_of_time_min) / 60.0);
  // Folds the longitude into -180..180: at 0 UT with an equation of time of -4 minutes the line
  // above gives 181, which becomes -179.
  lon = std::remainder(lon, 360.0);
  out.subsolar = {static_cast<float>(decl), static_cast<float>(lon)};
  const double lat = static_cast<double>(place.lat_deg) * kRad;
  // The difference may exceed 180 degrees either way. It needs no folding because only its cosine
  // is used.
  const double dlon = (static_cast<double>(place.lon_deg) - lon) * kRad;
  const double sin_elevation =
      std::sin(lat) * std::sin(decl * kRad) +
      std::cos(lat) * std::cos(decl * kRad) * std::cos(dlon);
  // Rounding can carry the sine just past 1 when the sun is overhead, and asin would then return
  // NaN, hence the clamp. The elevation is negative when the sun is below the horizon, and no
  // refraction is added.
  out.elevation_deg = static_cast<float>(
      std::asin(std::fmax(-1.0, std::fmin(1.0, sin_elevation))) / kRad);
  return out;
}

// Gives no value for a NaN or an infinity, nor when the cube overflows. A finite flux outside the
// 65 to 245 the cubic is meant for is still converted, without a warning.
std::optional<float> FluxToSunspotNumber(float flux) {
  if (!std::isfinite(flux)) return std::nullopt;
  try {
    return FluxToSunspot(flux);
  } catch (const FatalError&) {
    return std::nullopt;
  }
}

// `hour` is the UTC hour, not an index: with first_hour = 6, hour 8 reads row 2. The bounds are
// tested before the subtraction, so a negative difference is never cast to an unsigned index.
const AreaHour& AreaPrediction::at(int hour, std::size_t to_index) const {
  if (hour < first_hour || hour >= first_hour + hour_count ||
      to_index >= paths.size()) {
    throw std::out_of_range("AreaPrediction::at: hour " +
                            std::to_string(hour) + ", far end " +
                            std::to_string(to_index));
  }
  return hours[static_cast<std::size_t>(hour - first_hour)][to_index];
}

}  // namespace hfpath
