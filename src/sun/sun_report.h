// The sun and grayline report in the right half of a prediction's screen:
// the sunrise and sunset of each end of the path from column 40 of rows 3
// to 19, then whether a darkness path exists and whether the two ends share
// the grayline, on rows 20 to 23.
#ifndef SUN_SUN_REPORT_H_
#define SUN_SUN_REPORT_H_

#include "app/program_state.h"
#include "console/console.h"

namespace hfpath {

// Hours within which sunrise or sunset at one end and at the other share
// the grayline.
inline constexpr float GraylineWindow = 0.75f;

// The sun block of one end from column 40, rows SunRowBase + 4 to + 9: for
// SunRowBase 1 the receiver's lines (declination, equation of time) and
// stored times, for a greater base the transmitter's (its clock zone).
// Reads SunLat and SunLon as DD.MM and leaves them converted, SunLon in
// 0..360; fills DaysBeforeMonth while MonthTableLoaded is 0 or less.
// Without sunrise or sunset all four stored times become -1.
// Throws FatalError when an arithmetic step or the cursor fails.
void ReportSunAtPoint(ProgramState& state, Console& console);

// The whole report: the receiver's heading and block, the transmitter's,
// then the darkness-path and grayline lines.  Adds 24 to the sunrise of
// the end further East.  Waits for nothing.
void ReportSunAndGrayline(ProgramState& state, Console& console);

}  // namespace hfpath

#endif  // SUN_SUN_REPORT_H_
