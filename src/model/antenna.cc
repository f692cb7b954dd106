#include "model/antenna.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace hfpath {

namespace {

using Complex = std::complex<double>;

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Speed of light, m/s, over 1e6: a wavelength in m is this over f in MHz.
constexpr double kLightMMhz = 299.792458;

// Free-space gain of a half-wave dipole broadside to its wire, dBi: the
// textbook 1.64 (2.15 dBi) of a thin half-wave dipole.  A ray in the
// vertical plane broadside to a horizontal wire meets the wire at a right
// angle at every elevation, so in that plane the free-space pattern is flat.
constexpr double kDipoleDbi = 2.15;

// A 3-element Yagi on a boom of about 0.3 wavelength gives about 7.5 dBi in
// free space (antenna handbooks give 7 to 8 dBi).  In the vertical plane
// of its boom (the plane of the path) its elements meet every ray at a
// right angle, so the pattern there is the array's: a forward lobe whose
// power falls to half about 60 degrees above the boom.  It is taken as the
// cardioid-like ((1 + cos a) / 2)^m, with m set by that half-power angle:
// m = log 0.5 / log 0.75.
constexpr double kYagiDbi = 7.5;
constexpr double kYagiHalfPowerDeg = 60.0;

// A quarter-wave vertical with radials over a perfect ground plane: the
// field of a half-wave dipole (the radiator and its image) in the upper
// half space only, so twice the dipole's power gain, 5.15 dBi at the
// horizon, with the field pattern cos(pi/2 sin a) / cos a.
constexpr double kVerticalDbi = kDipoleDbi + 3.0;

double ToDb(double power_ratio) {
  return power_ratio > 0.0 ? 10.0 * std::log10(power_ratio)
                           : -std::numeric_limits<double>::infinity();
}

// The complex relative permittivity of average ground at `freq_mhz`:
// eps_r - j 60 lambda sigma (lambda in m, sigma in S/m), the usual form of
// eps_r - j sigma / (omega eps_0).
Complex GroundPermittivity(double freq_mhz) {
  const double wavelength_m = kLightMMhz / freq_mhz;
  return {kGroundPermittivity,
          -60.0 * wavelength_m * kGroundConductivitySm};
}

// |1 + R exp(-j 2 k h sin a)|^2: the power of the direct ray and the ray
// the ground reflects, which travels 2 h sin a further, against the direct
// ray alone.
double GroundFactor(Complex reflection, double height_m, double elevation_deg,
                    double freq_mhz) {
  const double wavelength_m = kLightMMhz / freq_mhz;
  const double phase = 2.0 * (2.0 * std::numbers::pi / wavelength_m) * height_m *
                       std::sin(elevation_deg * kDegToRad);
  return std::norm(1.0 + reflection * std::polar(1.0, -phase));
}

}  // namespace

// Fresnel's coefficients for a plane wave meeting a flat ground of
// relative permittivity eps at the grazing angle a:
//   horizontal: (sin a - sqrt(eps - cos^2 a)) / (sin a + sqrt(eps - cos^2 a))
//   vertical:   (eps sin a - sqrt(eps - cos^2 a)) / (eps sin a + sqrt(eps - cos^2 a))
// Both tend to -1 toward the horizon, where the reflected ray cancels the
// direct one.
Complex HorizontalReflection(double elevation_deg, double freq_mhz) {
  const Complex eps = GroundPermittivity(freq_mhz);
  const double a = elevation_deg * kDegToRad;
  const double sin_a = std::sin(a);
  const double cos_a = std::cos(a);
  const Complex root = std::sqrt(eps - cos_a * cos_a);
  return (sin_a - root) / (sin_a + root);
}

Complex VerticalReflection(double elevation_deg, double freq_mhz) {
  const Complex eps = GroundPermittivity(freq_mhz);
  const double a = elevation_deg * kDegToRad;
  const double sin_a = std::sin(a);
  const double cos_a = std::cos(a);
  const Complex root = std::sqrt(eps - cos_a * cos_a);
  return (eps * sin_a - root) / (eps * sin_a + root);
}

double AntennaGainDbi(const Antenna& antenna, double elevation_deg,
                      double freq_mhz) {
  double gain_db = 0.0;
  switch (antenna.kind) {
    case AntennaKind::kIsotrope:
      return 0.0;
    case AntennaKind::kDipole:
      gain_db = kDipoleDbi +
                ToDb(GroundFactor(HorizontalReflection(elevation_deg, freq_mhz),
                                  static_cast<double>(antenna.height_m), elevation_deg, freq_mhz));
      break;
    case AntennaKind::kYagi: {
      const double m = std::log(0.5) /
                       std::log(0.5 * (1.0 + std::cos(kYagiHalfPowerDeg * kDegToRad)));
      const double lobe =
          std::pow(0.5 * (1.0 + std::cos(elevation_deg * kDegToRad)), m);
      gain_db = kYagiDbi + ToDb(lobe) +
                ToDb(GroundFactor(HorizontalReflection(elevation_deg, freq_mhz),
                                  static_cast<double>(antenna.height_m), elevation_deg, freq_mhz));
      break;
    }
    case AntennaKind::kVertical: {
      // The radials make the ground under the antenna a perfect plane,
      // which kVerticalDbi counts; further out the ray is reflected by the
      // average ground, whose |1 + R| / 2 against a perfect ground's 1 is
      // the loss toward low angles (the base-fed radiator stands on the
      // ground, so the reflected ray has no path difference).
      const double a = elevation_deg * kDegToRad;
      const double cos_a = std::cos(a);
      const double field =
          cos_a > 1e-6 ? std::cos(0.5 * std::numbers::pi * std::sin(a)) / cos_a : 0.0;
      const Complex r = VerticalReflection(elevation_deg, freq_mhz);
      gain_db = kVerticalDbi + ToDb(field * field) + ToDb(std::norm(1.0 + r) / 4.0);
      break;
    }
  }
  return std::max(gain_db, kAntennaGainFloorDbi);
}

}  // namespace hfpath
