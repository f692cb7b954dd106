// The writers of hfpath predict on a path record made by hand.  CSV and
// JSON are read back by Python's csv and json modules, so what a script
// would read is what was meant; every number must read back to the float
// it was written from.
#include "cli/json_text.h"
#include "cli/writers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli_harness.h"
#include "cli/station_options.h"
#include "text/color.h"

namespace hfpath {
namespace {

using test_support::RunPython;

struct Record {
  Place from{"Home, \"the shack\"", 40.5f, -75.0f, ""};
  Place to{"JO01", 51.5f, 1.0f, ""};
  PathReport report;
  // The band figures a station's hours point to.
  std::array<std::array<BandFigures, kBandCount>, 24> figures{};

  Record(const Record&) = delete;
  Record() {
    PathReport& r = report;
    r.from = &from;
    r.to = &to;
    r.date = {2026, 6, 21};
    r.sunspot_number = 104.96f;
    r.distance_km = 5693.8125f;
    r.distance_miles = 3538.0f;
    r.azimuth_deg = 50.25f;
    r.hops = 2.0f;
    r.min_hops = r.max_hops = 2;
    r.elevation_deg = 7.4f;
    for (size_t h = 0; h < r.hours.size(); ++h) {
      HourReport& hour = r.hours[h];
      hour.hops = 2;
      hour.elevation_deg = 7.4f;
      hour.muf_mhz = 8.0f + 0.7f * static_cast<float>(h);
      hour.luf_mhz = 1.2f * static_cast<float>(h);
      hour.fot_mhz = kFotFactor * hour.muf_mhz;
      hour.open = hour.luf_mhz < hour.muf_mhz;
      for (size_t b = 0; b < kBandCount; ++b) {
        hour.bands[b] = BandStateAt(kBands[b].freq_mhz, hour.muf_mhz,
                                    hour.fot_mhz, hour.luf_mhz);
      }
    }
    r.from_sun.declination_deg = 22.649f;
    r.from_sun.equation_of_time_min = -1.772f;
    r.from_sun.sunrise_utc_min = 9 * 60 + 37;
    r.from_sun.sunset_utc_min = 26;
    r.from_sun.sunrise_azimuth_deg = 59.8f;
    r.from_sun.sunset_azimuth_deg = 300.2f;
    r.to_sun.declination_deg = 22.649f;  // polar day: no times, no azimuths
    r.to_sun.equation_of_time_min = -1.772f;
    r.darkness_path = DarknessPath::kEast;
  }
};

// The record as the long path with a station in effect: a station LUF in
// the even hours, closed in the odd ones.
void MakeLongWithStation(Record& r, const Station& station) {
  r.report.path = PathKind::kLong;
  r.report.station = &station;
  for (size_t h = 0; h < r.report.hours.size(); ++h) {
    HourReport& hour = r.report.hours[h];
    hour.station_luf_mhz.reset();
    if (h % 2 == 0) hour.station_luf_mhz = 1.0f + 0.3f * static_cast<float>(h);
    hour.open = hour.station_luf_mhz.has_value();
    hour.band_figures = r.figures[h];
  }
}

const Station kStation{{5.0f, 2.5f, -3.0f, 13.0f, {}, {}, {}, {}}, StationMode::kFt8};

// Keeps the call order the writers rely on: Begin once, Write for each path, End once, with
// everything appended to one string. An empty list still runs Begin and End.
std::string Write(PathWriter& writer, const std::vector<const PathReport*>& paths) {
  std::string out;
  writer.Begin(&out);
  for (const PathReport* path : paths) writer.Write(*path, &out);
  writer.End(&out);
  return out;
}

// Accepts the text only if the number uses it up to the last character, so a trailing unit or
// blank fails. A text that does not parse records a failure and gives 0. from_chars ignores the
// locale, so the decimal sign is a point everywhere.
float ReadFloat(const std::string& text) {
  float x = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
  return x;
}

// Python reads the CSV and hands the rows back as a JSON list of lists.
constexpr char kReadCsv[] = R"(
import csv, json, sys
with open(sys.argv[1], newline='') as f:
    rows = list(csv.reader(f, strict=True))
print(json.dumps(rows))
)";

TEST(CsvWriter, PythonReadsEveryFieldBack) {
  Record a;
  Record b;
  b.to = Place{"Tokyo", 35.6875f, 139.75f, ""};
  MakeLongWithStation(b, kStation);
  const std::unique_ptr<PathWriter> writer = MakeCsvWriter();
  const std::string csv = Write(*writer, {&a.report, &b.report});

  // RFC 4180: every line ends in CR LF.
  size_t lines = 0;
  for (size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '\n') {
      ++lines;
      EXPECT_TRUE(i > 0 && csv[i - 1] == '\r') << "bare line feed at " << i;
    }
  }
  EXPECT_EQ(lines, 1u + 2u * 24u);

