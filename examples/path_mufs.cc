// The maximum usable frequency of every UTC hour on the path from 40 N
// 75 W to London on 21 June, at a smoothed flux of 150.
#include <cstdio>

#include <hfpath/hfpath.h>

int main() {
  hfpath::PredictionInput input;
  input.from = {40.0f, -75.0f};  // North and East positive
  input.to = {51.5f, 0.1f};
  input.month = 6;
  input.day = 21;
  input.sunspot_number = hfpath::FluxToSunspotNumber(150.0f).value_or(0.0f);

  const hfpath::PathPrediction prediction = hfpath::PredictPath(input);
  if (!prediction.ok()) {  // "day: 31 is not 1..30 for month 6", "Overflow"
    std::fprintf(stderr, "path_mufs: %s\n", prediction.message.c_str());
    return 1;
  }
  std::printf("%.0f km, %d hops\n", double{prediction.distance_km},
              prediction.hop_count);
  for (int hour = 0; hour < hfpath::kHoursPerDay; ++hour) {
    std::printf("%02d UTC  MUF %5.2f MHz\n", hour,
                double{prediction.hours[static_cast<size_t>(hour)].muf_mhz});
  }
  return 0;
}
