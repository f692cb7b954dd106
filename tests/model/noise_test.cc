#include "model/noise.h"

#include <gtest/gtest.h>

namespace hfpath {
namespace {

// Worked by hand from ITU-R P.372's lines: residential at 3 MHz is
// 72.5 - 27.7 * 0.47712 = 59.284 dB with galactic 41.026 dB, summed as
// powers 59.348 dB, so -144.652 dBW in 1 Hz: the -145 dBW the VOACAP
// tables were made with.
TEST(Noise, HandWorkedFigures) {
  const struct {
    NoiseEnvironment environment;
    double freq_mhz;
    double man_made, fa, dbw;
  } rows[] = {
      {NoiseEnvironment::kResidential, 3.0, 59.284, 59.348, -144.652},
      {NoiseEnvironment::kCity, 10.0, 49.1, 49.142, -154.858},
      {NoiseEnvironment::kRural, 1.85, 59.799, 59.971, -144.029},
      // Quiet rural at 28.5 MHz: the galactic noise (18.539) is the larger.
      {NoiseEnvironment::kQuiet, 28.5, 11.991, 19.407, -184.593},
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(ManMadeNoiseFaDb(r.environment, r.freq_mhz), r.man_made, 0.001)
        << r.freq_mhz;
    EXPECT_NEAR(NoiseFaDb(r.environment, r.freq_mhz), r.fa, 0.001) << r.freq_mhz;
    EXPECT_NEAR(NoiseDbwPerHz(r.environment, r.freq_mhz), r.dbw, 0.001)
        << r.freq_mhz;
  }
}

TEST(Noise, SlopeIsTheDerivative) {
  for (double f : {1.85, 7.1, 28.5}) {
    double slope = 0.0;
    NoiseFaDb(NoiseEnvironment::kQuiet, f, &slope);
    const double h = 1e-5;
    const double numeric = (NoiseFaDb(NoiseEnvironment::kQuiet, f + h) -
                            NoiseFaDb(NoiseEnvironment::kQuiet, f - h)) /
                           (2 * h);
    EXPECT_NEAR(slope, numeric, 1e-6) << f;
  }
}

}  // namespace
}  // namespace hfpath
