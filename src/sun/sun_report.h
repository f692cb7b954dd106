// The sun and grayline report in the right half of a prediction's screen:
// the sunrise and sunset of each end of the path from column 40 of rows 3
// to 19, then whether a darkness path exists and whether the two ends share
// the grayline, on rows 20 to 23.
#ifndef SUN_SUN_REPORT_H_
#define SUN_SUN_REPORT_H_

#include <string_view>

#include "console/console.h"
#include "model/classic.h"

namespace hfpath {

// The sun block of one end from column 40, rows SunRowBase + 4 to + 9: for
// SunRowBase 1 the receiver's lines (declination, equation of time), for a
// greater base the transmitter's (its clock zone).
// Throws FatalError when the cursor fails.
void ReportSunAtPoint(const SunAtEnd& sun, float SunRowBase,
                      Console& console);

// The whole report of `prediction`: the receiver's heading and block, the
// transmitter's, then the darkness-path and grayline lines.  When the sun
// of an end failed, stops after that end's heading; the caller then
// reports the failure.  Waits for nothing.
void ReportSunAndGrayline(std::string_view ReceiverName,
                          const ClassicPrediction& prediction, Console& console);

}  // namespace hfpath

#endif  // SUN_SUN_REPORT_H_
