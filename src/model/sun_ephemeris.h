// The sun at one point of the path on the entered date: declination and
// equation of time from short series in the week of the year, the azimuths
// of sunrise and sunset, and their clock times in local zone time and UT.
//
// Pure: values in, values out.  Every value is single precision and is
// computed in the order the report prints it, so the digits on the screen
// follow from float arithmetic alone; the texts are the report's.  The working values keep the names of
// the program's documents.
#ifndef MODEL_SUN_EPHEMERIS_H_
#define MODEL_SUN_EPHEMERIS_H_

#include <array>

#include "model/classic.h"

namespace hfpath {

// Degrees per radian for every angle of the sun report; the path's RadToDeg
// is not used here.
inline constexpr float SunRadToDeg = 57.2958f;
// Radians per week, close to 2 pi / 52: the argument of both series.
inline constexpr float WeekAngle = 0.1208304f;
// Hours taken from the sunrise time and added to the sunset time.
inline constexpr float kSunTimeShiftHours = 0.04f;

// Days of the year before each month, element 0 unused (365-day year).
using MonthTable = std::array<float, 13>;

// Fills elements 1 to 12 of `DaysBeforeMonth` from the month data, in index
// order; element 0 is left as it is.
void LoadMonthTable(MonthTable& DaysBeforeMonth);

// Reads x as degrees and minutes (DD.MM) and returns decimal degrees:
// 52.22 -> 52.3667, -4.54 -> -4.9.  A fraction of .60 or more is not refused
// and gives more than a whole degree (10.75 -> 11.25).
float ConvertDdmmToDegrees(float x);

// The clock of the local time `SunTime` (decimal hours; a sunset counted
// from noon when `SunsetMode` is 1) and its UT hour for a zone of
// `ZoneHours` whole hours (UT = local - ZoneHours): WholeHours is
// floor(SunTime), UtHour is wrapped into 0..23 once in either direction.
SunClockTime ComputeSunClock(float SunTime, float SunsetMode, float ZoneHours);

// Every working value of one point's sun report.
struct SunAtPoint {
  float SunLat = 0.0f;  // converted to decimal degrees
  float SunLon = 0.0f;  // converted, then moved into 0..360
  float SunLatAdjusted = 0.0f;
  float SunLonSigned = 0.0f;
  float ZoneMeridian = 0.0f;         // degrees West, a multiple of 15
  float MeridianOffsetHours = 0.0f;  // 0 up to 1
  float ZoneHours = 0.0f;            // whole hours, UT = local - ZoneHours
  float DayWeeks = 0.0f;
  float SunDeclination = 0.0f;  // degrees
  float EquationOfTime = 0.0f;  // minutes
  float RiseRatio = 0.0f;

  // |RiseRatio| >= 1: polar day or night.  Nothing below is computed.
  bool no_sunrise = false;

  float SunriseAzimuth = 0.0f;  // from SunLatAdjusted; read by HourRatio
  // The bearings shown on the screen, from the true latitude.
  float shown_sunrise_azimuth = 0.0f;
  float shown_sunset_azimuth = 0.0f;
  float HourRatio = 0.0f;
  float SunriseSolarTime = 0.0f;  // hours of local apparent solar time

  float sunrise_sun_time = 0.0f;  // SunTime handed to ComputeSunClock
  float sunset_sun_time = 0.0f;   // counted from noon
  SunClockTime sunrise;
  SunClockTime sunset;
  // The stored UT times: whole minutes, not wrapped into 0..24.
  float sunrise_ut = 0.0f;
  float sunset_ut = 0.0f;
};

// The sun on the date, the same at every point.
struct SunOfDay {
  float DayWeeks = 0.0f;
  float SunDeclination = 0.0f;   // degrees
  float EquationOfTime = 0.0f;   // minutes
  float sin_declination = 0.0f;  // sin(SunDeclination / SunRadToDeg)
  float cos_declination = 0.0f;  // cos(SunDeclination / SunRadToDeg)
};

// REQUIRES: `DaysBeforeMonth` is loaded.
// Throws FatalError(kIllegalFunctionCall) when Month does not round to
// 0..12.
SunOfDay ComputeSunOfDay(float Month, float DayOfMonth,
                         const MonthTable& DaysBeforeMonth);

// The days before each month, loaded once.
const MonthTable& LoadedMonthTable();

// The sun at the point (`SunLat`, `SunLon`), both read as DD.MM, West
// positive, on day `DayOfMonth` of month `Month`.  `reading` kDecimalDegrees
// takes both as decimal degrees instead.
// REQUIRES: `DaysBeforeMonth` is loaded.
// Throws FatalError when an arithmetic step fails, and
// FatalError(kIllegalFunctionCall) when Month does not round to 0..12.
SunAtPoint ComputeSunAtPoint(float SunLat, float SunLon, float Month,
                             float DayOfMonth,
                             const MonthTable& DaysBeforeMonth,
                             SunReading reading = SunReading::kMinutesOfArc);
// The same with the sun of the day worked out already.
SunAtPoint ComputeSunAtPoint(float SunLat, float SunLon, const SunOfDay& day,
                             SunReading reading);

// The figures of ComputeSunAtPoint that a prediction gives for one end,
// with the loaded month table.  Throws as ComputeSunAtPoint does.
SunAtEnd ComputeSunAtEnd(float SunLat, float SunLon, float Month,
                         float DayOfMonth, SunReading reading);
SunAtEnd ComputeSunAtEnd(float SunLat, float SunLon, const SunOfDay& day,
                         SunReading reading);

}  // namespace hfpath

#endif  // MODEL_SUN_EPHEMERIS_H_
