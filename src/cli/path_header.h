// The header that the table and the band view print above each path.
#ifndef CLI_PATH_HEADER_H_
#define CLI_PATH_HEADER_H_

#include <string>

#include "cli/path_report.h"

namespace hfpath {

// Five lines: the two places with their positions, the date and SSN, the
// distance, azimuth and hops (and "long path" for one), and sunrise and
// sunset at both ends in UTC ("none" in polar day or night); with a station
// in effect a sixth, "station: 100 W, 0 dBi / 0 dBi, SSB (44 dB-Hz)".
void AppendPathHeader(const PathReport& path, std::string* out);

}  // namespace hfpath

#endif  // CLI_PATH_HEADER_H_
