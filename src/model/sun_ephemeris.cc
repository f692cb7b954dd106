#include "model/sun_ephemeris.h"

#include <cmath>
#include <cstddef>

#include "checked/checked.h"

namespace hfpath {
namespace {

// The month data: days before months 1 to 6, then before months 7 to 12.
constexpr std::array<float, 6> kMonthDataFirstHalf = {0.0f,  31.0f,  59.0f,
                                                      90.0f, 120.0f, 151.0f};
constexpr std::array<float, 6> kMonthDataSecondHalf = {181.0f, 212.0f, 243.0f,
                                                       273.0f, 304.0f, 334.0f};

float Sign(float x) {
  if (x > 0.0f) return 1.0f;
  if (x < 0.0f) return -1.0f;
  return 0.0f;
}

// 90 minus the arc sine of `ratio`, in degrees: 0 to 180.  The arc sine is
// taken as atan(r / sqrt(1 - r * r)); a ratio at or beyond +-1 gives the
// bearing of the end it reaches.
float BearingFromRatio(float ratio) {
  if (ratio >= 1.0f) return 0.0f;
  if (ratio <= -1.0f) return 180.0f;
  return 90.0f -
         SunRadToDeg * std::atan(Div(ratio, Sqrt(1.0f - ratio * ratio)));
}

}  // namespace

void LoadMonthTable(MonthTable& DaysBeforeMonth) {
  int m = 1;
  for (float days : kMonthDataFirstHalf) DaysBeforeMonth[m++] = days;
  for (float days : kMonthDataSecondHalf) DaysBeforeMonth[m++] = days;
}

float ConvertDdmmToDegrees(float x) {
  const float m = (std::fabs(x) - std::fabs(std::trunc(x))) * 100.0f / 60.0f;
  return (std::trunc(std::fabs(x)) + m) * Sign(x);
}

const MonthTable& LoadedMonthTable() {
  static const MonthTable table = [] {
    MonthTable DaysBeforeMonth{};
    LoadMonthTable(DaysBeforeMonth);
    return DaysBeforeMonth;
  }();
  return table;
}

SunClockTime ComputeSunClock(float SunTime, float SunsetMode,
                             float ZoneHours) {
  SunClockTime clock;
  clock.WholeHours = std::floor(SunTime);
  clock.ClockMinutes =
      std::floor(((SunTime - clock.WholeHours) * 600.0f + 5.0f) / 10.0f);
  // A fraction just under the next hour rounds to 60; it stays in this hour.
  if (clock.ClockMinutes > 59.0f) clock.ClockMinutes -= 1.0f;
  if (SunsetMode == 0.0f) {
    clock.UtHour = clock.WholeHours - ZoneHours;
  } else {
    clock.UtHour = clock.WholeHours + 12.0f - ZoneHours;
  }
  // Into the UT day 0..23, in either direction a whole day.
  if (clock.UtHour > 23.0f) clock.UtHour -= 24.0f;
  if (clock.UtHour < 0.0f) clock.UtHour += 24.0f;
  return clock;
}

SunOfDay ComputeSunOfDay(float Month, float DayOfMonth,
                         const MonthTable& DaysBeforeMonth) {
  const float month_index = std::round(Month);
  if (!(month_index >= 0.0f && month_index <= 12.0f)) {
    throw FatalError(FatalKind::kIllegalFunctionCall);  // no such month
  }
  SunOfDay day;
  day.DayWeeks =
      (DaysBeforeMonth[static_cast<size_t>(month_index)] + DayOfMonth) / 7.0f;

  const float a = WeekAngle * day.DayWeeks;
  const float a2 = 2.0f * a;
  const float a3 = 3.0f * a;
  const float a4 = 4.0f * a;
  day.SunDeclination = 0.456f - 22.195f * std::cos(a) - 0.43f * std::cos(a2) -
                       0.156f * std::cos(a3) + 3.83f * std::sin(a) -
                       0.082f * std::sin(a3) + 0.06f * std::sin(a2);
  day.EquationOfTime = 0.008f - 0.391f * std::sin(a3) - 9.471f * std::sin(a2) -
                       7.317f * std::sin(a) - 0.15f * std::cos(a4) -
                       0.106f * std::cos(a3) - 3.197f * std::cos(a2) +
                       0.51f * std::cos(a);
  day.sin_declination = std::sin(day.SunDeclination / SunRadToDeg);
  day.cos_declination = std::cos(day.SunDeclination / SunRadToDeg);
  return day;
}

SunAtPoint ComputeSunAtPoint(float SunLat, float SunLon, float Month,
                             float DayOfMonth,
                             const MonthTable& DaysBeforeMonth,
                             SunReading reading) {
  return ComputeSunAtPoint(SunLat, SunLon,
                           ComputeSunOfDay(Month, DayOfMonth, DaysBeforeMonth),
                           reading);
}

SunAtPoint ComputeSunAtPoint(float SunLat, float SunLon, const SunOfDay& day,
                             SunReading reading) {
  SunAtPoint sun;
  if (reading == SunReading::kMinutesOfArc) {
    sun.SunLat = ConvertDdmmToDegrees(SunLat);
    sun.SunLon = ConvertDdmmToDegrees(SunLon);
  } else {
    sun.SunLat = SunLat;
    sun.SunLon = SunLon;
  }
  sun.SunLatAdjusted = sun.SunLat;
  sun.SunLonSigned = sun.SunLon;
  if (sun.SunLatAdjusted < 0.0f) sun.SunLatAdjusted += 180.0f;
  if (sun.SunLon < 0.0f) sun.SunLon += 360.0f;
  sun.ZoneMeridian = std::trunc(sun.SunLon / 15.0f) * 15.0f;
  sun.MeridianOffsetHours = (sun.SunLon - sun.ZoneMeridian) / 15.0f;

  sun.DayWeeks = day.DayWeeks;
  sun.SunDeclination = day.SunDeclination;

  // West of Greenwich, and on the meridians that are multiples of 15 East,
  // the zone is the signed longitude in whole hours.  East of Greenwich the
  // zone is that of ZoneMeridian, the meridian the local clock times are
  // reckoned from, so that local minus ZoneHours is UT.
  if (sun.SunLonSigned < 0.0f) {
    sun.ZoneHours = 24.0f - sun.ZoneMeridian / 15.0f;
  } else {
    sun.ZoneHours = -std::trunc(sun.SunLonSigned / 15.0f);
  }
  if (sun.ZoneHours == 0.0f) sun.ZoneHours = 0.0f;  // no "-0"

  sun.EquationOfTime = day.EquationOfTime;

  sun.RiseRatio = Div(day.sin_declination,
                      std::cos(sun.SunLatAdjusted / SunRadToDeg));
  if (std::fabs(sun.RiseRatio) >= 1.0f) {
    sun.no_sunrise = true;
    return sun;
  }
  sun.SunriseAzimuth = BearingFromRatio(sun.RiseRatio);

  // The screen shows the bearing at the true latitude; SunLatAdjusted would
  // mirror a southern one about the East-West line.
  sun.shown_sunrise_azimuth =
      BearingFromRatio(Div(day.sin_declination,
                           std::cos(sun.SunLat / SunRadToDeg)));
  sun.shown_sunset_azimuth = 360.0f - sun.shown_sunrise_azimuth;

  sun.HourRatio = Div(std::sin(sun.SunriseAzimuth / SunRadToDeg),
                      day.cos_declination);
  if (std::fabs(sun.HourRatio) >= 1.0f) {
    sun.SunriseSolarTime = 6.0f;
  } else {
    sun.SunriseSolarTime =
        SunRadToDeg *
        std::atan(
            Div(sun.HourRatio, Sqrt(1.0f - sun.HourRatio * sun.HourRatio))) /
        15.0f;
  }
  // Northern winter, then southern winter: the sun rises after 6.
  if (sun.SunDeclination < 0.0f && sun.SunLatAdjusted < 90.0f) {
    sun.SunriseSolarTime = 12.0f - sun.SunriseSolarTime;
  } else if (sun.SunDeclination > 0.0f && sun.SunLatAdjusted > 90.0f) {
    sun.SunriseSolarTime = 12.0f - sun.SunriseSolarTime;
  }

  sun.sunrise_sun_time = sun.SunriseSolarTime - sun.EquationOfTime / 60.0f +
                         sun.MeridianOffsetHours - kSunTimeShiftHours;
  sun.sunrise = ComputeSunClock(sun.sunrise_sun_time, 0.0f, sun.ZoneHours);
  sun.sunrise_ut =
      sun.sunrise.ClockMinutes / 60.0f + sun.sunrise.WholeHours - sun.ZoneHours;

  sun.sunset_sun_time = (12.0f - sun.SunriseSolarTime) -
                        sun.EquationOfTime / 60.0f + sun.MeridianOffsetHours +
                        kSunTimeShiftHours;
  sun.sunset = ComputeSunClock(sun.sunset_sun_time, 1.0f, sun.ZoneHours);
  sun.sunset_ut = sun.sunset.ClockMinutes / 60.0f + sun.sunset.WholeHours -
                  sun.ZoneHours + 12.0f;
  return sun;
}

SunAtEnd ComputeSunAtEnd(float SunLat, float SunLon, float Month,
                         float DayOfMonth, SunReading reading) {
  return ComputeSunAtEnd(
      SunLat, SunLon, ComputeSunOfDay(Month, DayOfMonth, LoadedMonthTable()),
      reading);
}

SunAtEnd ComputeSunAtEnd(float SunLat, float SunLon, const SunOfDay& day,
                         SunReading reading) {
  const SunAtPoint sun = ComputeSunAtPoint(SunLat, SunLon, day, reading);
  SunAtEnd end;
  end.SunDeclination = sun.SunDeclination;
  end.EquationOfTime = sun.EquationOfTime;
  end.ZoneHours = sun.ZoneHours;
  if (sun.no_sunrise) return end;
  end.has_sunrise = true;
  end.SunriseAzimuth = sun.shown_sunrise_azimuth;
  end.SunsetAzimuth = sun.shown_sunset_azimuth;
  end.sunrise = sun.sunrise;
  end.sunset = sun.sunset;
  end.SunriseUt = sun.sunrise_ut;
  end.SunsetUt = sun.sunset_ut;
  return end;
}

}  // namespace hfpath
