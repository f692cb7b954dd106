// The area call against PredictPath, far end by far end and bit for bit,
// and its independence of the number of threads and of the hours asked.
#include "hfpath/hfpath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/classic.h"
#include "model/door.h"

namespace hfpath {
namespace {

uint32_t Bits(float x) { return std::bit_cast<uint32_t>(x); }

PredictionInput Station(GeoPosition at) {
  PredictionInput input;
  input.from = at;
  input.month = 6;
  input.day = 21;
  input.sunspot_number = 104.96f;
  return input;
}

AreaPrediction Area(const PredictionInput& station,
                    const std::vector<GeoPosition>& targets, int first_hour,
                    int hour_count, int jobs,
                    const StationSettings* settings = nullptr) {
  AreaRequest request;
  request.path = station;
  if (settings != nullptr) request.path.station = *settings;
  request.to = targets;
  request.first_hour = first_hour;
  request.hour_count = hour_count;
  request.jobs = jobs;
  return PredictArea(request);
}

// Every far end of a 24-hour area against PredictPath for the same two
// places: the same bits in every hour PredictPath gives (the station LUF
// too, with `settings`), and a failure of the same kind where PredictPath
// stops.  Returns how many far ends PredictPath predicted without a
// failure.
int ExpectSameAsPredictPath(const PredictionInput& station,
                            const std::vector<GeoPosition>& targets,
                            const StationSettings* settings = nullptr) {
  const AreaPrediction area = Area(station, targets, 0, 24, 3, settings);
  int ok = 0;
  int stationed = 0;  // hours open for the station
  for (size_t i = 0; i < targets.size(); ++i) {
    PredictionInput input = station;
    if (settings != nullptr) input.station = *settings;
    input.to = targets[i];
    // The engine's own record keeps what the hours before a failure formed.
    const ClassicPrediction p = PredictClassic(ClassicInputOf(input));
    // The station's figures are the public call's.
    const PathPrediction q = PredictPath(input);
    const std::string where = "far end " + std::to_string(targets[i].lat_deg) +
                              "," + std::to_string(targets[i].lon_deg);
    const AreaPath& path = area.paths[i];
    if (p.failure && p.failure->stage == FailureStage::kGeometry) {
      EXPECT_EQ(path.status, StatusOf(p.failure->kind)) << where;
      continue;
    }
    if (path.status != Status::kOk) {
      ADD_FAILURE() << where << ": failed where PredictPath did not";
      continue;
    }
    EXPECT_EQ(Bits(path.distance_km), Bits(p.PathDistanceKm)) << where;
    EXPECT_EQ(Bits(path.azimuth_deg), Bits(p.PathAzimuth)) << where;
    EXPECT_EQ(static_cast<float>(path.hop_count), p.HopCount) << where;
    int hours = 24;
    if (p.failure && p.failure->stage == FailureStage::kHour) {
      hours = p.failure->hour;
      EXPECT_EQ(area.at(hours, i).status, StatusOf(p.failure->kind))
          << where;
    }
    for (int h = 0; h < hours; ++h) {
      const AreaHour& a = area.at(h, i);
      const HourPrediction& e = p.hours[static_cast<size_t>(h)];
      EXPECT_EQ(a.status, Status::kOk) << where << " hour " << h;
      EXPECT_EQ(Bits(a.muf_mhz), Bits(e.PathMuf)) << where << " hour " << h;
      EXPECT_EQ(Bits(a.luf_mhz), Bits(e.PathLuf)) << where << " hour " << h;
      const std::optional<float> luf =
          q.ok() ? q.hours[static_cast<size_t>(h)].station_luf_mhz : std::nullopt;
      EXPECT_EQ(a.station_luf_mhz.has_value(), luf.has_value())
          << where << " hour " << h;
      EXPECT_EQ(Bits(a.station_luf_mhz.value_or(0.0f)), Bits(luf.value_or(0.0f)))
          << where << " hour " << h;
      if (settings != nullptr) stationed += luf.has_value();
    }
    if (!p.failure) ++ok;
  }
  if (settings != nullptr) {
    EXPECT_GT(stationed, 0) << "no hour open for the station";
  }
  return ok;
}

TEST(Area, EqualsPredictPathAtATableOfFarEnds) {
  const GeoPosition station{40.7f, -74.0f};
  const std::vector<GeoPosition> targets = {
      {51.5f, -0.1f},      // London
      {-33.9f, 151.2f},    // Sydney
      {40.7f, -74.0f},     // the station itself
      {-40.7f, 106.0f},    // its antipode
      {-40.5f, 105.5f},    // beside the antipode
      {90.0f, 0.0f},       // the poles
      {-90.0f, 0.0f},
      {0.0f, 180.0f},      // the date line, from both sides
      {0.0f, -180.0f},
      {65.0f, 179.9f},
      {65.0f, -179.9f},
      {40.7f, -73.0f},     // a short hop East
      {20.0f, -74.0f},     // due South along the meridian
      {0.0f, 0.0f},
  };
  EXPECT_GE(ExpectSameAsPredictPath(Station(station), targets), 10);
}

TEST(Area, EqualsPredictPathAtRandomFarEndsWithAndWithoutAStation) {
  std::mt19937 random(20261222);
  std::uniform_real_distribution<float> lat(-90.0f, 90.0f);
  std::uniform_real_distribution<float> lon(-180.0f, 180.0f);
  std::vector<GeoPosition> targets(400);
  for (GeoPosition& t : targets) t = {lat(random), lon(random)};
  const StationSettings settings{100.0f, 3.0f, 0.0f, 44.0f, {}, {}, {}, {}};
  for (const GeoPosition station :
       {GeoPosition{51.5f, -0.1f}, GeoPosition{-35.3f, 149.1f},
        GeoPosition{64.8f, -147.7f}}) {
    PredictionInput input = Station(station);
    input.month = 12;
    input.day = 3;
    EXPECT_GE(ExpectSameAsPredictPath(input, targets), 390);
    EXPECT_GE(ExpectSameAsPredictPath(input, targets, &settings), 390);
  }
}

void ExpectSameBits(const AreaPrediction& a, const AreaPrediction& b) {
  ASSERT_EQ(a.paths.size(), b.paths.size());
  ASSERT_EQ(a.hours.size(), b.hours.size());
  for (size_t i = 0; i < a.paths.size(); ++i) {
    EXPECT_EQ(a.paths[i].status, b.paths[i].status) << i;
    EXPECT_EQ(Bits(a.paths[i].distance_km), Bits(b.paths[i].distance_km))
        << i;
    EXPECT_EQ(Bits(a.paths[i].azimuth_deg), Bits(b.paths[i].azimuth_deg)) << i;
    EXPECT_EQ(a.paths[i].hop_count, b.paths[i].hop_count) << i;
  }
  for (int h = a.first_hour; h < a.first_hour + a.hour_count; ++h) {
    for (size_t i = 0; i < a.paths.size(); ++i) {
      const AreaHour& x = a.at(h, i);
      const AreaHour& y = b.at(h, i);
      EXPECT_EQ(x.status, y.status) << h << " " << i;
      EXPECT_EQ(Bits(x.muf_mhz), Bits(y.muf_mhz)) << h << " " << i;
      EXPECT_EQ(Bits(x.luf_mhz), Bits(y.luf_mhz)) << h << " " << i;
      EXPECT_EQ(x.station_luf_mhz, y.station_luf_mhz) << h << " " << i;
    }
  }
}

// A whole grid of far ends, so that many runs of far ends go to the
// threads, the antipode and the poles among them.
std::vector<GeoPosition> WorldGrid(float step) {
  std::vector<GeoPosition> grid;
  for (float lat = 90.0f - step / 2; lat > -90.0f; lat -= step) {
    for (float lon = -180.0f + step / 2; lon < 180.0f; lon += step) {
      grid.push_back({lat, lon});
    }
  }
  return grid;
}

TEST(Area, ResultDoesNotDependOnTheNumberOfThreads) {
  const std::vector<GeoPosition> grid = WorldGrid(3.0f);
  const StationSettings settings;
  const PredictionInput station = Station({48.1f, 11.6f});
  const AreaPrediction one = Area(station, grid, 0, 24, 1, &settings);
  ExpectSameBits(one, Area(station, grid, 0, 24, 4, &settings));
  ExpectSameBits(one, Area(station, grid, 0, 24, 64, &settings));
  // A pool of the caller's, kept over hours asked one at a time.
  WorkerPool pool(3);
  AreaRequest request;
  request.path = station;
  request.path.station = settings;
  request.to = grid;
  request.pool = &pool;
  for (int hour = 0; hour < 24; ++hour) {
    request.first_hour = hour;
    const AreaPrediction area = PredictArea(request);
    ASSERT_TRUE(area.ok()) << area.message;
    for (std::size_t i = 0; i < grid.size(); ++i) {
      EXPECT_EQ(Bits(area.at(hour, i).muf_mhz), Bits(one.at(hour, i).muf_mhz));
      EXPECT_EQ(area.at(hour, i).highest_open_band,
                one.at(hour, i).highest_open_band);
    }
  }
}

TEST(Area, OneHourIsThatHourOfTheWholeDay) {
  const std::vector<GeoPosition> grid = WorldGrid(6.0f);
  const PredictionInput station = Station({-22.9f, -43.2f});
  const AreaPrediction day = Area(station, grid, 0, 24, 2);
  for (int hour : {0, 13, 23}) {
    const AreaPrediction one = Area(station, grid, hour, 1, 2);
    ASSERT_EQ(one.hours.size(), 1u);
    ASSERT_EQ(one.hours[0].size(), grid.size());
    for (size_t i = 0; i < grid.size(); ++i) {
      EXPECT_EQ(one.at(hour, i).status, day.at(hour, i).status);
      EXPECT_EQ(Bits(one.at(hour, i).muf_mhz), Bits(day.at(hour, i).muf_mhz))
          << "hour " << hour << " far end " << i;
      EXPECT_EQ(Bits(one.at(hour, i).luf_mhz), Bits(day.at(hour, i).luf_mhz))
          << "hour " << hour << " far end " << i;
    }
  }
}

// At an absurd solar level the MUF overflows in some hours and not in
// others: each failure stays with its far end and hour, PredictPath fails
// at the same first hour with the same kind, and the other hours keep
// their figures.
TEST(Area, FailuresAreValuesOfTheirFarEndsAndHours) {
  PredictionInput station = Station({40.7f, -74.0f});
  station.sunspot_number = 1.6e21f;
  const std::vector<GeoPosition> grid = WorldGrid(10.0f);
  ExpectSameAsPredictPath(station, grid);
  const AreaPrediction area = Area(station, grid, 0, 24, 4);
  size_t failed = 0;
  for (const std::vector<AreaHour>& hour : area.hours) {
    for (const AreaHour& h : hour) {
      if (h.status != Status::kOk) {
        EXPECT_EQ(h.status, Status::kOverflow);
        ++failed;
      }
    }
  }
  EXPECT_GT(failed, 0u);
  EXPECT_LT(failed, 24 * grid.size());
}

TEST(Area, NoFarEndsGiveAnEmptyResult) {
  const AreaPrediction area = Area(Station({0.0f, 0.0f}), {}, 5, 1, 4);
  EXPECT_TRUE(area.paths.empty());
  ASSERT_EQ(area.hours.size(), 1u);
  EXPECT_TRUE(area.hours[0].empty());
}

// The door refuses a bad request before any far end is worked out; at()
// refuses an hour or a far end the prediction does not hold.
TEST(Area, CheckedAtTheDoor) {
  const std::vector<GeoPosition> two = {{10.0f, 10.0f}, {95.0f, 0.0f}};
  const struct {
    int first_hour, hour_count, jobs;
    const char* message;
  } cases[] = {
      {0, 1, 1, "to[1].lat_deg: 95 is not -90..90"},
      {24, 1, 1, "first_hour: 24 is not 0..23"},
      {20, 5, 1, "hour_count: 5 is not 1..4"},
  };
  for (const auto& c : cases) {
    std::vector<GeoPosition> to = two;
    if (c.first_hour != 0) to.pop_back();
    const AreaPrediction area =
        Area(Station({0.0f, 0.0f}), to, c.first_hour, c.hour_count, c.jobs);
    EXPECT_EQ(area.status, Status::kInvalidArgument) << c.message;
    EXPECT_EQ(area.message, c.message);
    EXPECT_TRUE(area.paths.empty());
  }
  EXPECT_EQ(Area(Station({0.0f, 0.0f}), {two[0]}, 0, 1, 0).message,
            "jobs: 0 is not >= 1");

  const AreaPrediction area = Area(Station({0.0f, 0.0f}), {two[0]}, 5, 2, 1);
  ASSERT_TRUE(area.ok());
  EXPECT_NO_THROW(area.at(6, 0));
  EXPECT_THROW(area.at(4, 0), std::out_of_range);
  EXPECT_THROW(area.at(7, 0), std::out_of_range);
  EXPECT_THROW(area.at(5, 1), std::out_of_range);
}

}  // namespace
}  // namespace hfpath
