#include "model/antenna.h"

#include <cmath>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

constexpr double kLightMMhz = 299.792458;

// Worked by hand from Fresnel's formulas with eps = 13 - j 60 lambda 0.005:
// at 10 MHz eps = 13 - 8.994j, and at normal incidence the horizontal
// coefficient is (1 - sqrt eps) / (1 + sqrt eps) = -0.6069 + 0.0971j, the
// vertical one its negative; at 10 degrees and 14.1 MHz -0.9124 + 0.0208j
// and -0.1915 - 0.1027j (near the pseudo-Brewster angle).
TEST(Antenna, FresnelCoefficientsOfAverageGround) {
  const struct {
    double elevation_deg, freq_mhz;
    double h_re, h_im, v_re, v_im;
  } rows[] = {
      {90.0, 10.0, -0.6069, 0.0971, 0.6069, -0.0971},
      {10.0, 14.1, -0.9124, 0.0208, -0.1915, -0.1027},
  };
  for (const auto& r : rows) {
    const auto h = HorizontalReflection(r.elevation_deg, r.freq_mhz);
    const auto v = VerticalReflection(r.elevation_deg, r.freq_mhz);
    EXPECT_NEAR(h.real(), r.h_re, 1e-4) << r.elevation_deg;
    EXPECT_NEAR(h.imag(), r.h_im, 1e-4) << r.elevation_deg;
    EXPECT_NEAR(v.real(), r.v_re, 1e-4) << r.elevation_deg;
    EXPECT_NEAR(v.imag(), r.v_im, 1e-4) << r.elevation_deg;
  }
  // Toward the horizon both tend to -1: the reflected ray cancels.
  EXPECT_NEAR(HorizontalReflection(0.0, 7.1).real(), -1.0, 1e-9);
  EXPECT_NEAR(VerticalReflection(0.0, 7.1).real(), -1.0, 1e-9);
}

// The angle of an antenna's highest gain, in steps of 0.1 degree.
double LobeDeg(const Antenna& antenna, double freq_mhz) {
  double best_deg = 0.0;
  double best_dbi = -1e9;
  for (int step = 1; step < 900; ++step) {
    const double a = 0.1 * step;
    const double g = AntennaGainDbi(antenna, a, freq_mhz);
    if (g > best_dbi) best_dbi = g, best_deg = a;
  }
  return best_deg;
}

// A horizontal dipole half a wavelength up: over a perfect ground its lobe
// is at 30 degrees (sin a = lambda / 4h); over average ground the
// reflected ray's phase moves it a little lower, to 27.9 degrees, where
// the gain is 2.15 dBi and 20 log10 |1 + R e^-j2khsina| = 7.15 dBi.  Toward
// the horizon the image cancels it: -16.9 dBi at 1 degree.
TEST(Antenna, DipoleAtHalfAWavelength) {
  const double f = 14.1;
  const Antenna dipole{AntennaKind::kDipole, static_cast<float>(0.5 * kLightMMhz / f)};
  EXPECT_NEAR(LobeDeg(dipole, f), 27.9, 0.15);
  EXPECT_NEAR(AntennaGainDbi(dipole, 27.9, f), 7.147, 0.005);
  EXPECT_NEAR(AntennaGainDbi(dipole, 30.0, f), 7.100, 0.005);
  EXPECT_NEAR(AntennaGainDbi(dipole, 1.0, f), -16.885, 0.005);
  EXPECT_NEAR(AntennaGainDbi(dipole, 90.0, f), -5.427, 0.005);
  // Higher up, the lobe comes down: a wavelength up, near 14 degrees.
  const Antenna high{AntennaKind::kDipole, static_cast<float>(kLightMMhz / f)};
  EXPECT_NEAR(LobeDeg(high, f), 14.0, 1.5);
}

// A quarter-wave vertical: 5.15 dBi at the horizon over perfect ground,
// but over average ground the reflection takes the low angles away: its
// gain falls toward the horizon, -17.85 dBi at 1 degree, -6.01 at 5, and
// peaks near 0.29 dBi at 26 degrees.
TEST(Antenna, VerticalFallsTowardTheHorizon) {
  const Antenna vertical{AntennaKind::kVertical, 0.0f};
  const struct {
    double elevation_deg, dbi;
  } rows[] = {{1, -17.852}, {5, -6.006}, {10, -2.233}, {20, 0.037},
              {26.3, 0.290}, {45, -1.245}};
  for (const auto& r : rows) {
    EXPECT_NEAR(AntennaGainDbi(vertical, r.elevation_deg, 7.1), r.dbi, 0.005)
        << r.elevation_deg;
  }
  for (double a = 0.5; a < 26.0; a += 0.5) {
    EXPECT_LT(AntennaGainDbi(vertical, a, 7.1),
              AntennaGainDbi(vertical, a + 0.5, 7.1))
        << a;
  }
}

TEST(Antenna, YagiIsTheDipolesPatternWithItsForwardGain) {
  // At low angles the Yagi's lobe is nearly flat, so it stands about 5.35
  // dB over the dipole at the same height; straight up it gives less.
  const Antenna dipole{AntennaKind::kDipole, 15.0f};
  const Antenna yagi{AntennaKind::kYagi, 15.0f};
  EXPECT_NEAR(AntennaGainDbi(yagi, 5.0, 14.1) - AntennaGainDbi(dipole, 5.0, 14.1),
              7.5 - 2.15, 0.02);
  EXPECT_NEAR(AntennaGainDbi(yagi, 60.0, 14.1) - AntennaGainDbi(dipole, 60.0, 14.1),
              7.5 - 2.15 - 3.01, 0.01);
  EXPECT_EQ(AntennaGainDbi({AntennaKind::kIsotrope, 0.0f}, 12.0, 7.1), 0.0);
}

TEST(Antenna, GainHasAFloor) {
  const Antenna dipole{AntennaKind::kDipole, 2.0f};
  EXPECT_EQ(AntennaGainDbi(dipole, 0.0, 1.85), kAntennaGainFloorDbi);
  EXPECT_EQ(AntennaGainDbi({AntennaKind::kVertical, 0.0f}, 0.0, 7.1),
            kAntennaGainFloorDbi);
  EXPECT_EQ(AntennaGainDbi({AntennaKind::kVertical, 0.0f}, 90.0, 7.1),
            kAntennaGainFloorDbi);
}

}  // namespace
}  // namespace hfpath
