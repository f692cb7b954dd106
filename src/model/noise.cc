#include "model/noise.h"

#include <cmath>

namespace hfpath {

namespace {

// ITU-R P.372, the median man-made noise Fam = c - d log10 f (f in MHz) of
// its table of environments, in the order of NoiseEnvironment.
struct ManMadeLine {
  double c;
  double d;
};
constexpr ManMadeLine kManMade[] = {
    {72.5, 27.7},  // residential
    {76.8, 27.7},  // city
    {67.2, 27.7},  // rural
    {53.6, 28.6},  // quiet rural
};

// ITU-R P.372, the median galactic noise.
constexpr double kGalacticC = 52.0;
constexpr double kGalacticD = 23.0;

constexpr double kLn10 = 2.30258509299404568402;

}  // namespace

double ManMadeNoiseFaDb(NoiseEnvironment environment, double freq_mhz) {
  const ManMadeLine& line = kManMade[static_cast<int>(environment)];
  return line.c - line.d * std::log10(freq_mhz);
}

double GalacticNoiseFaDb(double freq_mhz) {
  return kGalacticC - kGalacticD * std::log10(freq_mhz);
}

double NoiseFaDb(NoiseEnvironment environment, double freq_mhz) {
  double slope = 0.0;
  return NoiseFaDb(environment, freq_mhz, &slope);
}

double NoiseFaDb(NoiseEnvironment environment, double freq_mhz,
                 double* slope) {
  const ManMadeLine& line = kManMade[static_cast<int>(environment)];
  const double log_f = std::log10(freq_mhz);
  const double man_made = std::pow(10.0, 0.1 * (line.c - line.d * log_f));
  const double galactic =
      std::pow(10.0, 0.1 * (kGalacticC - kGalacticD * log_f));
  const double sum = man_made + galactic;
  // Each line falls d dB per decade, -d / (f ln 10) per MHz; the sum's
  // slope weighs each by its share of the power.
  *slope = -(line.d * man_made + kGalacticD * galactic) /
           (sum * freq_mhz * kLn10);
  return 10.0 * std::log10(sum);
}

double NoiseDbwPerHz(NoiseEnvironment environment, double freq_mhz) {
  return NoiseFaDb(environment, freq_mhz) + kThermalNoiseDbwHz;
}

}  // namespace hfpath
