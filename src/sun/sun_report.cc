/*
 * Writes the sun and grayline text of a prediction at fixed screen positions: each piece first
 * moves the console's cursor to its own row at column 40, so a skipped piece leaves its row
 * untouched and shifts nothing below it. ReportSunAndGrayline drives the whole, printing each
 * end's heading, handing that end's sun data to ReportSunAtPoint with a base row, and finishing
 * with the lines that compare both ends. All output shares one console cursor, so order matters
 * where two texts fall on the same row.
 */
#include "sun/sun_report.h"

#include <optional>
#include <string_view>

#include "sun/sun_clock_text.h"

namespace hfpath {
namespace {

constexpr float kReportColumn = 40.0f;

// "Time Of Sunrise: 4:29 L.T. 03:29 UT", one item per piece.
void PrintClockLine(std::string_view label, const SunClockTime& clock,
                    Console& console) {
  // The one MinuteText serves both the local and the UT time, so the line holds only while the two
  // differ by whole hours.
  const SunClockText text = FormatSunTime(clock);
  console.PrintItems({label, text.HourText, ":", text.MinuteText, " ",
                      "L.T. ", text.UtHourText, ":", text.MinuteText,
                      " UT"});
  console.EndLine();
}

// One grayline line on `row` when the gap is inside the window: the
// minutes fill the "##" field of `format`.
void PrintGrayline(Console& console, float row, const char* format,
                   float gap_hours, bool end_line) {
  // Negated so that a NaN gap prints nothing, as does a gap equal to the window. A gap of 0.25
  // hours, if inside it, is handed to the format as 15 minutes.
  if (!(gap_hours < kGraylineWindowHours)) return;
  console.MoveCursor(row, kReportColumn);
  console.PrintFormatted(format, gap_hours * 60.0f);
  if (end_line) console.EndLine();
}

}  // namespace

void ReportSunAtPoint(const SunAtEnd& sun, float SunRowBase,
                      Console& console) {
  const float base = SunRowBase;
  // The base picks the end as well as the rows, and the exact comparison works because 1.0f is
  // passed as a literal. Base 1 fills rows 5 to 10; base 10 fills row 14 and rows 16 to 19,
  // leaving 15 unwritten.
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

  // Without a sunrise this text takes the row of the sunrise azimuth, and the azimuths and clocks
  // are not read.
  if (!sun.has_sunrise) {
    console.MoveCursor(base + 6.0f, kReportColumn);
    console.PrintText("No sunrise or sunset");
    console.EndLine();
    return;
  }

  console.MoveCursor(base + 6.0f, kReportColumn);
  console.PrintText("Azimuth of sunrise:");
  console.PrintFormatted("####.#", sun.SunriseAzimuth);
  console.PrintText(" degrees");
  console.EndLine();
  console.MoveCursor(base + 7.0f, kReportColumn);
  console.PrintText("Azimuth of sunset: ");
  console.PrintFormatted("####.#", sun.SunsetAzimuth);
  console.PrintText(" degrees");
  console.EndLine();

  console.MoveCursor(base + 8.0f, kReportColumn);
  PrintClockLine("Time Of Sunrise:", sun.sunrise, console);
  console.MoveCursor(base + 9.0f, kReportColumn);
  // The label's trailing space makes it 16 characters, as long as the sunrise label, so the clocks
  // line up.
  PrintClockLine("Time Of Sunset: ", sun.sunset, console);
}

void ReportSunAndGrayline(std::string_view ReceiverName,
                          const ClassicPrediction& prediction, Console& console) {
  const std::optional<PredictionFailure>& failure = prediction.failure;
  // Three items, so a long name is broken as any text at the end of a row.
  console.MoveCursor(3.0f, kReportColumn);
  console.PrintText("Sunset, Sunrise for ");
  console.PrintText(ReceiverName);
  console.PrintText(":");
  console.EndLine();
  if (failure && failure->stage == FailureStage::kReceiverSun) return;
  ReportSunAtPoint(prediction.receiver_sun, 1.0f, console);

  console.MoveCursor(12.0f, kReportColumn);
  console.PrintText("Sunset, Sunrise for Transmitter:");
  console.EndLine();
  if (failure && failure->stage == FailureStage::kTransmitterSun) return;
  ReportSunAtPoint(prediction.transmitter_sun, 10.0f, console);

  const GraylineReport& g = prediction.grayline;
  // The darkness flags and gaps are read only once the two ends have been compared.
  if (!g.compared) return;
  if (g.darkness_west) {
    console.MoveCursor(20.0f, kReportColumn);
    console.PrintText("Darkness path exists to the west");
    console.EndLine();
  }
  if (g.darkness_east) {
    console.MoveCursor(21.0f, kReportColumn);
    console.PrintText("Darkness path exists to the east");
    console.EndLine();
  }

  // Each pair shares a row: the far-side text is written over the
  // same-side text, whose last letter stays visible behind it.
  PrintGrayline(console, 22.0f, "Sameside grayline at sunrise: ## minutes",
                g.SunriseSameGap, true);
  // Must follow the same-side call: "Farside" is one letter shorter, so with both gaps inside the
  // window the row ends in "minutess".
  PrintGrayline(console, 22.0f, "Farside grayline at sunrise: ## minutes",
                g.SunriseFarGap, true);
  // The cursor stays just behind the same-side sunset line.
  PrintGrayline(console, 23.0f, "Sameside grayline at sunset: ## minutes",
                g.SunsetSameGap, false);
  // When this gap is inside the window too, the cursor returns to column 40 and the line is ended
  // after all.
  PrintGrayline(console, 23.0f, "Farside grayline at sunset: ## minutes",
                g.SunsetFarGap, true);
}

}  // namespace hfpath
