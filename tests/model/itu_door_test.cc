// The itu model through the public header: loading, the checks at the
// door, the figures it changes and those it keeps, and the area call.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "hfpath/hfpath.h"

namespace hfpath {
namespace {

// Returns an empty string when the variable is unset or the folder lacks January's file, and the
// callers then skip. Only that one file is looked for: with another month missing, a test goes on
// and fails where it needs the data.
std::string DataFolder() {
  const char* folder = std::getenv("HFPATH_DATA");
  // The null test has to come first, as building a std::string from a null pointer is undefined.
  if (!folder || !std::filesystem::exists(std::string(folder) + "/COEFF01W.txt")) return "";
  return folder;
}

// A path of about 5300 km. The month is a parameter because the coefficients loaded must be those
// of the input's month.
PredictionInput NewEnglandToEurope(int month) {
  PredictionInput input;
  input.from = {42.0f, -71.0f};
  input.to = {51.5f, -0.1f};
  input.month = month;
  input.day = 15;
  input.sunspot_number = 80.0f;
  return input;
}

TEST(ItuDoor, LoadStatuses) {
  const ModelDataLoad none = LoadModelData("/nonexistent", 3);
  EXPECT_EQ(none.status, Status::kDataMissing);
  EXPECT_EQ(none.message, "/nonexistent/COEFF03W.txt: No such file or directory");
  EXPECT_EQ(none.data, nullptr);
  // The folder is missing here as well, so this also shows that the month is checked before any
  // file is opened.
  EXPECT_EQ(LoadModelData("/nonexistent", 13).status, Status::kInvalidArgument);
  const std::string dir = testing::TempDir() + "/itu-door";
  std::filesystem::create_directories(dir);
  {
    std::FILE* f = std::fopen((dir + "/COEFF04W.txt").c_str(), "w");
    std::fputs("month =  4 ITU Ionospheric coefficients\nif2(10)\n 11 35\n", f);
    std::fclose(f);
  }
  const ModelDataLoad cut = LoadModelData(dir, 4);
  EXPECT_EQ(cut.status, Status::kDataInvalid);
  EXPECT_EQ(cut.message, dir + "/COEFF04W.txt:3: block if2(10) ends after 2 of its 10 numbers");
  EXPECT_STREQ(StatusMessage(Status::kDataMissing), "data missing");
  EXPECT_STREQ(StatusMessage(Status::kDataInvalid), "data invalid");
}

TEST(ItuDoor, ChecksTheData) {
  PredictionInput input = NewEnglandToEurope(3);
  input.model = IonosphereModel::kItuR;
  // Needs no coefficient files, so this half of the test runs on every machine; the skip comes
  // only after it.
  PathPrediction p = PredictPath(input);
  EXPECT_EQ(p.status, Status::kInvalidArgument);
  EXPECT_EQ(p.message, "model_data: none, and the itu model needs the month's (LoadModelData)");
  const std::string folder = DataFolder();
  if (folder.empty()) GTEST_SKIP() << "no ITU-R coefficient files in HFPATH_DATA";
  // April's data for a March input. Used without the check, it would give believable figures for
  // the wrong month.
  input.model_data = LoadModelData(folder, 4).data;
  p = PredictPath(input);
  EXPECT_EQ(p.status, Status::kInvalidArgument);
  EXPECT_EQ(p.message, "model_data: holds month 4, not month 3");
}

TEST(ItuDoor, ChangesTheMufAndKeepsTheRest) {
  const std::string folder = DataFolder();
  if (folder.empty()) GTEST_SKIP() << "no ITU-R coefficient files in HFPATH_DATA";
  PredictionInput input = NewEnglandToEurope(3);
  input.station = StationSettings{};
  // Run before the model is switched. The input then changes only in its model and data, so any
  // difference between the two results is the model's doing.
  const PathPrediction classic = PredictPath(input);
  input.model = IonosphereModel::kItuR;
  input.model_data = LoadModelData(folder, 3).data;
  const PathPrediction itu = PredictPath(input);
  ASSERT_TRUE(classic.ok());
  ASSERT_TRUE(itu.ok()) << itu.message;
  EXPECT_EQ(itu.distance_km, classic.distance_km);
  EXPECT_EQ(itu.from_sun.sunrise_utc_min, classic.from_sun.sunrise_utc_min);
  float highest = 0.0f;
  for (int h = 0; h < kHoursPerDay; ++h) {
    const PathHour& a = classic.hours[static_cast<std::size_t>(h)];
    const PathHour& b = itu.hours[static_cast<std::size_t>(h)];
    EXPECT_EQ(b.luf_mhz, a.luf_mhz) << h;  // the classic LUF
    EXPECT_EQ(b.fot_mhz, kFotFactor * b.muf_mhz) << h;
    // A ray leaving at 3 degrees and reflected at 300 km comes down after about 3225 km, and even
    // at 500 km after less than 4300, so one hop can't span this path.
    EXPECT_GE(b.hop_count, 2) << h;  // 5300 km
    EXPECT_GE(b.elevation_deg, 3.0f) << h;
    EXPECT_EQ(b.open, b.station_luf_mhz.has_value()) << h;
    highest = std::max(highest, b.muf_mhz);
  }
  // 15 m opens from New England to Europe in March at sunspot number 80.
  EXPECT_GT(highest, 21.45f);
  // Under this model the hop count belongs to the hour, and the path's single figure is the one
  // for hour 0.
  EXPECT_EQ(itu.hop_count, itu.hours[0].hop_count);
}

// A path of no length (the far end at the station) goes straight up and
// down: its station figures are those of a path of 1 km, not an endless
// SNR.  Both models: the classic one's layer height and the itu one's
// mirror height.
TEST(ItuDoor, APathOfNoLengthIsJudgedAsAVeryShortOne) {
  const std::string folder = DataFolder();
  // The classic model goes first because it needs no files: its checks are done before a missing
  // folder ends the test.
  for (const IonosphereModel model : {IonosphereModel::kClassic, IonosphereModel::kItuR}) {
    PredictionInput input = NewEnglandToEurope(3);
    if (model == IonosphereModel::kItuR) {
      if (folder.empty()) GTEST_SKIP() << "no ITU-R coefficient files in HFPATH_DATA";
      input.model = model;
      input.model_data = LoadModelData(folder, 3).data;
    }
    StationSettings station;
    station.from_antenna = station.to_antenna = Antenna{AntennaKind::kDipole, 10.0f};
    station.band_mhz = {3.6f, 7.1f, 14.1f};
    // The two powers are 20 dB apart, so the short path is judged with a strong signal and a weak
    // one.
    for (const float power_w : {100.0f, 1.0f}) {
      station.power_w = power_w;
      input.station = station;
      // Must be set again on each pass, since the step north below has moved the far end.
      input.to = input.from;
      const PathPrediction here = PredictPath(input);
      // A degree of latitude is about 111.2 km, and 0.009 of it is 1.0 km.
      input.to.lat_deg += 0.009f;  // 1 km North
      const PathPrediction near = PredictPath(input);
      ASSERT_TRUE(here.ok()) << here.message;
      ASSERT_TRUE(near.ok()) << near.message;
      EXPECT_EQ(here.distance_km, 0.0f);
      for (int h = 0; h < kHoursPerDay; ++h) {
        const PathHour& a = here.hours[static_cast<std::size_t>(h)];
        const PathHour& b = near.hours[static_cast<std::size_t>(h)];
        for (std::size_t band = 0; band < station.band_mhz.size(); ++band) {
          EXPECT_TRUE(std::isfinite(a.bands[band].snr_dbhz)) << h;
          EXPECT_NEAR(a.bands[band].snr_dbhz, b.bands[band].snr_dbhz, 0.5f) << h;
          EXPECT_NEAR(a.bands[band].rel, b.bands[band].rel, 0.02f) << h;
        }
        // Stops the test if only one of the two has a LUF, because the lines below test a's and
        // then read both.
        ASSERT_EQ(a.station_luf_mhz.has_value(), b.station_luf_mhz.has_value()) << h;
        if (a.station_luf_mhz) {
          EXPECT_NEAR(*a.station_luf_mhz, *b.station_luf_mhz, 0.1f) << h;
        }
      }
    }
  }
}

TEST(ItuDoor, AreaGivesPredictPathsFigures) {
  const std::string folder = DataFolder();
  if (folder.empty()) GTEST_SKIP() << "no ITU-R coefficient files in HFPATH_DATA";
  AreaRequest request;
  request.path = NewEnglandToEurope(6);
  request.path.model = IonosphereModel::kItuR;
  request.path.model_data = LoadModelData(folder, 6).data;
  request.path.station = StationSettings{1000.0f, 0.0f, 0.0f, 24.0f, {}, {}, {}, {}};
  // Nine latitudes by eleven longitudes, 99 places. The steps are whole numbers, which floats add
  // exactly, so both last values are reached.
  for (float lat = -80.0f; lat <= 80.0f; lat += 20.0f) {
    for (float lon = -170.0f; lon <= 170.0f; lon += 34.0f) request.to.push_back({lat, lon});
  }
  // Hours 5, 6 and 7. Starting away from 0 would bring out a mix-up between the hour of the day
  // and the position in the result.
  request.first_hour = 5;
  request.hour_count = 3;
  request.jobs = 3;
  for (const PathKind kind : {PathKind::kShort, PathKind::kLong}) {
    request.path.path = kind;
    const AreaPrediction area = PredictArea(request);
    ASSERT_TRUE(area.ok()) << area.message;
    for (std::size_t i = 0; i < request.to.size(); ++i) {
      // The area request has one path with many far ends; putting each end into a copy of that
      // path gives the single prediction it must match.
      PredictionInput one = request.path;
      one.to = request.to[i];
      const PathPrediction p = PredictPath(one);
      ASSERT_TRUE(p.ok());
      // The area's hop count for a path is that of the first hour asked for, here 5, whereas
      // p.hop_count would be hour 0's.
      EXPECT_EQ(area.paths[i].hop_count, p.hours[5].hop_count) << i;
      for (int h = 5; h < 8; ++h) {
        // at() takes the hour of the day, not an offset from first_hour: at(5, i) is the first
        // hour held.
        const AreaHour& a = area.at(h, i);
        const PathHour& b = p.hours[static_cast<std::size_t>(h)];
        EXPECT_EQ(a.muf_mhz, b.muf_mhz) << i << " " << h;
        EXPECT_EQ(a.luf_mhz, b.luf_mhz) << i << " " << h;
        EXPECT_EQ(a.station_luf_mhz, b.station_luf_mhz) << i << " " << h;
        EXPECT_EQ(a.hop_count, b.hop_count) << i << " " << h;
      }
    }
  }
}

}  // namespace
}  // namespace hfpath
