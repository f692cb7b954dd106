// The maximum usable frequency of every UTC hour on the path from 40 N
// 75 W to London (as the classic dialogue's fixed point 9 places it) on
// 21 June, at a smoothed flux of 150.
#include <cstdio>

#include <hfpath/hfpath.h>

int main() {
  hfpath::PredictionInput input;
  input.receiver = {40.0f, -75.0f};  // North and East positive
  input.target = {51.5f, 0.1f};
  input.month = 6.0f;
  input.day = 21.0f;
  input.sunspot_number = hfpath::FluxToSunspotNumber(150.0f);

  const hfpath::PathPrediction prediction = hfpath::PredictPath(input);
  if (!prediction.ok()) {
    std::fprintf(stderr, "path_mufs: %s\n",
                 hfpath::FailureMessage(prediction.failure->kind));
    return 1;
  }
  std::printf("%.0f km, %.0f hops\n", double{prediction.PathDistanceKm},
              double{prediction.HopCount});
  for (int hour = 0; hour < hfpath::kHoursPerDay; ++hour) {
    std::printf("%02d UTC  MUF %5.2f MHz\n", hour,
                double{prediction.hours[static_cast<size_t>(hour)].PathMuf});
  }
  return 0;
}
