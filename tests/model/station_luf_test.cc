#include "model/station_luf.h"

#include "model/classic.h"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "model/rounded.h"

namespace hfpath {
namespace {

const StationSettings kSsb100W{100.0f, 0.0f, 0.0f, 44.0f, {}, {}, {}, {}};

// An hour as the engine hands it over.
struct Hour {
  float HopCount, HopAngleDeg, ElevationDeg, AbsorptionSum, PathMuf;
};

std::optional<float> LufOf(const StationSettings& s, const Hour& h) {
  return StationLuf(s, h.HopCount, h.HopAngleDeg, h.ElevationDeg,
                    h.AbsorptionSum, h.PathMuf);
}

// A closed hour counts as higher than any LUF.
float OrInfinity(std::optional<float> luf) {
  return luf.value_or(std::numeric_limits<float>::infinity());
}

// Worked by hand from the margin formula, term by term, with the root
// found by halving the interval to far below 1e-6 MHz.
TEST(StationLuf, HandWorkedHours) {
  const struct {
    const char* label;
    StationSettings station;
    Hour hour;
    const char* slant_km;
    const char* k;
    const char* margin_1;   // M(1 MHz)
    const char* margin_10;  // M(10 MHz)
    float luf;              // 0: closed for the station
  } rows[] = {
      {"one hop at noon", kSsb100W, {1, 30, 1.622f, 3.170f, 30},
       "3441.69", "3386.77", "-852.119", "-25.715", 24.385561f},
      {"the same, root above the MUF", kSsb100W, {1, 30, 1.622f, 3.170f, 20},
       "3441.69", "3386.77", "-852.119", "-25.715", 0},
      {"three daylit hops", kSsb100W, {3, 27.876f, 4.54f, 1.2f, 25},
       "9708.06", "2160.60", "-558.583", "-28.589", 0},
      {"two hops at night, 1 kW CW", {1000, 0, 0, 24, {}, {}, {}, {}}, {2, 15.5f, 13.46f, 0.1f, 12},
       "3686.24", "649.85", "-140.484", "24.308", 3.9456553f},
      {"the same, 5 W FT8", {5, 0, 0, 13, {}, {}, {}, {}}, {2, 15.5f, 13.46f, 0.1f, 12},
       "3686.24", "649.85", "-152.495", "12.297", 5.4467416f},
      {"6 dBi and 3 dBi, 10 W CW", {10, 6, 3, 24, {}, {}, {}, {}}, {2, 15.5f, 13.46f, 0.9f, 14},
       "3686.24", "1666.28", "-405.592", "4.907", 8.5775442f},
      {"short hop at night, 1 kW WSPR, 10 dBi", {1000, 10, 10, 6, {}, {}, {}, {}},
       {1, 5, 40, 0.01f, 8}, "753.852", "244.642", "14.6039", nullptr, 1.0f},
      {"the same at 10 W", {10, 10, 10, 6, {}, {}, {}, {}}, {1, 5, 40, 0.01f, 8},
       "753.852", "244.642", "-5.3961", nullptr, 1.0891880f},
      {"MUF below 1 MHz", kSsb100W, {1, 30, 1.622f, 0.05f, 0.9f},
       "3441.69", "351.25", "-93.239", "-0.628", 0},
  };
  for (const auto& row : rows) {
    const Hour& h = row.hour;
    const StationBudget budget(row.station, h.HopCount, h.HopAngleDeg,
                               h.ElevationDeg);
    EXPECT_TRUE(RoundsTo(static_cast<float>(SlantRangeKm(
                             h.HopCount, h.HopAngleDeg, h.ElevationDeg)),
                         row.slant_km))
        << row.label;
    EXPECT_TRUE(RoundsTo(
        static_cast<float>(AbsorptionStrength(h.AbsorptionSum, h.HopCount)),
        row.k))
        << row.label;
    EXPECT_TRUE(RoundsTo(static_cast<float>(budget.MarginDb(1.0, h.AbsorptionSum)),
                         row.margin_1))
        << row.label;
    if (row.margin_10) {
      EXPECT_TRUE(RoundsTo(
          static_cast<float>(budget.MarginDb(10.0, h.AbsorptionSum)),
          row.margin_10))
          << row.label;
    }
    const std::optional<float> luf = LufOf(row.station, h);
    if (row.luf == 0) {
      EXPECT_FALSE(luf.has_value()) << row.label << ": " << *luf;
    } else {
      ASSERT_TRUE(luf.has_value()) << row.label;
      // Far finer than the 0.01 MHz the LUF is good for: the root is the
      // float nearest it.
      EXPECT_EQ(*luf, row.luf) << row.label;
    }
  }
}

// The root of the one-hop noon hour, 24.38556018 MHz, rounds up to the
// float 24.385561.  With that float as the MUF, M(MUF) >= 0 but the LUF is
// not below the MUF: closed.  One float higher, it is open.
TEST(StationLuf, RoundedLufAtTheMufIsClosed) {
  const float root_up = 24.385561f;
  Hour h{1, 30, 1.622f, 3.170f, root_up};
  const StationBudget budget(kSsb100W, h.HopCount, h.HopAngleDeg, h.ElevationDeg);
  EXPECT_GE(budget.MarginDb(root_up, h.AbsorptionSum), 0.0);
  EXPECT_FALSE(LufOf(kSsb100W, h).has_value());
  h.PathMuf = std::nextafter(root_up, 100.0f);
  EXPECT_EQ(LufOf(kSsb100W, h), root_up);
}

// Hours of short and long paths by day and by night.
constexpr Hour kHours[] = {
    {1, 30, 1.622f, 3.170f, 30},   {1, 30, 1.622f, 0.0954f, 9},
    {2, 15.5f, 13.46f, 0.9f, 14},  {2, 15.5f, 13.46f, 0.1f, 12},
    {3, 27.876f, 4.54f, 1.2f, 25}, {3, 27.876f, 4.54f, 0.3f, 11},
    {5, 35.0f, 2.1f, 4.0f, 33},    {8, 33.0f, 2.8f, 0.8f, 15},
    {1, 5, 40, 0.01f, 8},          {1, 5, 40, 0.5f, 1.2f},
};

TEST(StationLuf, MorePowerOrGainNeverRaisesIt) {
  const float powers_w[] = {0.01f, 1, 5, 100, 1000, 1e5f, 1e7f};
  const float gains_dbi[] = {-30, -10, 0, 3, 12, 30};
  for (const Hour& h : kHours) {
    for (std::size_t i = 1; i < std::size(powers_w); ++i) {
      StationSettings low = kSsb100W, high = kSsb100W;
      low.power_w = powers_w[i - 1];
      high.power_w = powers_w[i];
      EXPECT_LE(OrInfinity(LufOf(high, h)), OrInfinity(LufOf(low, h)))
          << h.HopCount << " hops, MUF " << h.PathMuf << ", " << high.power_w
          << " W";
    }
    for (std::size_t i = 1; i < std::size(gains_dbi); ++i) {
      for (float StationSettings::*gain :
           {&StationSettings::from_gain_dbi, &StationSettings::to_gain_dbi}) {
        StationSettings low = kSsb100W, high = kSsb100W;
        low.*gain = gains_dbi[i - 1];
        high.*gain = gains_dbi[i];
        EXPECT_LE(OrInfinity(LufOf(high, h)), OrInfinity(LufOf(low, h)))
            << h.HopCount << " hops, MUF " << h.PathMuf << ", "
            << gains_dbi[i] << " dBi";
      }
    }
  }
}

TEST(StationLuf, TenDbOfGainIsTenTimesThePower) {
  for (const Hour& h : kHours) {
    for (const float power_w : {0.05f, 1.0f, 50.0f, 100.0f, 400.0f}) {
      StationSettings gain = kSsb100W, power = kSsb100W;
      gain.power_w = power_w;
      gain.from_gain_dbi = 10;
      power.power_w = power_w * 10;
      const std::optional<float> by_gain = LufOf(gain, h);
      const std::optional<float> by_power = LufOf(power, h);
      ASSERT_EQ(by_gain.has_value(), by_power.has_value()) << power_w << " W";
      if (by_gain) {
        EXPECT_FLOAT_EQ(*by_gain, *by_power) << power_w << " W";
      }
    }
  }
}

// Every open hour's LUF lies in [1, MUF) and has M >= 0 a hair above it
// and M < 0 a hair below, unless it is the 1 MHz floor.
TEST(StationLuf, LufIsTheLowestFrequencyThatClears) {
  for (const Hour& h : kHours) {
    for (const float power_w : {1.0f, 100.0f, 1e4f, 1e6f}) {
      StationSettings s = kSsb100W;
      s.power_w = power_w;
      const std::optional<float> luf = LufOf(s, h);
      if (!luf) continue;
      const StationBudget budget(s, h.HopCount, h.HopAngleDeg, h.ElevationDeg);
      const double f = *luf;
      EXPECT_GE(f, 1.0);
      EXPECT_LT(*luf, h.PathMuf);
      EXPECT_GE(budget.MarginDb(f + 1e-5, h.AbsorptionSum), 0.0) << f;
      if (*luf > 1.0f) {
        EXPECT_LT(budget.MarginDb(f - 1e-5, h.AbsorptionSum), 0.0) << f;
      }
    }
  }
}

// The engine gives each hour the station LUF of its own figures, and the
// station changes none of the classic ones.
TEST(StationLuf, PredictPathCarriesItHourByHour) {
  ClassicInput input;
  input.ReceiverLat = 40;
  input.ReceiverLon = 75.0f;
  input.TransmitterLat = 51.5f;
  input.TransmitterLon = 0.1f;
  input.Month = 6;
  input.DayOfMonth = 21;
  input.SunspotNumber = 104.96f;
  const ClassicPrediction plain = PredictClassic(input);
  input.station = StationSettings{1000.0f, 0.0f, 0.0f, 24.0f, {}, {}, {}, {}};
  const ClassicPrediction with_station = PredictClassic(input);
  ASSERT_TRUE(plain.ok() && with_station.ok());
  int open = 0;
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    const HourPrediction& a = plain.hours[static_cast<size_t>(hour)];
    const HourPrediction& b = with_station.hours[static_cast<size_t>(hour)];
    EXPECT_FALSE(a.StationLuf.has_value()) << hour;
    EXPECT_EQ(a.PathMuf, b.PathMuf) << hour;
    EXPECT_EQ(a.PathLuf, b.PathLuf) << hour;
    EXPECT_EQ(b.AbsorptionSum * 2.0f, b.PathLuf) << hour;
    EXPECT_EQ(b.StationLuf,
              StationLuf(*input.station, with_station.HopCount,
                                with_station.HopAngleDeg,
                                with_station.ElevationDeg, b.AbsorptionSum,
                                b.PathMuf))
        << hour;
    open += b.StationLuf.has_value();
  }
  // New York to London in June at 1 kW CW is open around the clock.
  EXPECT_EQ(open, 24);
}

}  // namespace
}  // namespace hfpath
