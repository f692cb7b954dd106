/*
 * Turns a month's maps into a ModelData handle, and overwrites an existing prediction's hours with
 * figures from the ITU path model. ApplyItuModel fixes the maps at one sunspot number, builds one
 * path model and takes each hour from it, narrowing doubles to floats. The hours must already hold
 * their LUF, which is read here but not computed.
 */
#include "model/itu_model.h"

#include <cerrno>
#include <numbers>
#include <string>

#include "model/itu_field.h"

namespace hfpath {

ModelDataLoad LoadModelData(const std::string& folder, int month) {
  ModelDataLoad out;
  if (month < 1 || month > 12) {
    out.status = Status::kInvalidArgument;
    out.message = "month: " + std::to_string(month) + " is not 1..12";
    return out;
  }
  bool unreadable = false;
  std::shared_ptr<const ItuMonthMaps> maps =
      LoadItuMonth(folder, month, &out.message, &unreadable);
  // On null maps the flag picks the status, and the message is the one the loader was handed to
  // fill; data stays unset.
  if (!maps) {
    out.status = unreadable ? Status::kDataMissing : Status::kDataInvalid;
    return out;
  }
  out.data = std::make_shared<const ModelData>(std::move(maps));
  return out;
}

ItuPathInput ItuPathInputOf(const PredictionInput& input, GeoPosition to) {
  ItuPathInput in;
  in.station_lat_deg = static_cast<double>(input.from.lat_deg);
  in.station_lon_deg = static_cast<double>(input.from.lon_deg);
  in.far_lat_deg = static_cast<double>(to.lat_deg);
  in.far_lon_deg = static_cast<double>(to.lon_deg);
  in.long_path = input.path == PathKind::kLong;
  in.day = input.day;
  in.sunspot_number = static_cast<double>(input.sunspot_number);
  return in;
}

// The model is not const because it caches points, contractions and hop trigonometry between
// hours.
ItuHourFigures ItuHourOf(ItuPathModel& model, int utc_hour) {
  const ItuHour h = model.AtHour(utc_hour);
  ItuHourFigures f;
  f.muf_mhz = static_cast<float>(h.muf_mhz);
  f.hop_count = h.hops;
  f.elevation_deg = static_cast<float>(h.elevation_deg);
  // Arc length over radius, in degrees: a 2000 km hop gives about 18.0.
  f.hop_angle_deg =
      static_cast<float>(h.hop_km / kItuEarthRadiusKm * 180.0 / std::numbers::pi);
  f.mirror_height_km = static_cast<float>(h.mirror_height_km);
  return f;
}

HopGeometry ItuHopGeometry(const ItuHourFigures& hour) {
  return HopGeometry{static_cast<float>(hour.hop_count), hour.hop_angle_deg,
                     hour.elevation_deg, hour.mirror_height_km};
}

void ApplyItuModel(const PredictionInput& input, PathPrediction* prediction,
                   std::array<HopGeometry, kHoursPerDay>* geometry) {
  const ItuSunspotMaps maps =
      AtSunspotNumber(input.model_data->maps(),
                      static_cast<double>(input.sunspot_number));
  // One model serves every hour, so each control point's field and map sums are worked out once.
  ItuPathModel model(maps, ItuPathInputOf(input, input.to));
  for (int h = 0; h < kHoursPerDay; ++h) {
    PathHour& hour = prediction->hours[static_cast<std::size_t>(h)];
    const ItuHourFigures f = ItuHourOf(model, h);
    hour.muf_mhz = f.muf_mhz;
    hour.fot_mhz = kFotFactor * f.muf_mhz;
    hour.hop_count = f.hop_count;
    hour.elevation_deg = f.elevation_deg;
    // Strict, so an hour whose LUF equals its MUF is closed.
    hour.open = hour.luf_mhz < hour.muf_mhz;
    (*geometry)[static_cast<std::size_t>(h)] = ItuHopGeometry(f);
    // The path's single summary figures are those of 00 UTC.
    if (h == 0) {
      prediction->hop_count = f.hop_count;
      prediction->elevation_deg = f.elevation_deg;
      prediction->diagnostics.hop_angle_deg = f.hop_angle_deg;
    }
  }
}

}  // namespace hfpath