  const auto rows = nlohmann::json::parse(RunPython(kReadCsv, csv));
  ASSERT_EQ(rows.size(), 1u + 2u * 24u);
  const std::vector<std::string> header = {
      "from", "to", "from_lat", "from_lon", "to_lat", "to_lon", "date", "ssn",
      "distance_km", "azimuth_deg", "hops", "utc", "muf_mhz", "fot_mhz",
      "luf_mhz", "open", "path", "station_luf_mhz", "ssn_old_scale",
      "ssn_table", "model", "best_band", "best_rel"};
  EXPECT_EQ(rows[0].get<std::vector<std::string>>(), header);
  for (size_t i = 1; i < rows.size(); ++i) {
    const auto row = rows[i].get<std::vector<std::string>>();
    ASSERT_EQ(row.size(), header.size()) << i;
    const Record& rec = i <= 24 ? a : b;
    const size_t hour = (i - 1) % 24;
    const HourReport& h = rec.report.hours[hour];
    EXPECT_EQ(row[0], "Home, \"the shack\"");
    EXPECT_EQ(row[1], rec.to.label);
    EXPECT_EQ(ReadFloat(row[2]), 40.5f);
    EXPECT_EQ(ReadFloat(row[3]), -75.0f);
    EXPECT_EQ(ReadFloat(row[4]), rec.to.lat_deg);
    EXPECT_EQ(ReadFloat(row[5]), rec.to.lon_deg);
    EXPECT_EQ(row[6], "2026-06-21");
    EXPECT_EQ(ReadFloat(row[7]), 104.96f);
    EXPECT_EQ(ReadFloat(row[8]), 5693.8125f);
    EXPECT_EQ(ReadFloat(row[9]), 50.25f);
    EXPECT_EQ(row[10], "2");
    EXPECT_EQ(row[11], std::to_string(hour));
    EXPECT_EQ(ReadFloat(row[12]), h.muf_mhz) << i;
    EXPECT_EQ(ReadFloat(row[13]), h.fot_mhz) << i;
    EXPECT_EQ(ReadFloat(row[14]), h.luf_mhz) << i;
    EXPECT_EQ(row[15], h.open ? "true" : "false") << i;
    EXPECT_EQ(row[16], i <= 24 ? "short" : "long") << i;
    if (h.station_luf_mhz) {
      EXPECT_EQ(ReadFloat(row[17]), *h.station_luf_mhz) << i;
    } else {
      EXPECT_EQ(row[17], "") << i;
    }
    EXPECT_EQ(row[18], "") << i;  // no table gave the solar level
    EXPECT_EQ(row[19], "") << i;
    EXPECT_EQ(row[20], "classic") << i;
  }
  EXPECT_TRUE(b.report.hours[0].station_luf_mhz.has_value());
  // The hours include closed ones, so both values of `open` are seen.
  EXPECT_FALSE(a.report.hours[23].open);
  EXPECT_TRUE(a.report.hours[0].open);
  // Numbers are the shortest texts: 8 + 0.7 is the float 8.69999981.
  EXPECT_NE(csv.find(",8.7,"), std::string::npos);
}

