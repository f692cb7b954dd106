// The station LUF: the lowest frequency at which a given station's signal
// clears the noise at the far end of a path, from the transmitter power,
// the two antennas, the required signal-to-noise ratio and the engine's
// figures of the path and the hour.
//
// The margin of the link at f MHz, in dB, is
//   M(f) = P + G + Gf - 0.6 - 32.45 - 20 log10 f - 20 log10 p - 2 (n - 1)
//          - 9.14 + 204 - (72.5 - 27.7 log10 f) - SNR - K / (f + 1)^2
// with P the power in dBW, G and Gf the antenna gains in dBi, p the slant
// range of the hops in km, n the hop count, SNR in dB-Hz and K the
// absorption strength of the hour in dB MHz^2.  Everything is worked in
// double from the engine's floats; the LUF is rounded to float at the end.
// Pure: values in, values out.
#ifndef MODEL_STATION_LUF_H_
#define MODEL_STATION_LUF_H_

#include <optional>

#include "hfpath/hfpath.h"

namespace hfpath {

// The lowest frequency the station LUF looks at, MHz; a station LUF of
// exactly this value means "this or lower".
inline constexpr float kStationLufFloorMhz = 1.0f;

// Slant range of the path's hops, km: n * 2 * 6371 * sin(theta / 2) /
// cos(delta + theta / 2), angles in degrees.  Hops of no ground range
// (theta = 0, a path of no length) go straight up to the reflecting height
// h and down again: n * 2 * h, the limit the formula loses to 0 / 0 there;
// ReflectionHeightKm serves only them.
double SlantRangeKm(float HopCount, float HopAngleDeg, float ElevationDeg,
                    float ReflectionHeightKm = 0.0f);

// SlantRangeKm in two steps, for many elevations of the same hops: the
// part of the hops, then the range at an elevation, to the same bits.
struct SlantHops {
  float hop_count = 1.0f;       // n
  double half_hop_rad = 0.0;    // theta / 2
  double sin_half_hop = 0.0;    // sin(theta / 2)
  double hops_factor_km = 0.0;  // n * 2 * 6371 * sin(theta / 2)
};
SlantHops SlantHopsOf(float HopCount, float HopAngleDeg);
double SlantRangeKm(const SlantHops& hops, float ElevationDeg,
                    float ReflectionHeightKm = 0.0f);

// Absorption strength of an hour, dB MHz^2: 1374 * S^0.73 + 197 * n.
double AbsorptionStrength(float AbsorptionSum, float HopCount);

// The margin of one station over one path: everything in M(f) that depends
// on neither the frequency nor the hour is worked out once, so that the 24
// hours of a path cost one root each.
class StationBudget {
 public:
  // REQUIRES: HopCount >= 1, the geometry of a path the engine predicted;
  // ReflectionHeightKm, the height the hops reflect at, matters only where
  // HopAngleDeg is 0 (a path of no length).
  StationBudget(const StationSettings& station, float HopCount,
                float HopAngleDeg, float ElevationDeg,
                float ReflectionHeightKm = 0.0f);

  // M(f) in dB for an hour with this absorption sum.  REQUIRES: freq_mhz > 0.
  double MarginDb(double freq_mhz, float AbsorptionSum) const;

  // The station LUF of the hour, MHz: the lowest f from 1 MHz up to the
  // MUF with M(f) >= 0, rounded to float; 1 when M(1) >= 0.  None when the
  // hour is closed for the station: the MUF below 1 MHz, M(MUF) < 0, or the
  // rounded LUF not below the MUF.
  std::optional<float> Luf(float AbsorptionSum, float PathMuf) const;

 private:
  float hop_count_;
  double fixed_db_;  // M(f) less its terms in f and K
};

// StationBudget(station, HopCount, HopAngleDeg, ElevationDeg)
//     .Luf(AbsorptionSum, PathMuf), for a single hour.
std::optional<float> StationLuf(const StationSettings& station, float HopCount,
                                float HopAngleDeg, float ElevationDeg,
                                float AbsorptionSum, float PathMuf);

}  // namespace hfpath

#endif  // MODEL_STATION_LUF_H_
