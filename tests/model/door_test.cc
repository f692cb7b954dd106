// The public door: every input checked with the field's name in the
// message, the figures translated from the engine's own record unchanged,
// and the sun at a place.
#include "hfpath/hfpath.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "model/classic.h"
#include "model/station_figures.h"
#include "model/door.h"

namespace hfpath {
namespace {

// A NaN compares false with both ends of a range, so a check written as x < lo || x > hi would let
// it through. The rows that use it pin down that it is refused like a number out of range.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
// Infinity matters most for the sunspot number, which has no upper limit in its message: only the
// finiteness test can refuse it.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A valid input with no station. The tests start from it and change a field or two, so a refusal
// can be traced to that change. June matters too: its 30 days are what make day 31 a bad value
// below.
PredictionInput Typical() {
  PredictionInput input;
  input.from = {40.0f, -75.0f};
  input.to = {51.5f, 0.1f};
  input.month = 6;
  input.day = 21;
  input.sunspot_number = 104.96f;
  return input;
}

TEST(Door, RefusesEachBadFieldByName) {
  const struct {
    // Sets the bad value on an otherwise valid input. The message beside it is the whole text
    // expected, with the number in its short form: 200.0f reads as 200.
    std::function<void(PredictionInput&)> change;
    const char* message;
  } cases[] = {
      {[](PredictionInput& i) { i.month = 0; }, "month: 0 is not 1..12"},
      {[](PredictionInput& i) { i.month = 13; }, "month: 13 is not 1..12"},
      {[](PredictionInput& i) { i.day = 0; }, "day: 0 is not 1..30 for month 6"},
      {[](PredictionInput& i) { i.day = 31; }, "day: 31 is not 1..30 for month 6"},
      {[](PredictionInput& i) { i.month = 2, i.day = 30; },
       "day: 30 is not 1..29 for month 2"},
      {[](PredictionInput& i) { i.from.lat_deg = 200.0f; },
       "from.lat_deg: 200 is not -90..90"},
      {[](PredictionInput& i) { i.from.lon_deg = -180.5f; },
       "from.lon_deg: -180.5 is not -180..180"},
      {[](PredictionInput& i) { i.to.lat_deg = kNan; },
       "to.lat_deg: nan is not -90..90"},
      {[](PredictionInput& i) { i.to.lon_deg = kInf; },
       "to.lon_deg: inf is not -180..180"},
      {[](PredictionInput& i) { i.sunspot_number = -1.0f; },
       "sunspot_number: -1 is not a finite number >= 0"},
      {[](PredictionInput& i) { i.sunspot_number = kInf; },
       "sunspot_number: inf is not a finite number >= 0"},
      {[](PredictionInput& i) { i.station = StationSettings{0.0f, 0, 0, 44, {}, {}, {}, {}}; },
       "station.power_w: 0 is not 0.01..10000000"},
      {[](PredictionInput& i) { i.station = StationSettings{-5.0f, 0, 0, 44, {}, {}, {}, {}}; },
       "station.power_w: -5 is not 0.01..10000000"},
      {[](PredictionInput& i) { i.station = StationSettings{kNan, 0, 0, 44, {}, {}, {}, {}}; },
       "station.power_w: nan is not 0.01..10000000"},
      {[](PredictionInput& i) { i.station = StationSettings{100, 31, 0, 44, {}, {}, {}, {}}; },
       "station.from_gain_dbi: 31 is not -30..30"},
      {[](PredictionInput& i) { i.station = StationSettings{100, 0, -30.5f, 44, {}, {}, {}, {}}; },
       "station.to_gain_dbi: -30.5 is not -30..30"},
      {[](PredictionInput& i) { i.station = StationSettings{100, 0, 0, 101, {}, {}, {}, {}}; },
       "station.snr_dbhz: 101 is not -20..100"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row. If the rows shared one input, an earlier bad field would still be
    // there and its message would hide the one under test.
    PredictionInput input = Typical();
    c.change(input);
    const PathPrediction p = PredictPath(input);
    EXPECT_EQ(p.status, Status::kInvalidArgument) << c.message;
    EXPECT_EQ(p.message, c.message);
    EXPECT_EQ(p.hop_count, 0) << c.message;  // no figures
    // Hour 12 stands for the day: a refused input must leave the MUF at zero, not at a figure
    // worked out before the refusal.
    EXPECT_EQ(p.hours[12].muf_mhz, 0.0f) << c.message;
  }
  // The edges of the ranges are inside.
  PredictionInput edge = Typical();
  // February takes day 29 without a year being given, so the limit is that of a leap year. The
  // other values also sit exactly on a limit, which a check with <= in place of < would refuse.
  edge.month = 2;
  edge.day = 29;
  edge.from = {-90.0f, 180.0f};
  edge.to = {90.0f, -180.0f};
  edge.sunspot_number = 0.0f;
  edge.station = StationSettings{kMinPowerW, -kMaxGainDbi, kMaxGainDbi, kMinSnrDbHz, {}, {}, {}, {}};
  // Only a refusal at the door counts as a failure here. The path runs from pole to pole, and
  // whether the model finds figures for it is not this test's question.
  EXPECT_NE(PredictPath(edge).status, Status::kInvalidArgument);
}

// The public figures are the engine's own, bit for bit.
TEST(Door, GivesTheEnginesFigures) {
  PredictionInput input = Typical();
  // The order is power, gain at the from end, gain at the to end, then the SNR needed: 1000 W, 0
  // dBi, 0 dBi and 24 dBHz.
  input.station = StationSettings{1000.0f, 0.0f, 0.0f, 24.0f, {}, {}, {}, {}};
  const PathPrediction p = PredictPath(input);
  ASSERT_TRUE(p.ok()) << p.message;
  EXPECT_EQ(p.message, "");
  // The same input goes straight to the engine, past the door. The floats are then compared with
  // EXPECT_EQ, so any rounding or recalculation on the way out would show.
  const ClassicPrediction c = PredictClassic(ClassicInputOf(input));
  EXPECT_EQ(p.distance_km, c.PathDistanceKm);
  EXPECT_EQ(p.distance_miles, 3540);  // as the classic chart's header
  EXPECT_EQ(p.azimuth_deg, c.PathAzimuth);
  EXPECT_EQ(p.hop_count, 2);
  EXPECT_EQ(p.diagnostics.layer_height_km, c.LayerHeightKm);
  EXPECT_EQ(p.diagnostics.hop_angle_deg, c.HopAngleDeg);
  for (int h = 0; h < kHoursPerDay; ++h) {
    const PathHour& a = p.hours[static_cast<size_t>(h)];
    const HourPrediction& b = c.hours[static_cast<size_t>(h)];
    EXPECT_EQ(a.muf_mhz, b.PathMuf) << h;
    EXPECT_EQ(a.luf_mhz, b.PathLuf) << h;
    // Written as the same product of the same two floats, so exact equality is a fair demand.
    EXPECT_EQ(a.fot_mhz, kFotFactor * b.PathMuf) << h;
    // The station LUF is the link budget's, on the classic hop geometry.
    const StationLink link = MakeStationLink(*input.station, false);
    const PathLink budget(link, c.HopCount, c.HopAngleDeg, c.ElevationDeg);
    EXPECT_EQ(a.station_luf_mhz, budget.Luf(b.AbsorptionSum, b.PathMuf)) << h;
    // An hour is open exactly when it has a station LUF; the two must not be set apart from each
    // other.
    EXPECT_EQ(a.open, a.station_luf_mhz.has_value()) << h;
    EXPECT_EQ(p.diagnostics.absorption_sum[static_cast<size_t>(h)],
              b.AbsorptionSum);
  }
  // Home's sunrise at 09:37 UTC.
  EXPECT_EQ(p.from_sun.sunrise_utc_min, 9 * 60 + 37);
  // An assertion, not an expectation, because the next line reads through the optional.
  ASSERT_TRUE(p.grayline.has_value());
  EXPECT_EQ(p.grayline->darkness_west, c.grayline.darkness_west);
}

TEST(Door, ReportsTheModelsFailureAsAStatus) {
  PredictionInput input = Typical();
  // 3e21 is finite and not negative, so it passes the door's check, unlike the infinity in the
  // first test. The failure therefore comes from inside the model.
  input.sunspot_number = 3e21f;  // the MUF overflows
  const PathPrediction p = PredictPath(input);
  EXPECT_EQ(p.status, Status::kOverflow);
  EXPECT_EQ(p.message, "Overflow");
  EXPECT_NE(p.diagnostics.failed_step, FailedStep::kNone);
  EXPECT_EQ(p.hop_count, 0);
  // The texts are C strings, so they need EXPECT_STREQ: EXPECT_EQ would compare the pointers.
  EXPECT_STREQ(StatusMessage(Status::kOk), "ok");
  EXPECT_STREQ(StatusMessage(Status::kInvalidArgument), "invalid argument");
  EXPECT_STREQ(StatusMessage(Status::kDivisionByZero), "Division by zero");
  EXPECT_STREQ(StatusMessage(Status::kIllegalFunctionCall),
               "Illegal function call");
}

// A prediction made into one that held another is the one made afresh:
// with a station of many bands, then fewer, none, a refused input and a
// station again.
TEST(Door, PredictsIntoAnEarlierPrediction) {
  PredictionInput dipoles = Typical();
  dipoles.station = StationSettings{};
  dipoles.station->from_antenna = Antenna{AntennaKind::kDipole, 10.0f};
  dipoles.station->to_antenna = Antenna{AntennaKind::kDipole, 10.0f};
  dipoles.station->band_mhz = {3.6f, 7.1f, 14.1f, 21.2f, 28.5f};
  PredictionInput fewer = dipoles;
  fewer.to = {-33.9f, 151.2f};
  fewer.station->band_mhz = {7.1f, 14.1f};
  // Keeps the station but asks for no bands, which differs from plain, where there is no station
  // at all.
  PredictionInput luf_alone = fewer;
  luf_alone.station->band_mhz.clear();
  PredictionInput plain = Typical();
  PredictionInput refused = Typical();
  refused.month = 13;
  // Declared outside the loop on purpose: each pass writes over what the pass before left behind.
  PathPrediction reused;
  // The order makes each kind of leftover possible: five bands before two, two before none, a
  // station before no station, figures before a refusal, and a refusal's message before a good
  // prediction.
  for (const PredictionInput& input :
       {dipoles, fewer, luf_alone, plain, refused, dipoles, plain}) {
    PredictPath(input, &reused);
    // The reference for this pass, built from nothing, so whatever differs in the reused one was
    // left over from an earlier input.
    const PathPrediction fresh = PredictPath(input);
    EXPECT_EQ(reused.status, fresh.status);
    EXPECT_EQ(reused.message, fresh.message);
    EXPECT_EQ(reused.distance_km, fresh.distance_km);
    for (size_t h = 0; h < fresh.hours.size(); ++h) {
      const PathHour& a = reused.hours[h];
      const PathHour& b = fresh.hours[h];
      EXPECT_EQ(a.muf_mhz, b.muf_mhz) << h;
      EXPECT_EQ(a.open, b.open) << h;
      EXPECT_EQ(a.station_luf_mhz, b.station_luf_mhz) << h;
      // Must stop the test on a mismatch, since the loop below indexes both lists by the fresh
      // one's size and would run past the end of a shorter one.
      ASSERT_EQ(a.bands.size(), b.bands.size()) << h;
      for (size_t band = 0; band < b.bands.size(); ++band) {
        EXPECT_EQ(a.bands[band].mhz, b.bands[band].mhz) << h;
        EXPECT_EQ(a.bands[band].snr_dbhz, b.bands[band].snr_dbhz) << h;
        EXPECT_EQ(a.bands[band].rel, b.bands[band].rel) << h;
        EXPECT_EQ(a.bands[band].open, b.bands[band].open) << h;
        EXPECT_EQ(a.bands[band].from_gain_dbi, b.bands[band].from_gain_dbi) << h;
      }
    }
  }
}

TEST(Door, TheSunAtAPlace) {
  // At the June solstice the sun stands near the tropic of Cancer (the
  // classic short series give 22.65 degrees), and at 12 UTC near the
  // Greenwich meridian (the equation of time is small).
  const SunPrediction sun = PredictSun({51.5f, 0.0f}, 6, 21, 12.0f);
  ASSERT_TRUE(sun.ok()) << sun.message;
  // The tolerance of 1 degree has to cover the short series: 23.4 - 22.65 is 0.75.
  EXPECT_NEAR(sun.subsolar.lat_deg, 23.4f, 1.0f);
  // One degree of longitude is 4 minutes of time, so this allows the sun to be up to 4 minutes
  // from the meridian at 12 UTC.
  EXPECT_NEAR(sun.subsolar.lon_deg, 0.0f, 1.0f);
  // With the sun on the meridian the elevation is 90 - latitude + declination: 90 - 51.5 + 22.65 =
  // 61.15. Taking the latitude just computed, not 23.4, keeps the series' own error out of the
  // narrower tolerance.
  EXPECT_NEAR(sun.elevation_deg, 90.0f - 51.5f + sun.subsolar.lat_deg, 0.3f);
  // Midnight at the same place: below the horizon.
  EXPECT_LT(PredictSun({51.5f, 0.0f}, 6, 21, 0.0f).elevation_deg, 0.0f);
  // The same sun as a prediction's.
  const PathPrediction p = PredictPath(Typical());
  // Same place and date as Typical(). The declination, sunrise and sunset must equal the
  // prediction's exactly, so both calls have to keep to one calculation.
  const SunPrediction home = PredictSun({40.0f, -75.0f}, 6, 21, 0.0f);
  EXPECT_EQ(home.sun.declination_deg, p.from_sun.declination_deg);
  EXPECT_EQ(home.sun.sunrise_utc_min, p.from_sun.sunrise_utc_min);
  EXPECT_EQ(home.sun.sunset_utc_min, p.from_sun.sunset_utc_min);

  EXPECT_EQ(PredictSun({0, 0}, 4, 31, 0.0f).message,
            "day: 31 is not 1..30 for month 4");
  // Hour 0 is accepted above but 24 is refused, so the upper end lies outside here, unlike the
  // ranges of PredictPath.
  EXPECT_EQ(PredictSun({0, 0}, 4, 1, 24.0f).message, "utc_hour: 24 is not 0..24");
  EXPECT_EQ(PredictSun({0, 0}, 4, 1, -1.0f).status, Status::kInvalidArgument);
}

}  // namespace
}  // namespace hfpath