// A reliability is written to 0.01, as the shortest text of the float
// round(100 rel) / 100, in the best band's column and in each band's.
TEST(CsvWriter, ReliabilitiesToTheHundredth) {
  const std::vector<float> rels = {0.0f,   0.004f, 0.005f,  0.015f, 0.07f,
                                   0.125f, 0.29f,  0.4999f, 0.5f,   0.57f,
                                   0.994f, 0.995f, 0.999f,  1.0f};
  Record r;
  MakeLongWithStation(r, kStation);
  for (size_t h = 0; h < r.report.hours.size(); ++h) {
    HourReport& hour = r.report.hours[h];
    hour.best_band = h % kBandCount;
    for (size_t b = 0; b < kBandCount; ++b) {
      r.figures[h][b].rel = rels[(h + b) % rels.size()];
    }
  }
  const auto text_of = [](float rel) {
    char text[32];
    const float rounded = std::round(rel * 100.0f) / 100.0f;
    return std::string(text, std::to_chars(text, text + sizeof text, rounded).ptr);
  };
  for (bool per_band : {false, true}) {
    const std::unique_ptr<PathWriter> writer = MakeCsvWriter(per_band);
    const auto rows = nlohmann::json::parse(RunPython(kReadCsv, Write(*writer, {&r.report})));
    const size_t per_hour = per_band ? kBandCount : 1;
    ASSERT_EQ(rows.size(), 1 + 24 * per_hour);
    for (size_t i = 1; i < rows.size(); ++i) {
      const auto row = rows[i].get<std::vector<std::string>>();
      const HourReport& hour = r.report.hours[(i - 1) / per_hour];
      const size_t band = per_band ? (i - 1) % per_hour : *hour.best_band;
      const size_t column = per_band ? 24 : 22;  // rel, best_rel
      ASSERT_GT(row.size(), column);
      EXPECT_EQ(row[column], text_of(hour.band_figures[band].rel)) << i;
    }
  }
}

// Python checks the JSON types that matter to a reader and hands the data
// back as JSON of its own.
constexpr char kReadJson[] = R"(
import json, sys
with open(sys.argv[1]) as f:
    text = f.read()
if sys.argv[1].endswith('input') and text.startswith('['):
    paths = json.loads(text)
else:
    paths = [json.loads(line) for line in text.splitlines()]
for p in paths:
    assert type(p['distance_miles']) is int and type(p['hops']) is int
    for h in p['hours']:
        assert type(h['utc']) is int and type(h['open']) is bool
print(json.dumps(paths))
)";

