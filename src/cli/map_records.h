// The map's figures as records for scripts: one record per grid point and
// hour, as CSV (RFC 4180, a header row), as one flat JSON array or as JSON
// lines (one object a line), hour after hour, written as the hours are
// computed, so that a whole day of a fine grid never stands in memory.
//
// Fields: lat, lon (North and East positive), utc, distance_km,
// azimuth_deg, hops (the hour's), muf_mhz, luf_mhz, station_luf_mhz, band,
// model ("itu" or "classic").  Numbers are
// written as hfpath predict writes them: the shortest text that reads back
// to the same float (in JSON, a whole float as "3.0"); utc and hops are
// whole numbers.  A figure that is not there (no station, an hour closed
// for the station, no band open, a point whose arithmetic failed) is an
// empty CSV field or a JSON null.
#ifndef CLI_MAP_RECORDS_H_
#define CLI_MAP_RECORDS_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "cli/output.h"
#include "hfpath/hfpath.h"
#include "map/map_picture.h"

namespace hfpath {

enum class RecordFormat { kCsv, kJson, kJsonLines };

// The figures a picture draws for far end `target` at `hour`: the LUF in
// effect is the station LUF when `station` is set (an hour closed for the
// station takes the MUF, so no band is open and every band below the MUF
// counts as absorbed), else the plain LUF.
PointFigures MapPointFigures(const AreaPrediction& area, int hour,
                             std::size_t target, bool station);

// The point-hours of a map whose arithmetic failed, counted by kind as the
// hours are computed.
struct FailureCount {
  std::size_t failed = 0;
  std::size_t total = 0;
  // By status: only the model's failures count here.
  std::array<std::size_t,
             static_cast<std::size_t>(Status::kIllegalFunctionCall) + 1>
      by_status{};

  void Add(const AreaPrediction& area);
};

// The line on standard error for `count` failures: "hfpath: 12 of 64800
// points failed: Overflow (12); drawn as no data" ("point-hours" with
// `all_hours`); `shown` says how the failed ones are shown, when some did
// not fail.  REQUIRES: count.failed > 0.
std::string FailureLine(const FailureCount& count, bool all_hours,
                        std::string_view shown);

// Writes the records of a map: Begin, Write for each area as it is
// computed (hours in order), End.  Each flushes `out` as the text grows
// and returns false once a write has failed.
class MapRecordWriter {
 public:
  // `station`: a station is in effect (see MapPointFigures); `model`: the
  // model's name, which every record carries last.
  MapRecordWriter(RecordFormat format, bool station, std::string_view model);

  // The CSV header, or the JSON array's "[".
  bool Begin(Output& out);
  // Every far end of `area` at its first hour, in the order of `targets`,
  // then every far end at the next hour, and so on.
  // REQUIRES: targets.size() == area.paths.size().
  bool Write(std::span<const GeoPosition> targets, const AreaPrediction& area,
             Output& out);
  // The JSON array's "]".
  bool End(Output& out);

 private:
  const RecordFormat format_;
  const bool station_;
  const std::string_view model_;
  bool first_ = true;
};

}  // namespace hfpath

#endif  // CLI_MAP_RECORDS_H_
