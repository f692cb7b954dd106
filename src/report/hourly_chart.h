// The hourly prediction chart: the path header, a frame with a scale from 2
// to 34 MHz and one column per UTC hour, and for each hour the path MUF
// ("+") and LUF ("-", "_" on the bottom line) worked out from the model,
// with the openings handed to the openings file.
//
// Screen rows: header 1-3, frame top 4, scale lines 5-21 (row r stands for
// 2 * (22 - r) MHz), hour labels 22-23.  Hour h is in column h + 2.
#ifndef REPORT_HOURLY_CHART_H_
#define REPORT_HOURLY_CHART_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "model/absorption.h"
#include "model/control_point.h"
#include "model/geometry.h"
#include "model/muf.h"

namespace hfpath {

class Console;
class OpeningsSink;
struct ProgramState;

// One path's model inputs and its control points.  A control point depends
// on the path and PathFraction only, so each is located the first time an
// hour asks for it (in the order the hour asks), prepared for the MUF or the
// absorption formula at once, and reused by later hours.
class PathModel {
 public:
  PathModel(const PathInputs& path, const PathGeometry& geometry,
            const AngleConstants& k);
  // The path values ComputePathGeometry left in `state`.
  static PathModel FromState(const ProgramState& state);

  const PathInputs& path() const { return path_; }
  const PathGeometry& geometry() const { return geometry_; }
  const AngleConstants& k() const { return k_; }

  // The MUF point at `PathFraction`, which `slot` names for this path: 0 the
  // middle of the first hop, 1 that of the last.  Throws FatalError from
  // LocateControlPoint.
  const MufPoint& MufPointAt(int slot, float PathFraction) {
    const std::optional<MufPoint>& prepared =
        muf_points_[static_cast<size_t>(slot)];
    if (!prepared) PrepareMuf(slot, PathFraction);
    return *prepared;
  }
  // The absorption point at `PathFraction`, the `index`-th of the path
  // counted from 0.  Throws FatalError from LocateControlPoint.
  const AbsorptionPoint& AbsorptionPointAt(int index, float PathFraction) {
    const size_t i = static_cast<size_t>(index);
    if (index >= absorption_ready_) [[unlikely]] {
      if (i >= absorption_points_.size() || !absorption_points_[i]) {
        PrepareAbsorption(index, PathFraction);
      }
    }
    return *absorption_points_[i];
  }

 private:
  // Locate and prepare on the first use, so that a point is located in the
  // order the hours ask for it.
  void PrepareMuf(int slot, float PathFraction);
  void PrepareAbsorption(int index, float PathFraction);

  PathInputs path_;
  PathGeometry geometry_;
  AngleConstants k_;
  std::array<std::optional<MufPoint>, 2> muf_points_;
  std::vector<std::optional<AbsorptionPoint>> absorption_points_;
  // The points 0 to absorption_ready_ - 1 are all prepared, which after
  // the first hour is every point of the path.
  int absorption_ready_ = 0;
};

// The figures of one hour, named as in the program state.  PathFraction,
// ControlLat/Lon, PointMuf and PointAbsorption are those of the last model
// call.
struct HourFigures {
  float PathFraction = 0.0f;
  float ControlLat = 0.0f;
  float ControlLon = 0.0f;
  float PointMuf = 0.0f;
  float PathMuf = 0.0f;  // MHz
  float PointAbsorption = 0.0f;
  float AbsorptionSum = 0.0f;
  float PathLuf = 0.0f;  // MHz, 2 * AbsorptionSum
};

// PathMuf: the lower of the MUFs at the middle of the first and of the last
// hop.  Sets PathFraction, ControlLat/Lon, PointMuf and PathMuf.
void ComputeHourMuf(float UtcHour, PathModel& model, HourFigures* figures);
// AbsorptionSum over the points 0.25, 0.75, ... HopCount - 0.25, and
// PathLuf.  Sets PathFraction, ControlLat/Lon, PointAbsorption,
// AbsorptionSum and PathLuf.
void ComputeHourAbsorption(float UtcHour, PathModel& model,
                           HourFigures* figures);
// Both, without any output.  Throws FatalError from the model.
HourFigures ComputeHour(float UtcHour, PathModel& model);

// Screen row of the MUF mark: 22 - floor(PathMuf / 2 + 1/2), at least 5.
float MufPlotRow(float PathMuf);
// Screen row of the LUF mark: 22 - floor(AbsorptionSum + 1/2), 5 to 21.
float LufPlotRow(float AbsorptionSum);
// "+" in the hour's column on MufPlotRow(PathMuf).
void PlotMufMark(Console& console, float UtcHour, float PathMuf);
// "-" in the hour's column on LufPlotRow(AbsorptionSum), "_" on row 21.
void PlotLufMark(Console& console, float UtcHour, float AbsorptionSum);

// An hour is an opening when the answer to the openings question was
// exactly "Y" and its LUF lies strictly below its MUF.
bool IsOpening(std::string_view WantOpenings, float PathMuf, float PathLuf);

// The distance of the header: PathDistanceKm in statute miles, rounded to
// the nearest whole mile, halves up.
float DistanceMiles(float PathDistanceKm);

// The header, the frame, the hour labels and the legend, printed from the
// cursor (row 1, column 1 of a cleared screen); leaves the cursor at row 5,
// column 30.  A first header line longer than 80 columns wraps and pushes
// the rest down; the screen scrolls, so the frame still ends on row 23.
void DrawChartFrame(const ProgramState& state, Console& console);

// The whole chart for the path values in `state`: DrawChartFrame, then for
// each UtcHour 0 to 23 the MUF, its mark, the absorption, the LUF mark and,
// when WantOpenings is exactly "Y" and PathLuf < PathMuf, the opening
// record to `openings` (which may be null when no file is open).  Writes
// the hourly values into `state`; leaves the cursor at row 22, column 27.
// A FatalError from the model or the file stops it with the earlier hours
// drawn and written.
void DrawHourlyChart(ProgramState& state, Console& console,
                     OpeningsSink* openings);

}  // namespace hfpath

#endif  // REPORT_HOURLY_CHART_H_