TEST(JsonWriter, PythonReadsArraysAndLinesBack) {
  Record a;
  Record b;
  b.to = Place{"Tokyo", 35.6875f, 139.75f, ""};
  MakeLongWithStation(b, kStation);
  for (bool lines : {false, true}) {
    const std::unique_ptr<PathWriter> writer = MakeJsonWriter(lines);
    const std::string text = Write(*writer, {&a.report, &b.report});
    if (lines) {
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    }
    const auto paths = nlohmann::json::parse(RunPython(kReadJson, text));
    ASSERT_EQ(paths.size(), 2u) << lines;
    const auto& p = paths[0];
    EXPECT_EQ(p["from"]["label"], "Home, \"the shack\"");
    EXPECT_EQ(p["from"]["lat"].get<float>(), 40.5f);
    EXPECT_EQ(p["from"]["lon"].get<float>(), -75.0f);
    EXPECT_EQ(paths[1]["to"]["label"], "Tokyo");
    EXPECT_EQ(paths[1]["to"]["lon"].get<float>(), 139.75f);
    EXPECT_EQ(p["date"], "2026-06-21");
    EXPECT_EQ(p["ssn"].get<float>(), 104.96f);
    EXPECT_EQ(p["distance_km"].get<float>(), 5693.8125f);
    EXPECT_EQ(p["distance_miles"], 3538);
    EXPECT_EQ(p["azimuth_deg"].get<float>(), 50.25f);
    EXPECT_EQ(p["hops"], 2);
    EXPECT_EQ(p["elevation_deg"].get<float>(), 7.4f);
    ASSERT_EQ(p["hours"].size(), 24u);
    for (size_t hour = 0; hour < 24; ++hour) {
      const auto& h = p["hours"][hour];
      const HourReport& want = a.report.hours[hour];
      EXPECT_EQ(h["utc"], hour);
      EXPECT_EQ(h["muf_mhz"].get<float>(), want.muf_mhz) << hour;
      EXPECT_EQ(h["fot_mhz"].get<float>(), want.fot_mhz) << hour;
      EXPECT_EQ(h["luf_mhz"].get<float>(), want.luf_mhz) << hour;
      EXPECT_EQ(h["open"], want.open) << hour;
      std::vector<std::string> bands;
      for (size_t b = 0; b < kBandCount; ++b) {
        if (want.bands[b] != BandState::kClosed) {
          bands.emplace_back(kBands[b].name);
        }
      }
      EXPECT_EQ(h["bands"].get<std::vector<std::string>>(), bands) << hour;
    }
    // Hour 5: MUF 11.5, FOT 9.775, LUF 6, so 40 m and 30 m are open, 60 m
    // and 20 m are not.
    EXPECT_EQ(p["hours"][5]["bands"].get<std::vector<std::string>>(),
              (std::vector<std::string>{"40m", "30m"}));
    const auto& from_sun = p["sun"]["from"];
    EXPECT_EQ(from_sun["declination_deg"].get<float>(), 22.649f);
    EXPECT_EQ(from_sun["equation_of_time_min"].get<float>(), -1.772f);
    EXPECT_EQ(from_sun["sunrise_utc"], "09:37");
    EXPECT_EQ(from_sun["sunset_utc"], "00:26");
    EXPECT_EQ(from_sun["sunrise_azimuth_deg"].get<float>(), 59.8f);
    EXPECT_EQ(from_sun["sunset_azimuth_deg"].get<float>(), 300.2f);
    const auto& to_sun = p["sun"]["to"];
    EXPECT_TRUE(to_sun["sunrise_utc"].is_null());
    EXPECT_TRUE(to_sun["sunset_utc"].is_null());
    EXPECT_TRUE(to_sun["sunrise_azimuth_deg"].is_null());
    EXPECT_EQ(p["darkness_path"], "east");
    // Without a station: "short", a null station and null station LUFs.
    EXPECT_EQ(p["path"], "short");
    EXPECT_TRUE(p["station"].is_null());
    EXPECT_TRUE(p["hours"][0]["station_luf_mhz"].is_null());
    const auto& q = paths[1];
    EXPECT_EQ(q["path"], "long");
    EXPECT_EQ(q["station"]["power_w"].get<float>(), 5.0f);
    EXPECT_EQ(q["station"]["gain_dbi"].get<float>(), 2.5f);
    EXPECT_EQ(q["station"]["far_gain_dbi"].get<float>(), -3.0f);
    EXPECT_EQ(q["station"]["mode"], "ft8");
    EXPECT_EQ(q["station"]["snr_dbhz"].get<float>(), 13.0f);
    for (size_t hour = 0; hour < 24; ++hour) {
      const auto& h = q["hours"][hour];
      const HourReport& want = b.report.hours[hour];
      if (want.station_luf_mhz) {
        EXPECT_EQ(h["station_luf_mhz"].get<float>(), *want.station_luf_mhz);
      } else {
        EXPECT_TRUE(h["station_luf_mhz"].is_null()) << hour;
      }
      EXPECT_EQ(h["open"], want.open) << hour;
    }
    // The shortest float texts, not the double's 21.47134017944336 kind.
    EXPECT_NE(text.find("\"ssn\":104.96,"), std::string::npos);
  }
}

