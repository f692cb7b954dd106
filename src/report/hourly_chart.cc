#include "report/hourly_chart.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/number_text.h"
#include "report/openings_file.h"

namespace hfpath {

namespace {

constexpr float kFirstHour = 0.0f;
constexpr float kTopScaleRow = 5.0f;
constexpr float kBottomScaleRow = 21.0f;

// Column of an hour's marks: hour 0 just right of the frame's left bar.
float HourColumn(float UtcHour) { return UtcHour + 2.0f; }

// The frame's rows from 34 MHz down to its bottom at 2 MHz, the same on
// every chart: the bars and the item PrintNumber prints for the frequency.
// Each row starts in column 1 and is far shorter than a row of the screen,
// so neither item can meet the fit test: one text prints the same.
const std::vector<std::string>& ScaleLines() {
  static const std::vector<std::string> lines = [] {
    constexpr std::string_view kScaleBars = "|                        | ";
    constexpr std::string_view kBottomBars = "|________________________| ";
    std::vector<std::string> rows;
    const auto add_row = [&](std::string_view bars, float ScaleMhz) {
      rows.push_back(std::string(bars) + NumberText(ScaleMhz) + " ");
    };
    for (float ScaleMhz = 34.0f; ScaleMhz >= 4.0f; ScaleMhz -= 2.0f) {
      add_row(kScaleBars, ScaleMhz);
    }
    add_row(kBottomBars, 2.0f);
    return rows;
  }();
  return lines;
}

}  // namespace

float MufPlotRow(float PathMuf) {
  // The even frequency nearest to PathMuf, an odd one going up; no bound
  // toward the bottom, where the model never reaches.
  float PlotRow = 22.0f - std::floor(PathMuf * 0.5f + 0.5f);
  if (PlotRow < kTopScaleRow) PlotRow = kTopScaleRow;
  return PlotRow;
}

float LufPlotRow(float AbsorptionSum) {
  float PlotRow = 22.0f - std::floor(AbsorptionSum + 0.5f);
  if (PlotRow < kTopScaleRow) PlotRow = kTopScaleRow;
  if (PlotRow > kBottomScaleRow) PlotRow = kBottomScaleRow;
  return PlotRow;
}

void PlotMufMark(Console& console, float UtcHour, float PathMuf) {
  console.PrintMarkLine(MufPlotRow(PathMuf), HourColumn(UtcHour), '+');
}

void PlotLufMark(Console& console, float UtcHour, float AbsorptionSum) {
  const float PlotRow = LufPlotRow(AbsorptionSum);
  // On the bottom line the mark keeps the look of the frame.
  console.PrintMarkLine(PlotRow, HourColumn(UtcHour),
                        PlotRow < kBottomScaleRow ? '-' : '_');
}

bool IsOpening(std::string_view WantOpenings, float PathMuf, float PathLuf) {
  return WantOpenings == "Y" && PathLuf < PathMuf;
}

void DrawChartFrame(const ClassicInput& input,
                    const ClassicPrediction& prediction, Console& console) {
  // Every piece is an item of its own, each with its own fit test; a
  // number is the item PrintNumber prints.
  console.PrintItems(
      {"From ", input.ReceiverName, "  ", input.TargetLabel});
  console.EndLine();

  const std::string month = NumberText(input.Month) + " ";
  const std::string day = NumberText(input.DayOfMonth) + " ";
  const std::string sunspots = NumberText(input.SunspotNumber) + " ";
  const std::string miles = NumberText(prediction.DistanceMiles) + " ";
  console.PrintItems({"Month  ", month, " Day ", day, "SSN:", sunspots,
                      " Dist. ", miles, " miles"});
  console.EndLine();

  const std::string azimuth =
      NumberText(std::floor(prediction.PathAzimuth + 0.5f)) + " ";
  const std::string hops = NumberText(prediction.HopCount) + " ";
  console.PrintItems({"Azim ", azimuth, " degr. F-Hops:", hops});
  console.EndLine();

  console.PrintText("__________________________  Mhz");
  console.EndLine();
  for (const std::string& line : ScaleLines()) {
    console.PrintText(line);
    console.EndLine();
  }
  console.PrintText(" 0 2 4 6 8 1 1 1 1 1 2 2 H(UTC)");
  console.EndLine();
  console.PrintText("           0 2 4 6 8 0 2 +:MUF -:LUF");
  console.EndLine();
  console.MoveCursor(5.0f, 30.0f);
}

void DrawHourlyChart(const ClassicInput& input,
                     const ClassicPrediction& prediction,
                     std::string_view WantOpenings, Console& console,
                     OpeningsSink* openings) {
  const std::optional<PredictionFailure>& failure = prediction.failure;
  if (failure && failure->stage == FailureStage::kGeometry) return;
  const int hours = failure && failure->stage == FailureStage::kHour
                        ? failure->hour
                        : kHoursPerDay;
  DrawChartFrame(input, prediction, console);
  float UtcHour = kFirstHour;
  for (int hour = 0; hour < hours; ++hour, UtcHour += 1.0f) {
    const HourPrediction& h = prediction.hours[static_cast<size_t>(hour)];
    PlotMufMark(console, UtcHour, h.PathMuf);
    PlotLufMark(console, UtcHour, h.AbsorptionSum);
    if (openings != nullptr && IsOpening(WantOpenings, h.PathMuf, h.PathLuf)) {
      WriteOpening({UtcHour, h.PathMuf, h.PathLuf, input.TargetLabel},
                   *openings);
    }
  }
  if (hours < kHoursPerDay) {
    // The failed hour shows its MUF once it was formed; its LUF mark
    // follows the LUF, so a failed LUF leaves none.
    if (failure->step == HourStep::kAbsorption ||
        failure->step == HourStep::kLuf) {
      PlotMufMark(console, UtcHour, failure->PathMuf);
    }
    return;
  }
  // The chart's openings reach the system before anything can show it.
  if (openings != nullptr) openings->Flush();
  console.MoveCursor(22.0f, 27.0f);
}

}  // namespace hfpath
