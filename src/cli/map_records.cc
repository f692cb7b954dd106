/*
 * Turns the predictions of an area into the text records of a map, and counts and words the points
 * that failed. MapRecordWriter goes through each area hour by hour and target by target; for each
 * pair, MapPointFigures picks the figures in effect and WriteRecord lays out the fields in a stack
 * buffer, which is then appended to the output's pending text. A Frame holds what differs between
 * the formats, so one routine serves them all. FailureCount adds up the failures area by area, and
 * FailureLine words the sum.
 */
#include "cli/map_records.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli/json_text.h"
#include "cli/text.h"
#include "text/bands.h"

namespace hfpath {

namespace {

// Room for one record's text.
constexpr std::size_t kRecordRoom = 12 * kFloatTextRoom;

// Returns the position just past the last character written, as the other writers taking `p` do,
// so that calls chain. No terminating NUL is written, and the caller's buffer must have the room.
char* Copy(std::string_view text, char* p) {
  for (char c : text) *p++ = c;
  return p;
}

// A whole number of a record (utc, hops), 0 to 99.
char* WriteSmallWhole(int x, char* p) {
  // 7 gives "7" and 23 gives "23"; from 100 on, the tens would no longer be a single digit.
  if (x >= 10) *p++ = static_cast<char>('0' + x / 10);
  *p++ = static_cast<char>('0' + x % 10);
  return p;
}

// How a format frames the fields: what precedes field i (0 to 9), how a
// number is written, what a missing one is, how a text is quoted, what
// ends the record.
struct Frame {
  const std::string_view* before;  // 10 entries
  char* (*number)(float x, char* p);
  std::string_view none;
  std::string_view quote;
  std::string_view end;
};

// CSV: no field can hold a comma, a quote or a line break, so none is
// quoted; lines end in CR LF.
constexpr std::string_view kCsvBefore[] = {"", ",", ",", ",", ",", ",",
                                           ",", ",", ",", ",", ","};
constexpr Frame kCsvFrame{kCsvBefore, WriteShortestFloat, "", "", "\r\n"};
constexpr std::string_view kCsvHeader =
    "lat,lon,utc,distance_km,azimuth_deg,hops,muf_mhz,luf_mhz,"
    "station_luf_mhz,band,model\r\n";

// JSON: one flat object, its members in the order of the CSV columns.
constexpr std::string_view kJsonBefore[] = {
    "{\"lat\":",         ",\"lon\":",         ",\"utc\":",
    ",\"distance_km\":", ",\"azimuth_deg\":", ",\"hops\":",
    ",\"muf_mhz\":",     ",\"luf_mhz\":",     ",\"station_luf_mhz\":",
    ",\"band\":",       ",\"model\":"};
// No line break at the end: MapRecordWriter::Write puts the separator before each record instead.
constexpr Frame kJsonFrame{kJsonBefore, WriteJsonFloat, "null", "\"", "}"};
constexpr Frame kJsonLinesFrame{kJsonBefore, WriteJsonFloat, "null", "\"",
                                "}\n"};

// One record: far end `target` at `hour`.
char* WriteRecord(const Frame& frame, GeoPosition target, int hour,
                  const AreaPath& path, const AreaHour& figures,
                  const PointFigures& drawn, std::string_view model, char* p) {
  // The path and the hour carry separate statuses: with a good path and a failed hour, distance
  // and azimuth are still written while the MUF and both LUFs are left out.
  const bool geometry = path.status == Status::kOk;
  const bool ok = figures.status == Status::kOk;
  // Captures `p` by reference, so each call moves the write position on for the code after it.
  auto number = [&](int field, bool present, float x) {
    p = Copy(frame.before[field], p);
    p = present ? frame.number(x, p) : Copy(frame.none, p);
  };
  number(0, true, target.lat_deg);
  number(1, true, target.lon_deg);
  p = Copy(frame.before[2], p);
  p = WriteSmallWhole(hour, p);
  number(3, geometry, path.distance_km);
  number(4, geometry, path.azimuth_deg);
  // When the hour failed but the path did not, the path's own hop count is written.
  p = Copy(frame.before[5], p);
  // The hour's hops: the itu model's lowest-order mode changes with it.
  p = ok ? WriteSmallWhole(figures.hop_count, p)
         : geometry ? WriteSmallWhole(path.hop_count, p) : Copy(frame.none, p);
  number(6, ok, figures.muf_mhz);
  number(7, ok, figures.luf_mhz);
  // The 0.0f only fills the argument; without a station LUF the field gets frame.none.
  number(8, ok && figures.station_luf_mhz.has_value(),
         figures.station_luf_mhz.value_or(0.0f));
  p = Copy(frame.before[9], p);
  const int band = HighestOpenBand(drawn);
  if (band >= 0) {
    p = Copy(frame.quote, p);
    p = Copy(kBands[static_cast<std::size_t>(band)].name, p);
    p = Copy(frame.quote, p);
  } else {
    p = Copy(frame.none, p);
  }
  p = Copy(frame.before[10], p);
  p = Copy(frame.quote, p);
  p = Copy(model, p);
  p = Copy(frame.quote, p);
  return Copy(frame.end, p);
}

}  // namespace

PointFigures MapPointFigures(const AreaPrediction& area, int hour,
                             std::size_t target, bool station) {
  const AreaHour& h = area.at(hour, target);
  PointFigures figures;
  // A failed point returns early with only `failed` set, so its other figures keep their defaults.
  if (h.status != Status::kOk) {
    figures.failed = true;
    return figures;
  }
  figures.muf_mhz = h.muf_mhz;
  figures.fot_mhz = kFotFactor * h.muf_mhz;
  figures.hops = static_cast<float>(h.hop_count);
  if (!station) {
    figures.luf_mhz = h.luf_mhz;
  } else {
    figures.luf_mhz = h.station_luf_mhz.value_or(h.muf_mhz);
    figures.by_reliability = true;
    // -1 stands for no open band, as 0 is a valid band index.
    figures.open_band = h.highest_open_band.value_or(-1);
    figures.band_rel = h.band_rel.value_or(0.0f);
  }
  return figures;
}

// Adds to the running counts, so each area must be passed exactly once. `total` includes the
// failed ones.
void FailureCount::Add(const AreaPrediction& area) {
  for (const std::vector<AreaHour>& hour : area.hours) {
    total += hour.size();
    for (const AreaHour& h : hour) {
      if (h.status == Status::kOk) continue;
      ++failed;
      ++by_status[static_cast<std::size_t>(h.status)];
    }
  }
}

std::string FailureLine(const FailureCount& count, bool all_hours,
                        std::string_view shown) {
  std::string line = "hfpath: " + std::to_string(count.failed) + " of " +
                     std::to_string(count.total) +
                     (all_hours ? " point-hours" : " points") + " failed:";
  const char* separator = " ";
  // In the order the classic program names them.
  for (const Status status : {Status::kOverflow, Status::kDivisionByZero,
                              Status::kIllegalFunctionCall}) {
    // Kinds that did not occur are skipped. The separator turns into a comma only after the first
    // kind named, giving "failed: A (3), B (2)".
    const std::size_t n = count.by_status[static_cast<std::size_t>(status)];
    if (n == 0) continue;
    line += separator;
    line += StatusMessage(status);
    line += " (" + std::to_string(n) + ")";
    separator = ", ";
  }
  if (count.failed < count.total) {
    line += "; ";
    line += shown;
  }
  line += '\n';
  return line;
}

// `model` is kept as a view, so its text must outlive the writer.
MapRecordWriter::MapRecordWriter(RecordFormat format, bool station,
                                 std::string_view model)
    : format_(format), station_(station), model_(model) {}

bool MapRecordWriter::Begin(Output& out) {
  if (format_ == RecordFormat::kCsv) out.Append(kCsvHeader);
  if (format_ == RecordFormat::kJson) out.Append("[");
  return out.MaybeFlush();
}

bool MapRecordWriter::Write(std::span<const GeoPosition> targets,
                            const AreaPrediction& area, Output& out) {
  const Frame& frame = format_ == RecordFormat::kCsv    ? kCsvFrame
                       : format_ == RecordFormat::kJson ? kJsonFrame
                                                        : kJsonLinesFrame;
  const bool array = format_ == RecordFormat::kJson;
  char record[kRecordRoom];
  // `h` is the UTC hour itself, not an index from 0: first_hour 6 with hour_count 3 gives 6, 7 and
  // 8.
  for (int h = area.first_hour; h < area.first_hour + area.hour_count; ++h) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      // The comma goes before a record, so none trails the last one. `first_` is a member because
      // the array runs on over several Write calls.
      if (array) out.Append(first_ ? "\n" : ",\n");
      first_ = false;
      char* end =
          WriteRecord(frame, targets[i], h, area.paths[i], area.at(h, i),
                      MapPointFigures(area, h, i, station_), model_, record);
      out.Pending()->append(record, end);
      if (!out.MaybeFlush()) return false;
    }
  }
  return true;
}

bool MapRecordWriter::End(Output& out) {
  // The leading line break ends the last record's line; with no records the whole output is "[", a
  // line break and "]", still a valid array.
  if (format_ == RecordFormat::kJson) out.Append("\n]\n");
  return out.MaybeFlush();
}

}  // namespace hfpath
