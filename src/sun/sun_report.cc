#include "sun/sun_report.h"

#include <cmath>
#include <string_view>

#include "sun/sun_ephemeris.h"

namespace hfpath {
namespace {

constexpr float kReportColumn = 40.0f;

// "Time Of Sunrise: 4:29 L.T. 03:29 UT", one item per piece.
void PrintClockLine(std::string_view label, const SunClock& clock,
                    Console& console) {
  console.PrintItems({label, clock.HourText, ":", clock.MinuteText, " ",
                      "L.T. ", clock.UtHourText, ":", clock.MinuteText,
                      " UT"});
  console.EndLine();
}

// A gap of nearly a whole day is as close as its distance from 24 hours:
// the two times lie on either side of a UT midnight.
float FromWholeDay(float gap) {
  if (gap > 24.0f - GraylineWindow) return std::fabs(gap - 24.0f);
  return gap;
}

// One grayline line on `row` when the gap is inside the window: the
// minutes fill the "##" field of `format`.
void PrintGrayline(Console& console, float row, const char* format,
                   float gap_hours, bool end_line) {
  if (!(gap_hours < GraylineWindow)) return;
  console.MoveCursor(row, kReportColumn);
  console.PrintFormatted(format, gap_hours * 60.0f);
  if (end_line) console.EndLine();
}

}  // namespace

void ReportSunAtPoint(ProgramState& state, Console& console) {
  if (state.MonthTableLoaded <= 0.0f) LoadMonthTable(state.DaysBeforeMonth);
  const SunAtPoint sun =
      ComputeSunAtPoint(state.SunLat, state.SunLon, state.Month,
                        state.DayOfMonth, state.DaysBeforeMonth);
  state.SunLat = sun.SunLat;
  state.SunLon = sun.SunLon;

  const float base = state.SunRowBase;
  const bool receiver = base == 1.0f;
  const bool transmitter = base > 1.0f;

  if (receiver) {
    console.MoveCursor(base + 4.0f, kReportColumn);
    console.PrintText("Declination Of Sun:");
    console.PrintFormatted("###.#", sun.SunDeclination);
    console.PrintText(" Degrees");
    console.EndLine();
  }
  if (transmitter) {
    console.MoveCursor(base + 4.0f, kReportColumn);
    console.PrintText("Local time: ");
    console.PrintNumber(sun.ZoneHours);
    console.PrintText(" UT");
    console.EndLine();
  }
  if (receiver) {
    console.MoveCursor(base + 5.0f, kReportColumn);
    console.PrintText("Equation Of Time:");
    console.PrintFormatted("###.#", sun.EquationOfTime);
    console.PrintText(" minutes");
    console.EndLine();
  }

  if (sun.no_sunrise) {
    console.MoveCursor(base + 6.0f, kReportColumn);
    console.PrintText("No sunrise or sunset");
    console.EndLine();
    // Both ends, so that the grayline comparison is skipped.
    state.ReceiverSunriseUt = -1.0f;
    state.ReceiverSunsetUt = -1.0f;
    state.TransmitterSunriseUt = -1.0f;
    state.TransmitterSunsetUt = -1.0f;
    return;
  }

  console.MoveCursor(base + 6.0f, kReportColumn);
  console.PrintText("Azimuth of sunrise:");
  console.PrintFormatted("####.#", sun.shown_sunrise_azimuth);
  console.PrintText(" degrees");
  console.EndLine();
  console.MoveCursor(base + 7.0f, kReportColumn);
  console.PrintText("Azimuth of sunset: ");
  console.PrintFormatted("####.#", sun.shown_sunset_azimuth);
  console.PrintText(" degrees");
  console.EndLine();

  console.MoveCursor(base + 8.0f, kReportColumn);
  PrintClockLine("Time Of Sunrise:", sun.sunrise, console);
  if (receiver) state.ReceiverSunriseUt = sun.sunrise_ut;
  if (transmitter) state.TransmitterSunriseUt = sun.sunrise_ut;

  console.MoveCursor(base + 9.0f, kReportColumn);
  PrintClockLine("Time Of Sunset: ", sun.sunset, console);
  if (receiver) state.ReceiverSunsetUt = sun.sunset_ut;
  if (transmitter) state.TransmitterSunsetUt = sun.sunset_ut;
}

void ReportSunAndGrayline(ProgramState& state, Console& console) {
  // Three items, so a long name is broken as any text at the end of a row.
  console.MoveCursor(3.0f, kReportColumn);
  console.PrintText("Sunset, Sunrise for ");
  console.PrintText(state.ReceiverName);
  console.PrintText(":");
  console.EndLine();

  state.SunLat = state.ReceiverLat;
  state.SunLon = state.ReceiverLon;
  state.SunRowBase = 1.0f;
  ReportSunAtPoint(state, console);

  console.MoveCursor(12.0f, kReportColumn);
  console.PrintText("Sunset, Sunrise for Transmitter:");
  console.EndLine();

  state.SunLat = state.TransmitterLat;
  state.SunLon = state.TransmitterLon;
  state.SunRowBase = 10.0f;
  state.MonthTableLoaded = 1.0f;
  ReportSunAtPoint(state, console);

  if ((state.TransmitterSunriseUt == -1.0f &&
       state.TransmitterSunsetUt == -1.0f) ||
      (state.ReceiverSunriseUt == -1.0f && state.ReceiverSunsetUt == -1.0f)) {
    return;
  }

  // The sunrise of the end further East counts in the following UT day.
  if (state.TransmitterLon < state.ReceiverLon) {
    state.TransmitterSunriseUt += 24.0f;
  } else if (state.TransmitterLon > state.ReceiverLon) {
    state.ReceiverSunriseUt += 24.0f;
  }

  if (state.TransmitterSunsetUt < state.ReceiverSunriseUt) {
    console.MoveCursor(20.0f, kReportColumn);
    console.PrintText("Darkness path exists to the west");
    console.EndLine();
  }
  if (state.TransmitterSunriseUt > state.ReceiverSunsetUt) {
    console.MoveCursor(21.0f, kReportColumn);
    console.PrintText("Darkness path exists to the east");
    console.EndLine();
  }

  // Each pair shares a row: the far-side text is written over the
  // same-side text, whose last letter stays visible behind it.
  const float SunriseSameGap = FromWholeDay(
      std::fabs(state.ReceiverSunriseUt - state.TransmitterSunriseUt));
  const float SunriseFarGap = FromWholeDay(
      std::fabs(state.ReceiverSunriseUt - state.TransmitterSunsetUt));
  PrintGrayline(console, 22.0f, "Sameside grayline at sunrise: ## minutes",
                SunriseSameGap, true);
  PrintGrayline(console, 22.0f, "Farside grayline at sunrise: ## minutes",
                SunriseFarGap, true);

  const float SunsetFarGap = FromWholeDay(
      std::fabs(state.ReceiverSunsetUt - state.TransmitterSunriseUt));
  const float SunsetSameGap = FromWholeDay(
      std::fabs(state.ReceiverSunsetUt - state.TransmitterSunsetUt));
  // The cursor stays just behind the same-side sunset line.
  PrintGrayline(console, 23.0f, "Sameside grayline at sunset: ## minutes",
                SunsetSameGap, false);
  PrintGrayline(console, 23.0f, "Farside grayline at sunset: ## minutes",
                SunsetFarGap, true);
}

}  // namespace hfpath
