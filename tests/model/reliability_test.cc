#include "model/reliability.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/station_link.h"
#include "model/station_luf.h"

namespace hfpath {
namespace {

constexpr ReliabilitySpread kRound{0.1, 0.2, 10.0, 5.0};

// The split normal's shares at whole standard deviations: Phi(1) = 0.84134,
// Phi(2) = 0.97725.
TEST(Reliability, SharesOfTheTwoSpreads) {
  EXPECT_NEAR(MufShare(10.0, 10.0, kRound), 0.5, 1e-12);
  EXPECT_NEAR(MufShare(9.0, 10.0, kRound), 0.84134, 1e-5);   // 1 sigma below
  EXPECT_NEAR(MufShare(12.0, 10.0, kRound), 0.15866, 1e-5);  // 1 sigma above
  EXPECT_NEAR(MufShare(14.0, 10.0, kRound), 0.02275, 1e-5);
  EXPECT_EQ(MufShare(5.0, 0.0, kRound), 0.0);
  EXPECT_NEAR(SnrShare(0.0, kRound), 0.5, 1e-12);
  EXPECT_NEAR(SnrShare(10.0, kRound), 0.84134, 1e-5);
  EXPECT_NEAR(SnrShare(-10.0, kRound), 0.02275, 1e-5);
  EXPECT_NEAR(Reliability(10.0, 9.0, 10.0, kRound), 0.84134 * 0.84134, 1e-5);
  EXPECT_EQ(SnrShare(1000.0, kRound), 1.0);
  EXPECT_EQ(SnrShare(-1000.0, kRound), 0.0);
  // Either share 0, the reliability is 0.
  EXPECT_EQ(Reliability(-1000.0, 9.0, 10.0, kRound), 0.0);
  EXPECT_EQ(Reliability(-1000.0, 12.0, 10.0, kRound), 0.0);
  EXPECT_EQ(Reliability(10.0, 200.0, 10.0, kRound), 0.0);
  EXPECT_EQ(Reliability(10.0, 9.0, 0.0, kRound), 0.0);
}

// Below UnreliableMarginDb the worked-out product of the shares is 0 at
// any finite MUF, so Reliability may skip it there; just above the
// saturated tail it is not.
TEST(Reliability, ZeroBelowTheUnreliableMargin) {
  for (const ReliabilitySpread& spread : {kRound, kFittedSpread}) {
    const double bound = UnreliableMarginDb(spread);
    for (const double margin :
         {std::nextafter(bound, -1e9), bound - 1e-6, 2.0 * bound, -1e300}) {
      for (const double muf : {0.5, 9.0, 14.1, 30.0, 1e6}) {
        for (const double f : {1.8, 14.1, 50.1}) {
          EXPECT_EQ(ProductOfShares(margin, f, muf, spread), 0.0)
              << margin << " " << f << " " << muf;
          EXPECT_EQ(Reliability(margin, f, muf, spread), 0.0);
        }
      }
    }
    EXPECT_GT(ProductOfShares(0.999 * bound, 14.1, 14.1, spread), 0.0);
    EXPECT_EQ(Reliability(0.999 * bound, 14.1, 14.1, spread),
              ProductOfShares(0.999 * bound, 14.1, 14.1, spread));
  }
}

// An hour as the engine hands it over.
struct Hour {
  float HopCount, HopAngleDeg, ElevationDeg, AbsorptionSum, PathMuf;
};
constexpr Hour kHours[] = {
    {1, 30, 1.622f, 3.170f, 30},  {1, 30, 1.622f, 0.5f, 12},
    {2, 15.5f, 13.46f, 0.1f, 12}, {3, 27.876f, 4.54f, 1.2f, 25},
    {1, 5, 40, 0.01f, 8},         {4, 30, 3.0f, 0.3f, 18},
};
const std::vector<double> kBandMhz = {1.85, 3.6,  5.36,  7.1,  10.12, 14.1,
                                      18.1, 21.2, 24.93, 28.5, 50.1};

std::vector<BandFigure> FiguresOf(const LinkStation& station, const Hour& h) {
  const StationLink link(station, kBandMhz, false);
  const PathLink path(link, h.HopCount, h.HopAngleDeg, h.ElevationDeg);
  std::vector<BandFigure> out(kBandMhz.size());
  path.Bands(h.AbsorptionSum, h.PathMuf, out.data());
  return out;
}

LinkStation Dipoles() {
  LinkStation s;
  s.own.pattern = Antenna{AntennaKind::kDipole, 10.0f};
  s.far.pattern = Antenna{AntennaKind::kDipole, 10.0f};
  return s;
}

// More power, more gain or less noise never lowers a reliability; a higher
// required SNR never raises one; every reliability is within 0..1.
TEST(Reliability, StrongerStationsNeverDoWorse) {
  std::vector<std::pair<LinkStation, LinkStation>> pairs;  // weaker, stronger
  LinkStation a = Dipoles(), b = Dipoles();
  b.power_w = 1000.0;
  pairs.emplace_back(a, b);
  b = a;
  b.own.pattern = Antenna{AntennaKind::kYagi, 10.0f};
  pairs.emplace_back(a, b);
  b = a;
  b.snr_dbhz = 13.0;
  pairs.emplace_back(a, b);
  for (NoiseEnvironment quieter :
       {NoiseEnvironment::kResidential, NoiseEnvironment::kRural,
        NoiseEnvironment::kQuiet}) {
    b = a;
    b.noise = quieter;
    pairs.emplace_back(a, b);
    a = b;
  }
  LinkStation fixed_low, fixed_high;
  fixed_high.own.gain_dbi = 6.0;
  pairs.emplace_back(fixed_low, fixed_high);
  for (const auto& [weak, strong] : pairs) {
    for (const Hour& h : kHours) {
      const std::vector<BandFigure> w = FiguresOf(weak, h);
      const std::vector<BandFigure> s = FiguresOf(strong, h);
      for (size_t band = 0; band < w.size(); ++band) {
        EXPECT_GE(w[band].rel, 0.0);
        EXPECT_LE(s[band].rel, 1.0);
        EXPECT_LE(w[band].rel, s[band].rel) << band << " MUF " << h.PathMuf;
      }
    }
  }
}

TEST(Reliability, FallsWithTheRequiredSnr) {
  const Hour h = kHours[2];
  double last = 2.0;
  for (double snr : {-20.0, 6.0, 13.0, 24.0, 44.0, 60.0, 100.0}) {
    LinkStation s = Dipoles();
    s.snr_dbhz = snr;
    const double rel = FiguresOf(s, h)[4].rel;  // 30 m, below the MUF
    EXPECT_LE(rel, last) << snr;
    last = rel;
  }
  EXPECT_LT(last, 0.01);
}

// The station LUF is the root of the margin, and with isotropes in
// residential noise it stays within a hair of the budget of
// model/station_luf.h, which counts no galactic noise.
TEST(StationLink, LufIsTheMarginsRoot) {
  for (const LinkStation& station :
       {LinkStation{1000, 24, {}, {}, NoiseEnvironment::kResidential}, Dipoles()}) {
    const StationLink link(station, kBandMhz, false);
    for (const Hour& h : kHours) {
      const PathLink path(link, h.HopCount, h.HopAngleDeg, h.ElevationDeg);
      const std::optional<float> luf = path.Luf(h.AbsorptionSum, h.PathMuf);
      if (!luf) {
        EXPECT_LT(path.MarginDb(h.PathMuf, h.AbsorptionSum), 0.0);
        continue;
      }
      if (*luf > 1.0f) {
        EXPECT_NEAR(path.MarginDb(*luf, h.AbsorptionSum), 0.0, 1e-4) << *luf;
      }
      if (!station.own.pattern) {
        const std::optional<float> old =
            StationLuf({1000, 0, 0, 24, {}, {}, {}, {}}, h.HopCount, h.HopAngleDeg,
                       h.ElevationDeg, h.AbsorptionSum, h.PathMuf);
        ASSERT_TRUE(old);
        EXPECT_NEAR(*luf, *old, 0.05f);  // the galactic noise: 0.1 dB near 9 MHz
      }
    }
  }
}

// An hour is closed for the station exactly when M(MUF) < 0, MUFs between
// the bands and outside them, margins from well below zero to well above.
TEST(StationLink, ClosedExactlyWhenTheMarginAtTheMufIsBelowZero) {
  for (double power_w : {0.5, 100.0, 5000.0}) {
    for (LinkStation station : {Dipoles(), LinkStation{}}) {
      station.power_w = power_w;
      const StationLink link(station, kBandMhz, true);
      for (const Hour& h : kHours) {
        const PathLink path(link, h.HopCount, h.HopAngleDeg, h.ElevationDeg);
        for (float muf = 1.0f; muf < 60.0f; muf *= 1.07f) {
          for (float absorption : {0.01f, 0.5f, 3.0f}) {
            // Open but for a LUF that rounds to the MUF itself.
            const double m_muf = path.MarginDb(muf, absorption);
            if (m_muf < 0.0 || m_muf > 1e-3) {
              EXPECT_EQ(path.Luf(absorption, muf).has_value(), m_muf >= 0.0)
                  << power_w << " " << muf << " " << absorption;
            }
          }
        }
      }
    }
  }
}

// A budget moved to another elevation of the same hops is, to the bit, the
// one made there afresh, also past 90 degrees (one mode) and back.
TEST(StationLink, MovedToAnElevationAsIfMadeThere) {
  for (const LinkStation& station : {Dipoles(), LinkStation{}}) {
    const StationLink link(station, kBandMhz, true);
    for (const Hour& h : kHours) {
      PathLink moved(link, h.HopCount, h.HopAngleDeg, h.ElevationDeg);
      for (float elevation : {h.ElevationDeg + 3.7f, 90.0f, 0.2f, h.ElevationDeg}) {
        moved.SetElevation(elevation);
        const PathLink fresh(link, h.HopCount, h.HopAngleDeg, elevation);
        std::vector<BandFigure> a(kBandMhz.size()), b(kBandMhz.size());
        EXPECT_EQ(moved.Hour(h.AbsorptionSum, h.PathMuf, a.data()),
                  fresh.Hour(h.AbsorptionSum, h.PathMuf, b.data()))
            << elevation;
        for (size_t band = 0; band < a.size(); ++band) {
          EXPECT_EQ(a[band].snr_dbhz, b[band].snr_dbhz) << band << " " << elevation;
          EXPECT_EQ(a[band].rel, b[band].rel) << band << " " << elevation;
          EXPECT_EQ(a[band].gain_dbi, b[band].gain_dbi) << band << " " << elevation;
          EXPECT_EQ(a[band].far_gain_dbi, b[band].far_gain_dbi) << band;
        }
      }
    }
  }
}

// The tabulated gains are the formula's, read off the same way, to the bit;
// and within 0.01 dB of the formula at the angle itself.
TEST(StationLink, TabulatedGainsAgree) {
  const StationLink direct(Dipoles(), kBandMhz, false);
  const StationLink table(Dipoles(), kBandMhz, true);
  for (size_t band = 0; band < kBandMhz.size(); ++band) {
    for (double a : {1.5, 3.05, 7.77, 13.46, 40.0, 89.95}) {
      EXPECT_EQ(table.OwnGainDbi(band, a), direct.OwnGainDbi(band, a))
          << band << " " << a;
      EXPECT_NEAR(table.OwnGainDbi(band, a),
                  AntennaGainDbi(*Dipoles().own.pattern, a, kBandMhz[band]), 0.01)
          << band << " " << a;
    }
  }
}

// An hour's figures are the same, to the bit, from tabulated gains as
// from gains worked out, with the same antenna at both ends or not.
TEST(StationLink, TabulatedHoursAgree) {
  LinkStation mixed = Dipoles();
  mixed.far.pattern = Antenna{AntennaKind::kVertical, 10.0f};
  LinkStation fixed_far = Dipoles();
  fixed_far.far.pattern.reset();
  fixed_far.far.gain_dbi = 2.5;
  for (const LinkStation& station : {Dipoles(), mixed, fixed_far}) {
    const StationLink direct(station, kBandMhz, false);
    const StationLink table(station, kBandMhz, true);
    for (const Hour& h : kHours) {
      const PathLink a(direct, h.HopCount, h.HopAngleDeg, h.ElevationDeg);
      const PathLink b(table, h.HopCount, h.HopAngleDeg, h.ElevationDeg);
      std::vector<BandFigure> fa(kBandMhz.size()), fb(kBandMhz.size());
      EXPECT_EQ(a.Hour(h.AbsorptionSum, h.PathMuf, fa.data()),
                b.Hour(h.AbsorptionSum, h.PathMuf, fb.data()));
      for (size_t band = 0; band < fa.size(); ++band) {
        EXPECT_EQ(fa[band].snr_dbhz, fb[band].snr_dbhz) << band;
        EXPECT_EQ(fa[band].rel, fb[band].rel) << band;
        EXPECT_EQ(fa[band].gain_dbi, fb[band].gain_dbi) << band;
        EXPECT_EQ(fa[band].far_gain_dbi, fb[band].far_gain_dbi) << band;
      }
    }
  }
}

}  // namespace
}  // namespace hfpath
