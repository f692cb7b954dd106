// The noise at the receiving end of a path, after ITU-R P.372: the median
// man-made noise of the environment and the galactic noise, summed as
// powers.  Atmospheric noise (lightning, strongest at night on the low
// bands, in summer and in the tropics) is not modelled: there the noise is
// higher than these figures say.
//
// A new model, worked in double.  Pure: values in, values out.
#ifndef MODEL_NOISE_H_
#define MODEL_NOISE_H_

#include "hfpath/hfpath.h"

namespace hfpath {

// The man-made noise environments of ITU-R P.372 (city, residential, rural,
// quiet rural): NoiseEnvironment of the public header.

// The median man-made noise figure Fam of the environment at `freq_mhz`,
// dB above kT0b: c - d log10 f.  REQUIRES: freq_mhz > 0.
double ManMadeNoiseFaDb(NoiseEnvironment environment, double freq_mhz);

// The median galactic noise figure, dB above kT0b: 52 - 23 log10 f.
double GalacticNoiseFaDb(double freq_mhz);

// The two summed as powers, dB above kT0b.
double NoiseFaDb(NoiseEnvironment environment, double freq_mhz);
// The same, and its slope d Fa / d f in dB per MHz in *slope.
double NoiseFaDb(NoiseEnvironment environment, double freq_mhz, double* slope);

// kT0 in 1 Hz at 288 K, dBW: the noise power of a figure Fa in 1 Hz is
// Fa - 204 dBW.
inline constexpr double kThermalNoiseDbwHz = -204.0;

// The noise power in 1 Hz, dBW: NoiseFaDb - 204.  Residential at 3 MHz is
// about -145 dBW.
double NoiseDbwPerHz(NoiseEnvironment environment, double freq_mhz);

}  // namespace hfpath

#endif  // MODEL_NOISE_H_
