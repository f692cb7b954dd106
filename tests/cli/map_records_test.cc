// The map's CSV and JSON records, field by field, for far ends that are
// whole, that failed in the geometry or in the hour, and with a station
// open or closed.
#include "cli/map_records.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/output.h"
#include "map/map_picture.h"
#include "hfpath/hfpath.h"

namespace hfpath {
namespace {

constexpr std::optional<float> kNone;
constexpr Status kOk = Status::kOk;
constexpr Status kOverflow = Status::kOverflow;

struct Point {
  GeoPosition target;
  AreaPath path;
  AreaHour hour;
};

// One hour (07 UTC) of the points, in order.
struct Area {
  std::vector<GeoPosition> targets;
  AreaPrediction area;

  explicit Area(const std::vector<Point>& points) {
    area.first_hour = 7;
    area.hour_count = 1;
    area.hours.resize(1);
    for (const Point& p : points) {
      targets.push_back(p.target);
      area.paths.push_back(p.path);
      area.hours[0].push_back(p.hour);
    }
  }

  std::string Records(RecordFormat format, bool station) const {
    Output out;
    MapRecordWriter writer(format, station, "classic");
    EXPECT_TRUE(writer.Begin(out));
    EXPECT_TRUE(writer.Write(targets, area, out));
    EXPECT_TRUE(writer.End(out));
    return out.text();
  }
};

const std::vector<Point> kPoints = {
    // 20m is the highest band between the LUF and the MUF.
    {{10.5f, -20.25f}, {kOk, 1234.5f, 45.25f, 1}, {kOk, 14.5f, 3.25f, kNone, 1, {}, {}}},
    // The geometry failed: no figure at all.
    {{-0.5f, 179.5f}, {kOverflow, 0, 0, 0}, {kOverflow, 0, 0, kNone, 0, {}, {}}},
    // The hour failed: the geometry stays.
    {{45.0f, 0.0f}, {kOk, 100.0f, 0.0f, 2}, {kOverflow, 0, 0, kNone, 0, {}, {}}},
    // Open below every band.
    {{-89.5f, 0.5f}, {kOk, 20000.0f, 180.0f, 12}, {kOk, 1.5f, 0.25f, kNone, 12, {}, {}}},
};

TEST(MapRecords, CsvWithoutAStation) {
  EXPECT_EQ(Area(kPoints).Records(RecordFormat::kCsv, false),
            "lat,lon,utc,distance_km,azimuth_deg,hops,muf_mhz,luf_mhz,"
            "station_luf_mhz,band,model\r\n"
            "10.5,-20.25,7,1234.5,45.25,1,14.5,3.25,,20m,classic\r\n"
            "-0.5,179.5,7,,,,,,,,classic\r\n"
            "45,0,7,100,0,2,,,,,classic\r\n"
            "-89.5,0.5,7,20000,180,12,1.5,0.25,,,classic\r\n");
}

// Whole floats as hfpath predict's JSON writes them ("20000.0"); the hour
// and the hops as JSON integers.
TEST(MapRecords, JsonWithoutAStation) {
  EXPECT_EQ(
      Area(kPoints).Records(RecordFormat::kJson, false),
      "[\n"
      "{\"lat\":10.5,\"lon\":-20.25,\"utc\":7,\"distance_km\":1234.5,"
      "\"azimuth_deg\":45.25,\"hops\":1,\"muf_mhz\":14.5,\"luf_mhz\":3.25,"
      "\"station_luf_mhz\":null,\"band\":\"20m\",\"model\":\"classic\"},\n"
      "{\"lat\":-0.5,\"lon\":179.5,\"utc\":7,\"distance_km\":null,"
      "\"azimuth_deg\":null,\"hops\":null,\"muf_mhz\":null,\"luf_mhz\":null,"
      "\"station_luf_mhz\":null,\"band\":null,\"model\":\"classic\"},\n"
      "{\"lat\":45.0,\"lon\":0.0,\"utc\":7,\"distance_km\":100.0,"
      "\"azimuth_deg\":0.0,\"hops\":2,\"muf_mhz\":null,\"luf_mhz\":null,"
      "\"station_luf_mhz\":null,\"band\":null,\"model\":\"classic\"},\n"
      "{\"lat\":-89.5,\"lon\":0.5,\"utc\":7,\"distance_km\":20000.0,"
      "\"azimuth_deg\":180.0,\"hops\":12,\"muf_mhz\":1.5,\"luf_mhz\":0.25,"
      "\"station_luf_mhz\":null,\"band\":null,\"model\":\"classic\"}\n"
      "]\n");
}

// With a station the band is the engine's highest band of reliability 0.5
// and up; none where no band reaches it.
TEST(MapRecords, ReliabilityDecidesTheBand) {
  const std::vector<Point> points = {
      {{1.0f, 2.0f}, {kOk, 500.0f, 90.0f, 1}, {kOk, 14.5f, 3.25f, 7.5f, 1, 5, 0.7f}},
      {{1.0f, 3.0f}, {kOk, 600.0f, 90.0f, 1}, {kOk, 14.5f, 3.25f, 14.2f, 1, {}, 0.1f}},
      {{1.0f, 4.0f}, {kOk, 700.0f, 90.0f, 1}, {kOk, 14.5f, 3.25f, kNone, 1, {}, {}}},
  };
  const Area area(points);
  EXPECT_EQ(area.Records(RecordFormat::kCsv, true),
            "lat,lon,utc,distance_km,azimuth_deg,hops,muf_mhz,luf_mhz,"
            "station_luf_mhz,band,model\r\n"
            "1,2,7,500,90,1,14.5,3.25,7.5,20m,classic\r\n"
            "1,3,7,600,90,1,14.5,3.25,14.2,,classic\r\n"
            "1,4,7,700,90,1,14.5,3.25,,,classic\r\n");

  const PointFigures closed = MapPointFigures(area.area, 7, 2, true);
  EXPECT_FALSE(closed.failed);
  EXPECT_EQ(closed.luf_mhz, closed.muf_mhz);
  EXPECT_EQ(HighestOpenBand(closed), -1);
  EXPECT_EQ(HighestOpenBand(MapPointFigures(area.area, 7, 0, true)), 5);
  EXPECT_EQ(MapPointFigures(area.area, 7, 1, true).band_rel, 0.1f);
  // Without the station the plain LUF is in effect.
  EXPECT_EQ(MapPointFigures(area.area, 7, 2, false).luf_mhz, 3.25f);
  EXPECT_EQ(MapPointFigures(area.area, 7, 0, true).fot_mhz, 0.85f * 14.5f);
  EXPECT_TRUE(MapPointFigures(Area(kPoints).area, 7, 2, false).failed);
}

// The hours are written as they come, one area after another: every far
// end at 07 UTC, then every far end at 08 UTC, in one array or one object
// a line.
TEST(MapRecords, HoursStreamOneAfterAnother) {
  const std::vector<Point> points = {
      {{1.0f, 2.0f}, {kOk, 500.0f, 90.0f, 1}, {kOk, 14.5f, 3.25f, kNone, 1, {}, {}}},
      {{1.0f, 3.0f}, {kOk, 600.0f, 90.0f, 1}, {kOverflow, 0, 0, kNone, 0, {}, {}}},
  };
  Area seven(points);
  Area eight(points);
  eight.area.first_hour = 8;
  auto records = [&](RecordFormat format) {
    Output out;
    MapRecordWriter writer(format, false, "classic");
    EXPECT_TRUE(writer.Begin(out));
    EXPECT_TRUE(writer.Write(seven.targets, seven.area, out));
    EXPECT_TRUE(writer.Write(eight.targets, eight.area, out));
    EXPECT_TRUE(writer.End(out));
    return out.text();
  };
  const std::string kFirst =
      "{\"lat\":1.0,\"lon\":2.0,\"utc\":7,\"distance_km\":500.0,"
      "\"azimuth_deg\":90.0,\"hops\":1,\"muf_mhz\":14.5,\"luf_mhz\":3.25,"
      "\"station_luf_mhz\":null,\"band\":\"20m\",\"model\":\"classic\"}";
  const std::string kLast =
      "{\"lat\":1.0,\"lon\":3.0,\"utc\":8,\"distance_km\":600.0,"
      "\"azimuth_deg\":90.0,\"hops\":1,\"muf_mhz\":null,\"luf_mhz\":null,"
      "\"station_luf_mhz\":null,\"band\":null,\"model\":\"classic\"}";
  const std::string json = records(RecordFormat::kJson);
  EXPECT_TRUE(json.starts_with("[\n" + kFirst + ",\n")) << json;
  EXPECT_TRUE(json.ends_with(",\n" + kLast + "\n]\n")) << json;
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 6);
  const std::string lines = records(RecordFormat::kJsonLines);
  EXPECT_TRUE(lines.starts_with(kFirst + "\n")) << lines;
  EXPECT_TRUE(lines.ends_with("}\n" + kLast + "\n")) << lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);
  EXPECT_EQ(records(RecordFormat::kCsv),
            "lat,lon,utc,distance_km,azimuth_deg,hops,muf_mhz,luf_mhz,"
            "station_luf_mhz,band,model\r\n"
            "1,2,7,500,90,1,14.5,3.25,,20m,classic\r\n"
            "1,3,7,600,90,1,,,,,classic\r\n"
            "1,2,8,500,90,1,14.5,3.25,,20m,classic\r\n"
            "1,3,8,600,90,1,,,,,classic\r\n");
}