TEST(JsonWriter, WritesWhatNlohmannWritesForTheSameDocument) {
  // The writer makes its text without a document; nlohmann-json, reading
  // it back with float numbers and writing it again, must give the same
  // bytes: numbers, escapes, replaced bytes and the order of the fields.
  Record a;
  a.from.label = "Tab\there \"q\" \\ \x01 caf\xc3\xa9 \xff end";
  a.report.sunspot_number = 0.1f;
  a.report.hours[3].muf_mhz = 1e-7f;
  a.report.hours[4].muf_mhz = 3.0f;
  a.report.hours[5].muf_mhz = -0.0f;
  a.report.hours[6].muf_mhz = 123456789.0f;
  Record b;
  Station station = kStation;
  station.settings.from_antenna = Antenna{AntennaKind::kYagi, 15.0f};
  station.settings.to_antenna = Antenna{AntennaKind::kIsotrope, 0.0f};
  MakeLongWithStation(b, station);
  b.figures[0][2] = {5.36f, -12.34f, 0.456f, false, 7.25f, 0.0f};
  for (const bool lines : {false, true}) {
    const std::unique_ptr<PathWriter> writer = MakeJsonWriter(lines);
    const std::string text = Write(*writer, {&a.report, &b.report});
    std::string again;
    if (lines) {
      size_t start = 0;
      for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        again += Json::parse(text.substr(start, end - start))
                     .dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
      }
    } else {
      const Json paths = Json::parse(text);
      again = "[";
      for (size_t i = 0; i < paths.size(); ++i) {
        again += (i == 0 ? "\n" : ",\n") +
                 paths[i].dump(-1, ' ', false, Json::error_handler_t::replace);
      }
      again += "\n]\n";
    }
    EXPECT_EQ(text, again) << (lines ? "jsonl" : "json");
  }
}

TEST(JsonWriter, ArrayWithoutPathsIsStillJson) {
  // A failure in the first path ends the run with the array closed.
  const std::unique_ptr<PathWriter> writer = MakeJsonWriter(false);
  // With an empty list the writer gets Begin and End without a Write between them, and that alone
  // has to make a valid, empty array.
  const auto paths = nlohmann::json::parse(RunPython(kReadJson, Write(*writer, {})));
  EXPECT_TRUE(paths.is_array());
  EXPECT_EQ(paths.size(), 0u);
}

