// PredictArea (hfpath/hfpath.h): the far ends in runs over a pool of threads.
#include "hfpath/hfpath.h"

#include <algorithm>
#include <optional>
#include <string>

#include "checked/checked.h"
#include "model/classic.h"
#include "model/door.h"
#include "model/failure.h"
#include "model/geometry.h"
#include "model/itu_model.h"
#include "model/path_hours.h"
#include "model/path_model.h"
#include "model/station_figures.h"

namespace hfpath {

namespace {

// Far ends a worker takes at a time: enough to make the hand-out cheap,
// few enough that the threads finish together although far ends near the
// antipode cost more hops than those near the station.
constexpr std::size_t kTargetsPerTask = 128;

// The geometry and the asked hours of far end `i`, into its own slots of
// `out`.
void PredictTarget(const AreaRequest& request, const ClassicInput& input,
                   const ItuSunspotMaps* itu_maps, const AngleConstants& k,
                   const StationLink* link,
                   std::size_t i, AreaPrediction& out) {
  AreaPath& path_out = out.paths[i];
  auto hour_out = [&](int h) -> AreaHour& {
    return out.hours[static_cast<std::size_t>(h)][i];
  };

  // West positive; the negation is exact.
  const PathInputs path =
      PathInputsTo(input, request.to[i].lat_deg, -request.to[i].lon_deg);
  PathGeometry g;
  try {
    g = ComputePathGeometry(path, k);
    DistanceMiles(g.PathDistanceKm);  // PredictPath fails here too
  } catch (const FatalError& e) {
    path_out.status = StatusOf(ToFailureKind(e.kind()));
    for (int h = 0; h < request.hour_count; ++h) {
      hour_out(h).status = path_out.status;
    }
    return;
  }
  path_out.distance_km = g.PathDistanceKm;
  path_out.azimuth_deg = g.PathAzimuth;
  path_out.hop_count = static_cast<int>(g.HopCount);

  std::optional<StationPath> station;
  if (link != nullptr) {
    station.emplace(*link, request.path.station->band_mhz.size());
  }
  const HopGeometry geometry{g.HopCount, g.HopAngleDeg, g.ElevationDeg,
                             g.LayerHeightKm};
  PathModel model(path, g, k);
  std::optional<ItuPathModel> itu;
  if (itu_maps) itu.emplace(*itu_maps, ItuPathInputOf(request.path, request.to[i]));
  for (int h = 0; h < request.hour_count; ++h) {
    AreaHour& figures = hour_out(h);
    HourPrediction hour;
    PredictionFailure failure;
    if (!PredictHour(model, request.first_hour + h, &hour, &failure)) {
      figures.status = StatusOf(failure.kind);
      continue;
    }
    figures.muf_mhz = hour.PathMuf;
    figures.luf_mhz = hour.PathLuf;
    figures.hop_count = path_out.hop_count;
    float muf = hour.PathMuf;
    HopGeometry hops = geometry;
    if (itu) {
      // The itu model's MUF and hops, as PredictPath has them.
      const ItuHourFigures f = ItuHourOf(*itu, request.first_hour + h);
      figures.muf_mhz = f.muf_mhz;
      figures.hop_count = f.hop_count;
      if (h == 0) path_out.hop_count = f.hop_count;
      muf = f.muf_mhz;
      hops = ItuHopGeometry(f);
    }
    if (station) {
      station->AreaHourFigures(hops, hour.AbsorptionSum, muf, request.band_index,
                               &figures.station_luf_mhz,
                               &figures.highest_open_band, &figures.band_rel);
    }
  }
}

// True when the request can be computed; else false with *message.
bool CheckAreaRequest(const AreaRequest& request, std::string* message) {
  if (!CheckPathInput(request.path, false, message)) return false;
  for (std::size_t i = 0; i < request.to.size(); ++i) {
    const GeoPosition p = request.to[i];
    if (p.lat_deg >= -90.0f && p.lat_deg <= 90.0f && p.lon_deg >= -180.0f &&
        p.lon_deg <= 180.0f) {
      continue;
    }
    return CheckPosition(("to[" + std::to_string(i) + "]").c_str(), p, message);
  }
  if (request.first_hour < 0 || request.first_hour >= kHoursPerDay) {
    *message = "first_hour: " + std::to_string(request.first_hour) +
               " is not 0..23";
    return false;
  }
  if (request.hour_count < 1 ||
      request.hour_count > kHoursPerDay - request.first_hour) {
    *message = "hour_count: " + std::to_string(request.hour_count) +
               " is not 1.." + std::to_string(kHoursPerDay - request.first_hour);
    return false;
  }
  if (request.jobs < 1) {
    *message = "jobs: " + std::to_string(request.jobs) + " is not >= 1";
    return false;
  }
  if (request.band_index) {
    const std::size_t bands =
        request.path.station ? request.path.station->band_mhz.size() : 0;
    if (*request.band_index < 0 ||
        static_cast<std::size_t>(*request.band_index) >= bands) {
      *message = "band_index: " + std::to_string(*request.band_index) +
                 " is not a band of station.band_mhz";
      return false;
    }
  }
  return true;
}

}  // namespace

AreaPrediction PredictArea(const AreaRequest& request) {
  AreaPrediction out;
  if (!CheckAreaRequest(request, &out.message)) {
    out.status = Status::kInvalidArgument;
    return out;
  }
  ClassicInput input = ClassicInputOf(request.path);
  input.station.reset();  // the station's figures are StationPath's
  // One link for every far end, its antennas tabulated over the angle.
  std::optional<StationLink> link;
  if (request.path.station) link.emplace(MakeStationLink(*request.path.station, true));
  const std::size_t n = request.to.size();
  out.first_hour = request.first_hour;
  out.hour_count = request.hour_count;
  // The caller's threads, or a pool for this call.
  std::optional<WorkerPool> own_pool;
  WorkerPool* pool = request.pool;
  if (pool == nullptr) {
    const std::size_t tasks = (n + kTargetsPerTask - 1) / kTargetsPerTask;
    pool = &own_pool.emplace(static_cast<int>(std::min<std::size_t>(
        static_cast<std::size_t>(request.jobs), std::max<std::size_t>(tasks, 1))));
  }
  // The result's arrays, each filled by one thread: the first touch of
  // fresh memory costs a page fault a page, milliseconds for a fine grid.
  out.hours.resize(static_cast<std::size_t>(request.hour_count));
  pool->ForEachRun(out.hours.size() + 1, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t a = begin; a < end; ++a) {
      if (a == 0) {
        out.paths.resize(n);
      } else {
        out.hours[a - 1].resize(n);
      }
    }
  });
  const AngleConstants k = ComputeAngleConstants();
  // The itu model's maps at the sunspot number, shared by every far end.
  std::optional<ItuSunspotMaps> itu_maps;
  if (request.path.model == IonosphereModel::kItuR) {
    itu_maps = AtSunspotNumber(
        request.path.model_data->maps(),
        static_cast<double>(request.path.sunspot_number));
  }

  // Every far end is worked out alone into its own slots, so whichever
  // thread takes it, its figures are the same.
  auto work = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      PredictTarget(request, input, itu_maps ? &*itu_maps : nullptr, k,
                    link ? &*link : nullptr, i, out);
    }
  };
  pool->ForEachRun(n, kTargetsPerTask, work);
  return out;
}

}  // namespace hfpath