// Failures are counted over the hours as they come, by kind.
TEST(MapRecords, FailuresAreCountedHourByHour) {
  constexpr Status kDivision = Status::kDivisionByZero;
  FailureCount count;
  count.Add(Area(kPoints).area);  // two of four failed, by overflow
  EXPECT_EQ(FailureLine(count, false, "drawn as no data"),
            "hfpath: 2 of 4 points failed: Overflow (2); drawn as no data\n");
  count.Add(Area(std::vector<Point>{{{1.0f, 2.0f}, {kDivision, 0, 0, 0}, {kDivision, 0, 0, kNone, 0, {}, {}}}}).area);
  EXPECT_EQ(FailureLine(count, true, "written with empty figures"),
            "hfpath: 3 of 5 point-hours failed: Overflow (2), Division by zero "
            "(1); written with empty figures\n");
  FailureCount all;
  all.Add(Area(std::vector<Point>{kPoints[1], kPoints[2]}).area);
  EXPECT_EQ(FailureLine(all, false, "drawn as no data"),
            "hfpath: 2 of 2 points failed: Overflow (2)\n");
}

TEST(MapRecords, NoPointsGiveTheHeaderOrAnEmptyArray) {
  const Area none({});
  EXPECT_EQ(none.Records(RecordFormat::kCsv, false),
            "lat,lon,utc,distance_km,azimuth_deg,hops,muf_mhz,luf_mhz,"
            "station_luf_mhz,band,model\r\n");
  EXPECT_EQ(none.Records(RecordFormat::kJson, false), "[\n]\n");
}

}  // namespace
}  // namespace hfpath