TEST(TableWriter, HeaderAndAlignedRows) {
  Record a;
  const std::unique_ptr<PathWriter> writer = MakeTableWriter({});
  const std::string text = Write(*writer, {&a.report});
  const std::string head =
      "From     Home, \"the shack\"  40.5,-75\n"
      "To       JO01  51.5,1\n"
      "Date     2026-06-21  SSN 104.96  model classic\n"
      "Path     5694 km  3538 miles  azimuth 50.2  hops 2\n"
      "Sun UTC  from: sunrise 09:37 sunset 00:26   to: sunrise none sunset none\n"
      "\n"
      "UTC   MUF   FOT   LUF  open\n"
      " 00   8.0   6.8   0.0  yes\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // MUF 8 + 0.7 x 6 = 12.2, FOT 10.37, LUF 7.2; at 23 the LUF is 27.6.
  EXPECT_NE(text.find("\n 06  12.2  10.4   7.2  yes\n"), std::string::npos);
  EXPECT_NE(text.find("\n 23  24.1  20.5  27.6  no\n"), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

// Figures too wide for their column push the row on, but never run into
// the column before.
TEST(TableWriter, ColumnsStayApartForAnyFigure) {
  Record a;
  MakeLongWithStation(a, kStation);
  HourReport& hour = a.report.hours[0];
  hour.muf_mhz = 12345.6f;
  hour.fot_mhz = 10493.7f;
  hour.luf_mhz = 123456.7f;
  hour.station_luf_mhz = 1e9f;
  const std::unique_ptr<PathWriter> writer = MakeTableWriter({});
  const std::string text = Write(*writer, {&a.report});
  EXPECT_NE(text.find("\n 00 12345.6 10493.7 123456.7 1000000000.0 "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n 01   8.7   7.4   1.2     - "), std::string::npos);
}

TEST(TableWriter, StationLineAndColumn) {
  Record a;
  MakeLongWithStation(a, kStation);
  Station snr_only = kStation;
  snr_only.mode.reset();
  snr_only.settings.snr_dbhz = 30.5f;
  Record b;
  MakeLongWithStation(b, snr_only);
  const std::unique_ptr<PathWriter> writer = MakeTableWriter({});
  const std::string text = Write(*writer, {&a.report, &b.report});
  const std::string head =
      "Path     5694 km  3538 miles  azimuth 50.2  hops 2  long path\n"
      "Sun UTC  from: sunrise 09:37 sunset 00:26   to: sunrise none sunset none\n"
      "station: 5 W, 2.5 dBi / -3 dBi, FT8 (13 dB-Hz), residential noise\n"
      "\n"
      "UTC   MUF   FOT   LUF  SLUF  best   rel  open\n"
      " 00   8.0   6.8   0.0   1.0     -     -  yes\n"
      " 01   8.7   7.4   1.2     -     -     -  no\n";
  EXPECT_NE(text.find(head), std::string::npos) << text;
  EXPECT_NE(text.find("\n 22  23.4  19.9  26.4   7.6     -     -  yes\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nstation: 5 W, 2.5 dBi / -3 dBi, 30.5 dB-Hz, residential noise\n"),
            std::string::npos);
}

}  // namespace
}  // namespace hfpath
namespace hfpath {
namespace {

// The line of `text` that starts with `start`.
std::string LineStarting(const std::string& text, const std::string& start) {
  // The line feed in front ties the match to the start of a line, which also means the very first
  // line of the text cannot be found.
  const size_t at = text.find("\n" + start);
  if (at == std::string::npos) return "<none>";
  // The length leaves out the closing line feed: with line feeds at 10 and 20, characters 11 to 19
  // are returned. If no line feed follows, the length becomes huge and substr stops at the end of
  // the text.
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(BandsWriter, GridOfBandsByHourWithTheCurrentHourMarked) {
  Record a;
  WriterOptions options;
  options.current_hour = 5;
  // The temporary writer lives until the end of this statement, long enough for Write to finish
  // with it.
  const std::string text = Write(*MakeBandsWriter(options), {&a.report});
  // 40 m (7.1 MHz): hour 0 MUF 8, FOT 6.8: open above the FOT; hours 1 to 5
  // at or below it; from hour 6 the LUF (7.2) is above the band.
  const std::string row = LineStarting(text, "40m ");
  EXPECT_EQ(row, "40m    +  #  #  #  #  #  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .");
  // Labels fill five columns and each hour three, right-aligned, so one-digit and two-digit hours
  // line up with the cells below.
  EXPECT_EQ(LineStarting(text, "UTC "),
            "UTC    0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23");
  // The "v" stands above hour 5's column.
  const std::string mark = LineStarting(text, "      ");
  // Five label columns, three for each of hours 0 to 4, and two blanks inside hour 5's own cell
  // put the mark at index 22.
  EXPECT_EQ(mark.find('v'), 5 + 3 * 5 + 2);
  // Nothing follows the mark, not even blanks to fill the row.
  EXPECT_EQ(mark.find('v'), mark.size() - 1);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);

  const std::string unmarked = Write(*MakeBandsWriter({}), {&a.report});
  // Without a current hour the marker line is left out, rather than written blank.
  EXPECT_EQ(LineStarting(unmarked, "      "), "<none>");
}

TEST(BandsWriter, ColoursCellsAndShowsTheCurrentHourReversed) {
  Record a;
  WriterOptions options;
  options.color = true;
  options.current_hour = 5;
  const std::string text = Write(*MakeBandsWriter(options), {&a.report});
  const std::string row = LineStarting(text, "40m ");
  // One sequence for each run of cells that look alike, a reset at the end.
  const std::string reset(kSgrReset);
  // Four runs: hour 0 in yellow, hours 1 to 4 in green, hour 5 in reversed green, hours 6 to 23
  // dimmed. Hour 5 has the same "#" as its neighbours, but its reversal splits it off. The reset
  // before each new run stops the reversal from leaking into later cells, and the label stays
  // uncoloured.
  const std::string expected =
      "40m  " + std::string(kSgrYellow) + "  +" +
      reset + std::string(kSgrGreen) + "  #  #  #  #" +
      reset + std::string(kSgrReverse) + std::string(kSgrGreen) + "  #" +
      reset + std::string(kSgrDim) +
      "  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  ." + reset;
  EXPECT_EQ(row, expected);
}

}  // namespace
}  // namespace hfpath
