#include "report/hourly_chart.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program_state.h"
#include "console/checked.h"
#include "console/console.h"
#include "model/absorption.h"
#include "model/muf.h"
#include "report/openings_file.h"

namespace hfpath {

namespace {

constexpr float kFirstHour = 0.0f;
constexpr float kLastHour = 23.0f;
constexpr float kTopScaleRow = 5.0f;
constexpr float kBottomScaleRow = 21.0f;

// Slots of PathModel::MufPointAt.
constexpr int kFirstMufSlot = 0;
constexpr int kLastMufSlot = 1;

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
    char number[kNumberItemRoom];
    const auto add_row = [&](std::string_view bars, float ScaleMhz) {
      std::string row;
      row.reserve(bars.size() + kNumberItemRoom);
      row.append(bars.data(), bars.size());
      row.append(number, Console::WriteNumberItem(ScaleMhz, number));
      rows.push_back(std::move(row));
    };
    for (float ScaleMhz = 34.0f; ScaleMhz >= 4.0f; ScaleMhz -= 2.0f) {
      add_row(kScaleBars, ScaleMhz);
    }
    add_row(kBottomBars, 2.0f);
    return rows;
  }();
  return lines;
}

// The control point the model used last, as the program state keeps it.
void StoreLastPoint(const HourFigures& f, ProgramState& state) {
  state.PathFraction = f.PathFraction;
  state.ControlLat = f.ControlLat;
  state.ControlLon = f.ControlLon;
}

}  // namespace

PathModel::PathModel(const PathInputs& path, const PathGeometry& geometry,
                     const AngleConstants& k)
    : path_(path), geometry_(geometry), k_(k) {
  // Two absorption points per hop; any path on the Earth has a handful of
  // hops.
  if (geometry.HopCount >= 1.0f && geometry.HopCount <= 64.0f) {
    absorption_points_.reserve(2 * static_cast<size_t>(geometry.HopCount));
  }
}

PathModel PathModel::FromState(const ProgramState& state) {
  const PathInputs path{state.ReceiverLat,    state.ReceiverLon,
                        state.TransmitterLat, state.TransmitterLon,
                        state.Month,          state.SunspotNumber};
  const PathGeometry geometry{state.PathDistanceDeg,  state.PathDistanceKm,
                              state.PathAzimuth,      state.LayerHeightKm,
                              state.SeasonDeclination, state.HopCount,
                              state.HopAngleDeg,      state.ElevationDeg};
  const AngleConstants k{state.Pi, state.DegToRad, state.RadToDeg};
  return PathModel(path, geometry, k);
}

void PathModel::PrepareMuf(int slot, float PathFraction) {
  muf_points_[static_cast<size_t>(slot)] = PrepareMufPoint(
      LocateControlPoint(PathFraction, path_, geometry_, k_), path_,
      geometry_, k_);
}

void PathModel::PrepareAbsorption(int index, float PathFraction) {
  const size_t i = static_cast<size_t>(index);
  const AbsorptionPoint prepared = PrepareAbsorptionPoint(
      LocateControlPoint(PathFraction, path_, geometry_, k_), path_,
      geometry_, k_);
  if (i >= absorption_points_.size()) absorption_points_.resize(i + 1);
  absorption_points_[i] = prepared;
  while (static_cast<size_t>(absorption_ready_) < absorption_points_.size() &&
         absorption_points_[static_cast<size_t>(absorption_ready_)]) {
    ++absorption_ready_;
  }
}

void ComputeHourMuf(float UtcHour, PathModel& model, HourFigures* figures) {
  HourFigures& f = *figures;
  f.PathFraction = 0.5f;
  const MufPoint* prepared = &model.MufPointAt(kFirstMufSlot, f.PathFraction);
  f.ControlLat = prepared->point.ControlLat;
  f.ControlLon = prepared->point.ControlLon;
  f.PointMuf = MufAtHour(*prepared, UtcHour, model.k()).PointMuf;
  f.PathMuf = f.PointMuf;

  f.PathFraction = model.geometry().HopCount - 0.5f;
  prepared = &model.MufPointAt(kLastMufSlot, f.PathFraction);
  f.ControlLat = prepared->point.ControlLat;
  f.ControlLon = prepared->point.ControlLon;
  f.PointMuf = MufAtHour(*prepared, UtcHour, model.k()).PointMuf;
  if (f.PointMuf < f.PathMuf) f.PathMuf = f.PointMuf;
}

