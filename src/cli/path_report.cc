#include "cli/path_report.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "hfpath/hfpath.h"

namespace hfpath {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The minute of the UTC day of a sunrise or sunset clock time, from its
// own whole numbers: a sunset's hours count from noon.
int UtcMinuteOfDay(const SunClockTime& clock, float ZoneHours, bool sunset) {
  const long minutes =
      std::lround((clock.WholeHours - ZoneHours) * 60.0f + clock.ClockMinutes) +
      (sunset ? kMinutesPerDay / 2 : 0);
  const long wrapped = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
  return static_cast<int>(wrapped);
}

SunReport MakeSunReport(const SunAtEnd& sun) {
  SunReport out;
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

DarknessPath DarknessOf(const GraylineReport& grayline) {
  if (!grayline.compared) return DarknessPath::kNone;
  if (grayline.darkness_east && grayline.darkness_west) return DarknessPath::kBoth;
  if (grayline.darkness_east) return DarknessPath::kEast;
  if (grayline.darkness_west) return DarknessPath::kWest;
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
  r.distance_km = prediction.PathDistanceKm;
  r.distance_miles = prediction.DistanceMiles;
  r.azimuth_deg = prediction.PathAzimuth;
  r.hops = prediction.HopCount;
  r.elevation_deg = prediction.ElevationDeg;
  r.path = input.path;
  r.station = station;
  for (size_t h = 0; h < r.hours.size(); ++h) {
    const HourPrediction& in = prediction.hours[h];
    HourReport& out = r.hours[h];
    out.muf_mhz = in.PathMuf;
    out.luf_mhz = in.PathLuf;
    out.fot_mhz = OptimumWorkingFrequency(in.PathMuf);
    out.open = in.open;
    // The lower edge of the open bands: with a station its LUF, and none
    // at all in an hour closed for it.
    float lower_mhz = out.luf_mhz;
    if (station != nullptr) {
      out.station_luf_mhz = in.StationLuf;
      out.open = in.StationLuf.has_value();
      lower_mhz = in.StationLuf.value_or(std::numeric_limits<float>::infinity());
    }
    for (size_t b = 0; b < kBandCount; ++b) {
      out.bands[b] =
          BandStateAt(kBands[b].freq_mhz, out.muf_mhz, out.fot_mhz, lower_mhz);
    }
  }
  r.from_sun = MakeSunReport(prediction.receiver_sun);
  r.to_sun = MakeSunReport(prediction.transmitter_sun);
  r.darkness_path = DarknessOf(prediction.grayline);
  r.input = &input;
  r.prediction = &prediction;
  return r;
}

std::string ClockText(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 100,
                minutes % 60);
  return text;
}

}  // namespace hfpath
