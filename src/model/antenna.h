// The gain of a station's antenna toward the sky-wave path: a function of
// the take-off (elevation) angle and the frequency, the free-space pattern
// of the antenna times the reflection of the ground under it.
//
// Every antenna is taken as made for the band in use (a half-wave dipole
// cut for 14.1 MHz on 20 m, for 7.1 MHz on 40 m), so the frequency enters
// through the height in wavelengths and through the ground, whose complex
// permittivity depends on it.  The ground is "average ground", relative
// permittivity 13 and conductivity 0.005 S/m, the figures antenna handbooks
// and NEC users take for it.  Losses of the ground under the antenna (its
// near field) and of the antenna itself are not counted: a gain here is
// the directivity over a reflecting ground.
//
// A new model, worked in double.  Pure: values in, values out.
#ifndef MODEL_ANTENNA_H_
#define MODEL_ANTENNA_H_

#include <complex>

#include "hfpath/hfpath.h"

namespace hfpath {

// AntennaKind and Antenna are those of the public header.

// The lowest gain reported, dBi: toward the horizon a horizontal antenna's
// gain falls without bound (its image cancels it), and a figure this low
// already closes any path.
inline constexpr double kAntennaGainFloorDbi = -40.0;

// Average ground (relative permittivity 13, conductivity 0.005 S/m).
inline constexpr double kGroundPermittivity = 13.0;
inline constexpr double kGroundConductivitySm = 0.005;

// The Fresnel reflection coefficients of average ground at `freq_mhz` for a
// wave arriving `elevation_deg` above the horizon, for horizontal and for
// vertical polarisation.  REQUIRES: 0 <= elevation_deg <= 90, freq_mhz > 0.
std::complex<double> HorizontalReflection(double elevation_deg, double freq_mhz);
std::complex<double> VerticalReflection(double elevation_deg, double freq_mhz);

// The antenna's gain toward `elevation_deg` at `freq_mhz`, dBi, at least
// kAntennaGainFloorDbi.  REQUIRES: 0 <= elevation_deg <= 90, freq_mhz > 0.
double AntennaGainDbi(const Antenna& antenna, double elevation_deg,
                      double freq_mhz);

}  // namespace hfpath

#endif  // MODEL_ANTENNA_H_