void ComputeHourAbsorption(float UtcHour, PathModel& model,
                           HourFigures* figures) {
  HourFigures& f = *figures;
  const AngleConstants& k = model.k();
  // The figures are kept up to date at every step, as far as an error
  // lets them get.
  const float last_fraction = model.geometry().HopCount - 0.25f;
  float PathFraction = 0.25f;
  float AbsorptionSum = 0.0f;
  f.AbsorptionSum = AbsorptionSum;
  f.PathFraction = PathFraction;
  int index = 0;
  while (PathFraction <= last_fraction) {
    const AbsorptionPoint& prepared =
        model.AbsorptionPointAt(index++, PathFraction);
    f.ControlLat = prepared.point.ControlLat;
    f.ControlLon = prepared.point.ControlLon;
    const float PointAbsorption =
        PointAbsorptionAtHour(prepared, UtcHour, k);
    f.PointAbsorption = PointAbsorption;
    AbsorptionSum = Checked(AbsorptionSum + PointAbsorption);
    f.AbsorptionSum = AbsorptionSum;
    PathFraction = PathFraction + 0.5f;
    f.PathFraction = PathFraction;
  }
  f.PathLuf = Checked(AbsorptionSum * 2.0f);
}

HourFigures ComputeHour(float UtcHour, PathModel& model) {
  HourFigures figures;
  ComputeHourMuf(UtcHour, model, &figures);
  ComputeHourAbsorption(UtcHour, model, &figures);
  return figures;
}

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

float DistanceMiles(float PathDistanceKm) {
  return std::floor(Checked(PathDistanceKm * 0.6215f) + 0.5f);
}

void DrawChartFrame(const ProgramState& state, Console& console) {
  // Every piece is an item of its own, each with its own fit test; a
  // number is the item PrintNumber prints.
  console.PrintItems({"From ", state.ReceiverName, "  ", state.TargetLabel});
  console.EndLine();

  char month[kNumberItemRoom];
  char day[kNumberItemRoom];
  char sunspots[kNumberItemRoom];
  char miles[kNumberItemRoom];
  console.PrintItems(
      {"Month  ",
       {month, Console::WriteNumberItem(state.Month, month)},
       " Day ",
       {day, Console::WriteNumberItem(state.DayOfMonth, day)},
       "SSN:",
       {sunspots, Console::WriteNumberItem(state.SunspotNumber, sunspots)},
       " Dist. ",
       {miles, Console::WriteNumberItem(DistanceMiles(state.PathDistanceKm),
                                        miles)},
       " miles"});
  console.EndLine();

  char azimuth[kNumberItemRoom];
  char hops[kNumberItemRoom];
  console.PrintItems(
      {"Azim ",
       {azimuth, Console::WriteNumberItem(std::floor(state.PathAzimuth + 0.5f),
                                          azimuth)},
       " degr. F-Hops:",
       {hops, Console::WriteNumberItem(state.HopCount, hops)}});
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

void DrawHourlyChart(ProgramState& state, Console& console,
                     OpeningsSink* openings) {
  PathModel model = PathModel::FromState(state);
  DrawChartFrame(state, console);
  for (float UtcHour = kFirstHour; UtcHour <= kLastHour; UtcHour += 1.0f) {
    state.UtcHour = UtcHour;
    state.AbsorptionSum = 0.0f;
    HourFigures f;

    ComputeHourMuf(UtcHour, model, &f);
    StoreLastPoint(f, state);
    state.PointMuf = f.PointMuf;
    state.PathMuf = f.PathMuf;
    PlotMufMark(console, UtcHour, state.PathMuf);

    ComputeHourAbsorption(UtcHour, model, &f);
    StoreLastPoint(f, state);
    state.PointAbsorption = f.PointAbsorption;
    state.AbsorptionSum = f.AbsorptionSum;
    PlotLufMark(console, UtcHour, state.AbsorptionSum);
    state.PathLuf = f.PathLuf;

    if (openings != nullptr &&
        IsOpening(state.WantOpenings, state.PathMuf, state.PathLuf)) {
      WriteOpening(state, *openings);
    }
  }
  // The chart's openings reach the system before anything can show it.
  if (openings != nullptr) openings->Flush();
  console.MoveCursor(22.0f, 27.0f);
}

}  // namespace hfpath
