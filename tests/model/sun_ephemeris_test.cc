/*
 * Checks the sun figures against tables of expected values, beginning with what they rest on: the
 * days before each month and the reading of DD.MM coordinates. ComputeSunAtPoint takes the month
 * table as an argument, so a test loads one first and passes it in. The rows then follow the
 * result from longitude to clock zone, and from date to declination and sunrise. Latitudes without
 * a sunrise are flagged in the result, while a month outside the table throws.
 */
#include "model/sun_ephemeris.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "checked/checked.h"

namespace hfpath {
namespace {

// Zeroes the table before loading, because LoadMonthTable leaves element 0 as it finds it.
MonthTable LoadedTable() {
  MonthTable table{};
  LoadMonthTable(table);
  return table;
}

TEST(MonthTable, HoldsTheDaysBeforeEachMonth) {
  const MonthTable table = LoadedTable();
  const float expected[13] = {0,   0,   31,  59,  90,  120, 151,
                              181, 212, 243, 273, 304, 334};
  // Starts at 1, since element 0 belongs to no month. February counts 28 days: 31 + 28 = 59 before
  // March.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(table[m], expected[m]) << m;
}

TEST(MonthTable, LoadedOnceForEveryPrediction) {
  const MonthTable& table = LoadedMonthTable();
  EXPECT_EQ(table[0], 0.0f);
  EXPECT_EQ(table[6], 151.0f);
  EXPECT_EQ(table[12], 334.0f);
}

TEST(MonthTable, LeavesElementZeroAlone) {
  MonthTable table{};
  table[0] = 7.0f;
  LoadMonthTable(table);
  EXPECT_EQ(table[0], 7.0f);
}

TEST(ConvertDdmmToDegrees, ReadsTheFractionAsMinutes) {
  struct Row {
    float input;
    float degrees;
  };
  // The sign covers the minutes as well: -4.54 is -(4 + 54/60) = -4.9. A single decimal means tens
  // of minutes, so 51.5 is 51 + 50/60 = 51.8333.
  const Row rows[] = {
      {52.22f, 52.3667f},   {-4.54f, -4.9f},      {-0.30f, -0.5f},
      {10.75f, 11.25f},     {0.0f, 0.0f},         {73.59f, 73.9833f},
      {-151.13f, -151.2167f}, {51.5f, 51.8333f},  {-0.1f, -0.1667f},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(ConvertDdmmToDegrees(row.input), row.degrees, 1e-4f)
        << row.input;
  }
}

// The clock zone and the meridian the clock times are reckoned from.
TEST(SunAtPoint, ZoneValues) {
  struct Row {
    float lon;
    float SunLonSigned;
    float SunLon;
    float ZoneMeridian;
    float MeridianOffsetHours;
    float ZoneHours;
  };
  // Longitudes count positive to the west. In the first row -4.9 moves to 355.1, the multiple of
  // 15 below it is 345, the offset (355.1 - 345) / 15 = 0.6733 hours and the zone (360 - 345) / 15
  // = 1. At 165 and below the zone is -meridian / 15: 75 gives -5.
  const Row rows[] = {
      {-4.54f, -4.9f, 355.1f, 345.0f, 0.6733f, 1.0f},
      {73.59f, 73.9833f, 73.9833f, 60.0f, 0.9322f, -4.0f},
      {-151.13f, -151.2167f, 208.7833f, 195.0f, 0.9189f, 11.0f},
      {75.0f, 75.0f, 75.0f, 75.0f, 0.0f, -5.0f},
      {-15.0f, -15.0f, 345.0f, 345.0f, 0.0f, 1.0f},
      {-0.1f, -0.1667f, 359.8333f, 345.0f, 0.9889f, 1.0f},
      {-178.0f, -178.0f, 182.0f, 180.0f, 0.1333f, 12.0f},
      {175.0f, 175.0f, 175.0f, 165.0f, 0.6667f, -11.0f},
      {4.54f, 4.9f, 4.9f, 0.0f, 0.3267f, 0.0f},
  };
  const MonthTable table = LoadedTable();
  for (const Row& row : rows) {
    const SunAtPoint sun = ComputeSunAtPoint(40.0f, row.lon, 6, 21, table);
    EXPECT_NEAR(sun.SunLonSigned, row.SunLonSigned, 1e-4f) << row.lon;
    EXPECT_NEAR(sun.SunLon, row.SunLon, 1e-3f) << row.lon;
    EXPECT_EQ(sun.ZoneMeridian, row.ZoneMeridian) << row.lon;
    EXPECT_NEAR(sun.MeridianOffsetHours, row.MeridianOffsetHours, 1e-4f)
        << row.lon;
    EXPECT_EQ(sun.ZoneHours, row.ZoneHours) << row.lon;
    // A zone of 0 West of Greenwich must not carry a minus sign.
    if (row.ZoneHours == 0.0f) {
      // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check.
      EXPECT_FALSE(std::signbit(sun.ZoneHours)) << row.lon;
    }
  }
}

TEST(SunAtPoint, LatitudeAdjustedSouthOfTheEquator) {
  const MonthTable table = LoadedTable();
  const SunAtPoint south = ComputeSunAtPoint(-33.52f, -151.13f, 6, 21, table);
  EXPECT_NEAR(south.SunLat, -33.8667f, 1e-4f);
  EXPECT_NEAR(south.SunLatAdjusted, 146.1333f, 1e-4f);
  // Sine of the declination over cosine of the adjusted latitude: 0.3851 / -0.8304 = -0.4638. The
  // 180 added to the latitude makes the cosine negative, and the arccosine of the ratio is the
  // 117.63 below.
  EXPECT_NEAR(south.RiseRatio, -0.4638f, 1e-4f);
  // HourRatio reads the mirrored bearing; only the screen shows the true one.
  EXPECT_NEAR(south.SunriseAzimuth, 117.63f, 0.01f);

  const SunAtPoint equator = ComputeSunAtPoint(0.0f, 0.0f, 6, 21, table);
  EXPECT_EQ(equator.SunLatAdjusted, 0.0f);
}

TEST(SunAtPoint, DayOfYearDeclinationAndEquationOfTime) {
  struct Row {
    float month;
    float day;
    float DayWeeks;
    float SunDeclination;
    float EquationOfTime;
  };
  // DayWeeks is the day of the year in weeks: June 21 is (151 + 21) / 7.
  const Row rows[] = {
      {6, 21, 172.0f / 7, 22.649f, -1.772f},
      {12, 21, 355.0f / 7, -22.595f, 1.455f},
      {3, 21, 80.0f / 7, 0.603f, -7.345f},
      {1, 1, 1.0f / 7, -22.257f, -3.406f},
      // Month 2.5 rounds to 3.
      {2.5f, 21, 80.0f / 7, 0.603f, -7.345f},
  };
  const MonthTable table = LoadedTable();
  for (const Row& row : rows) {
    const SunAtPoint sun =
        ComputeSunAtPoint(40.0f, 75.0f, row.month, row.day, table);
    EXPECT_NEAR(sun.DayWeeks, row.DayWeeks, 1e-5f) << row.month;
    EXPECT_NEAR(sun.SunDeclination, row.SunDeclination, 1e-3f) << row.month;
    EXPECT_NEAR(sun.EquationOfTime, row.EquationOfTime, 1e-3f) << row.month;
  }
}

TEST(SunAtPoint, NoSunriseOrSunset) {
  struct Row {
    const char* name;
    float lat, month, day;
  };
  const Row rows[] = {
      {"polar day north", 70.0f, 6, 21},
      {"polar night north", 70.0f, 12, 21},
      {"polar day south", -70.0f, 12, 21},
      {"polar night south", -70.0f, 6, 21},
      {"north pole", 90.0f, 3, 21},
      {"south pole", -90.0f, 3, 21},
  };
  const MonthTable table = LoadedTable();
  for (const Row& row : rows) {
    const SunAtPoint sun =
        ComputeSunAtPoint(row.lat, 10.0f, row.month, row.day, table);
    EXPECT_TRUE(sun.no_sunrise) << row.name;
    // A ratio beyond 1 in size has no arccosine, hence no rise angle. Polar day and polar night
    // share the one flag, so the sign is ignored.
    EXPECT_GE(std::fabs(sun.RiseRatio), 1.0f) << row.name;
  }
}

// The point's coordinates as the figures read them: converted from DD.MM,
// the longitude moved into 0..360; decimal degrees taken as they are.
TEST(SunAtPoint, ReadsTheCoordinatesAsAsked) {
  const SunAtPoint ddmm = ComputeSunAtPoint(-33.52f, -151.13f, 6, 21,
                                            LoadedTable());
  EXPECT_NEAR(ddmm.SunLat, -33.8667f, 1e-4f);
  EXPECT_NEAR(ddmm.SunLon, 208.7833f, 1e-3f);
  const SunAtPoint decimal =
      ComputeSunAtPoint(-33.52f, -151.13f, 6, 21, LoadedTable(),
                        SunReading::kDecimalDegrees);
  EXPECT_EQ(decimal.SunLat, -33.52f);
  EXPECT_EQ(decimal.SunLon, -151.13f + 360.0f);
  // 52.22 read as DD.MM is 52 degrees 22 minutes; as decimal degrees
  // 52.3667 gives the same sun within a minute.
  const SunAtPoint amsterdam =
      ComputeSunAtPoint(52.22f, -4.54f, 6, 21, LoadedTable());
  const SunAtPoint amsterdam_decimal = ComputeSunAtPoint(
      52.36667f, -4.9f, 6, 21, LoadedTable(), SunReading::kDecimalDegrees);
  // The tolerance is 1.5 minutes, written in hours.
  EXPECT_NEAR(amsterdam.sunrise_ut, amsterdam_decimal.sunrise_ut, 1.5f / 60);
  EXPECT_NEAR(amsterdam.sunset_ut, amsterdam_decimal.sunset_ut, 1.5f / 60);
}

TEST(SunAtPoint, MonthOutsideTheTableIsAnIllegalCall) {
  // The month is rounded before it is looked up: 12.5 becomes 13 and -0.6 becomes -1, both outside
  // 0 to 12.
  for (float month : {12.5f, 13.0f, -0.6f}) {
    try {
      ComputeSunAtPoint(40.0f, 75.0f, month, 21, LoadedTable());
      ADD_FAILURE() << month;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FatalKind::kIllegalFunctionCall) << month;
    }
  }
}

}  // namespace
}  // namespace hfpath
