// The map's figures as records for scripts: one record per grid point and
// hour, as CSV (RFC 4180, a header row) or as one flat JSON array, written
// record by record so that a whole day of a fine grid
// streams in constant memory.
//
// Fields: lat, lon (North and East positive), utc, distance_km,
// azimuth_deg, hops, muf_mhz, luf_mhz, station_luf_mhz, band.  Numbers are
// written as hfpath predict writes them: the shortest text that reads back
// to the same float (in JSON, a whole float as "3.0"); utc and hops are
// whole numbers.  A figure that is not there (no station, an hour closed
// for the station, no band open, a point whose arithmetic failed) is an
// empty CSV field or a JSON null.
#ifndef CLI_MAP_RECORDS_H_
#define CLI_MAP_RECORDS_H_

#include <cstddef>
#include <span>

#include "cli/output.h"
#include "hfpath/hfpath.h"
#include "map/map_picture.h"

namespace hfpath {

enum class RecordFormat { kCsv, kJson };

// The figures a picture draws for far end `target` at `hour`: the LUF in
// effect is the station LUF when `station` is set (an hour closed for the
// station takes the MUF, so no band is open and every band below the MUF
// counts as absorbed), else the plain LUF.
PointFigures MapPointFigures(const AreaPrediction& area, int hour,
                             std::size_t target, bool station);

// Writes every far end of `area`, each with its hours in order, to `out`,
// flushing as the text grows.  Returns false as soon as a write fails.
// REQUIRES: targets.size() == area.paths.size().
bool WriteMapRecords(RecordFormat format, std::span<const GeoPosition> targets,
                     const AreaPrediction& area, bool station, Output& out);

}  // namespace hfpath

#endif  // CLI_MAP_RECORDS_H_
