// The public header on its own, as a C++17 caller compiles it with every
// warning an error: the build compiles this file with -std=c++17 -Wall
// -Wextra -Wpedantic -Werror (and -Wconversion, -Wshadow) and nothing else
// on the include path but include/.
#include <hfpath/hfpath.h>

#if HFPATH_VERSION_MAJOR < 1
#error "no version in the header"
#endif

int UsesTheHeader() {
  hfpath::PredictionInput input;
  input.from = {40.0f, -75.0f};
  input.to = {51.5f, 0.1f};
  input.month = 6;
  input.day = 21;
  input.station = hfpath::StationSettings{};
  const hfpath::PathPrediction prediction = hfpath::PredictPath(input);
  return prediction.ok() ? prediction.hop_count : 0;
}
