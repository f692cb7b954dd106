// The hourly prediction chart: the path header, a frame with a scale from 2
// to 34 MHz and one column per UTC hour, and for each hour the path MUF
// ("+") and LUF ("-", "_" on the bottom line) of a prediction, with the
// openings handed to the openings file.
//
// Screen rows: header 1-3, frame top 4, scale lines 5-21 (row r stands for
// 2 * (22 - r) MHz), hour labels 22-23.  Hour h is in column h + 2.
#ifndef REPORT_HOURLY_CHART_H_
#define REPORT_HOURLY_CHART_H_

#include <string_view>

#include "model/classic.h"

namespace hfpath {

class Console;
class OpeningsSink;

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

// The header, the frame, the hour labels and the legend, printed from the
// cursor (row 1, column 1 of a cleared screen); leaves the cursor at row 5,
// column 30.  A first header line longer than 80 columns wraps and pushes
// the rest down; the screen scrolls, so the frame still ends on row 23.
// The names, the date and the sunspot number come from `input`, the rest
// from `prediction`.
void DrawChartFrame(const ClassicInput& input,
                    const ClassicPrediction& prediction, Console& console);

// The whole chart of `prediction`: DrawChartFrame, then for each UtcHour 0
// to 23 the MUF mark, the LUF mark and, when WantOpenings is exactly "Y"
// and PathLuf < PathMuf, the opening record to `openings` (which may be
// null when no file is open); leaves the cursor at row 22, column 27.
// When an hour failed, stops where the prediction stopped: the hours
// before it drawn and written, the failed hour's MUF mark when its MUF was
// formed; the caller then reports the failure.  Draws nothing when the
// geometry failed.  Throws OpeningsFileError(kDiskFull) from the file.
void DrawHourlyChart(const ClassicInput& input,
                     const ClassicPrediction& prediction,
                     std::string_view WantOpenings, Console& console,
                     OpeningsSink* openings);

}  // namespace hfpath

#endif  // REPORT_HOURLY_CHART_H_
