// The clock texts of the sun report, from the clock figures of the sun.
#include "sun/sun_clock_text.h"

#include <string>

#include <gtest/gtest.h>

#include "model/sun_ephemeris.h"

namespace hfpath {
namespace {

// The table starts value-initialised and LoadMonthTable fills it in place; each caller gets its
// own table by value.
MonthTable LoadedTable() {
  MonthTable table{};
  LoadMonthTable(table);
  return table;
}

TEST(FormatSunTime, ClockTexts) {
  // The first three fields go into ComputeSunClock; the rest must come out of it and of
  // FormatSunTime. With SunsetMode 1 the SunTime counts from noon, so 12 is added to the UT hour,
  // and ZoneHours is taken off: 8 + 12 - 1 gives "19" in the second row.
  struct Row {
    float SunTime;
    float SunsetMode;
    float ZoneHours;
    float WholeHours;
    float ClockMinutes;
    std::string HourText;
    std::string MinuteText;
    std::string UtHourText;
  };
  // Hours are taken downwards and minutes rounded: 4.4786 is hour 4 and 28.7 minutes, so 29, while
  // -0.21 is hour -1 and 47.4 minutes, so 47. HourText has a blank where a minus sign would stand;
  // the other two texts have at least two digits.
  const Row rows[] = {
      {4.4786f, 0, 1, 4, 29, " 4", "29", "03"},
      {8.9271f, 1, 1, 8, 56, " 8", "56", "19"},
      {8.2671f, 0, -4, 8, 16, " 8", "16", "12"},
      {5.5489f, 1, -4, 5, 33, " 5", "33", "21"},
      // 60.05 minutes stay in the hour as 59; 7 - 11 wraps to 20.
      {7.9926f, 0, 11, 7, 59, " 7", "59", "20"},
      {5.9043f, 1, 11, 5, 54, " 5", "54", "06"},
      {-0.21f, 0, 0, -1, 47, "-1", "47", "23"},
      {9.0f, 0, -5, 9, 0, " 9", "00", "14"},
      {10.5f, 1, -5, 10, 30, " 10", "30", "03"},
      // A UT hour of 24 becomes 0 whatever the sign of the zone.
      {13.0f, 1, 1, 13, 0, " 13", "00", "00"},
      {12.0f, 1, 0, 12, 0, " 12", "00", "00"},
      {7.4f, 1, -5, 7, 24, " 7", "24", "00"},
      // Hours far outside a day keep all their digits, wrapped only once.
      {150.5f, 0, 0, 150, 30, " 150", "30", "126"},
      {-130.25f, 0, 0, -131, 45, "-131", "45", "-107"},
  };
  for (const Row& row : rows) {
    const SunClockTime clock =
        ComputeSunClock(row.SunTime, row.SunsetMode, row.ZoneHours);
    const SunClockText text = FormatSunTime(clock);
    // Exact comparison works here because both figures are whole numbers, which a float of this
    // size holds without rounding.
    EXPECT_EQ(clock.WholeHours, row.WholeHours) << row.SunTime;
    EXPECT_EQ(clock.ClockMinutes, row.ClockMinutes) << row.SunTime;
    EXPECT_EQ(text.HourText, row.HourText) << row.SunTime;
    EXPECT_EQ(text.MinuteText, row.MinuteText) << row.SunTime;
    EXPECT_EQ(text.UtHourText, row.UtHourText) << row.SunTime;
  }
}

// The whole sun of the named points: bearings, solar time, clock texts and
// the stored UT times.
TEST(SunAtPoint, NamedPoints) {
  // Longitudes are West positive. The stored UT times are not wrapped into a day as the texts are:
  // Sydney's 7:59 less 11 hours is kept as -3.0167 but shown as hour 20, and Home's sunset is kept
  // as 24.4333 but shown as hour 00.
  struct Row {
    const char* name;
    float lat, lon, month, day;
    float shown_sunrise_azimuth, shown_sunset_azimuth;
    float SunriseSolarTime;
    float sunrise_sun_time, sunset_sun_time;
    const char* sunrise;  // HourText:MinuteText UtHourText
    const char* sunset;
    float sunrise_ut, sunset_ut;
  };
  const Row rows[] = {
      {"Amsterdam June", 52.22f, -4.54f, 6, 21, 50.90f, 309.10f, 3.8157f,
       4.4786f, 8.9271f, " 4:29 03", " 8:56 19", 3.4833f, 19.9333f},
      {"Amsterdam December", 52.22f, -4.54f, 12, 21, 128.99f, 231.01f,
       8.1777f, 8.7868f, 4.5114f, " 8:47 07", " 4:31 15", 7.7833f, 15.5167f},
      {"New York December", 40.43f, 73.59f, 12, 21, 120.46f, 239.54f,
       7.3991f, 8.2671f, 5.5489f, " 8:16 12", " 5:33 21", 12.2667f, 21.55f},
      {"Sydney June", -33.52f, -151.13f, 6, 21, 62.37f, 297.63f, 7.0842f,
       7.9926f, 5.9043f, " 7:59 20", " 5:54 06", -3.0167f, 6.9f},
      {"Home June", 40.0f, 75.0f, 6, 21, 59.82f, 300.18f, 4.6337f, 4.6232f,
       7.4359f, " 4:37 09", " 7:26 00", 9.6167f, 24.4333f},
      {"London June", 51.5f, -0.1f, 6, 21, 51.45f, 308.55f, 3.8623f, 4.8407f,
       9.1961f, " 4:50 03", " 9:12 20", 3.8333f, 20.2f},
      // On the equator HourRatio reaches 1: sunrise at 6 solar time.
      {"Equator March", 0.0f, 0.0f, 3, 21, 89.40f, 270.60f, 6.0f, 6.0824f,
       6.1624f, " 6:05 06", " 6:10 18", 6.0833f, 18.1667f},
  };
  const MonthTable table = LoadedTable();
  for (const Row& row : rows) {
    const SunAtPoint sun =
        ComputeSunAtPoint(row.lat, row.lon, row.month, row.day, table);
    // An ASSERT ends the whole test here, since the times below need a point that has a sunrise.
    ASSERT_FALSE(sun.no_sunrise) << row.name;
    EXPECT_NEAR(sun.shown_sunrise_azimuth, row.shown_sunrise_azimuth, 0.01f)
        << row.name;
    EXPECT_NEAR(sun.shown_sunset_azimuth, row.shown_sunset_azimuth, 0.01f)
        << row.name;
    EXPECT_NEAR(sun.SunriseSolarTime, row.SunriseSolarTime, 1e-4f)
        << row.name;
    EXPECT_NEAR(sun.sunrise_sun_time, row.sunrise_sun_time, 1e-4f)
        << row.name;
    EXPECT_NEAR(sun.sunset_sun_time, row.sunset_sun_time, 1e-4f) << row.name;
    const SunClockText sunrise = FormatSunTime(sun.sunrise);
    const SunClockText sunset = FormatSunTime(sun.sunset);
    EXPECT_EQ(sunrise.HourText + ":" + sunrise.MinuteText + " " +
                  sunrise.UtHourText,
              row.sunrise)
        << row.name;
    EXPECT_EQ(sunset.HourText + ":" + sunset.MinuteText + " " +
                  sunset.UtHourText,
              row.sunset)
        << row.name;
    // The stored times follow the rounded clock minutes, not the sun time: Amsterdam's June
    // sunrise of 4.4786 becomes 4:29, and 4 + 29/60 - 1 is 3.4833, where the unrounded time would
    // give 3.4786.
    EXPECT_NEAR(sun.sunrise_ut, row.sunrise_ut, 1e-4f) << row.name;
    EXPECT_NEAR(sun.sunset_ut, row.sunset_ut, 1e-4f) << row.name;
  }
}

}  // namespace
}  // namespace hfpath
