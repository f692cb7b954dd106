#include "model/station_link.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "model/station_luf.h"

namespace hfpath {

namespace {

constexpr double kLn10 = 2.30258509299404568402;

// The gain tables: elevation 0 to 90 degrees in steps of 0.1 degree.
constexpr double kTableStepDeg = 0.1;
constexpr std::size_t kTableRows = 901;

// As the station LUF of model/station_luf.h: a Newton step of 1e-4 MHz
// leaves the root far closer than the float it is rounded to.
constexpr double kLastNewtonStepMhz = 1e-4;
constexpr double kRootToleranceMhz = 1e-8;
constexpr int kMaxRootSteps = 100;
constexpr double kLufFloorMhz = 1.0;

}  // namespace

StationLink::StationLink(const LinkStation& station,
                         std::vector<double> band_mhz, bool tabulate,
                         const ReliabilitySpread& spread)
    : station_(station), band_mhz_(std::move(band_mhz)), spread_(spread) {
  for (const double f : band_mhz_) {
    const double fa = NoiseFaDb(station_.noise, f);
    noise_fa_db_.push_back(fa);
    log_band_.push_back(std::log(f));
    band_db_.push_back(-20.0 * std::log10(f) - fa);
  }
  if (tabulate) {
    own_table_ = Tabulate(station_.own);
    far_table_ = Tabulate(station_.far);
  }
}

std::vector<double> StationLink::Tabulate(const LinkAntenna& antenna) const {
  if (!antenna.pattern) return {};
  std::vector<double> table(band_mhz_.size() * kTableRows);
  for (std::size_t b = 0; b < band_mhz_.size(); ++b) {
    for (std::size_t row = 0; row < kTableRows; ++row) {
      table[b * kTableRows + row] = AntennaGainDbi(
          *antenna.pattern, static_cast<double>(row) * kTableStepDeg,
          band_mhz_[b]);
    }
  }
  return table;
}

double StationLink::Gain(const LinkAntenna& antenna,
                         const std::vector<double>& table, std::size_t band,
                         double elevation_deg) const {
  if (!antenna.pattern) return antenna.gain_dbi;
  // Read off linearly between the rows of the table, or the same two rows
  // worked out here: the figures are the same either way, to the bit.
  const double a = std::clamp(elevation_deg, 0.0, 90.0);
  const double x = a / kTableStepDeg;
  const std::size_t row = std::min(static_cast<std::size_t>(x), kTableRows - 2);
  const double t = x - static_cast<double>(row);
  double g0, g1;
  if (table.empty()) {
    g0 = AntennaGainDbi(*antenna.pattern, static_cast<double>(row) * kTableStepDeg,
                        band_mhz_[band]);
    g1 = AntennaGainDbi(*antenna.pattern,
                        static_cast<double>(row + 1) * kTableStepDeg,
                        band_mhz_[band]);
  } else {
    const double* g = &table[band * kTableRows + row];
    g0 = g[0];
    g1 = g[1];
  }
  return g0 + (g1 - g0) * t;
}

PathLink::PathLink(const StationLink& link, float HopCount, float HopAngleDeg,
                   float ElevationDeg)
    : link_(link) {
  const LinkStation& s = link.station();
  // The ratio R / (R + h) of the reflecting height, from the path's own
  // hop: tan(elevation) = (cos(hop / 2) - ratio) / sin(hop / 2).
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double half_hop = 0.5 * static_cast<double>(HopAngleDeg) * kRad;
  const double ratio = std::cos(half_hop) -
                       std::tan(static_cast<double>(ElevationDeg) * kRad) *
                           std::sin(half_hop);
  const bool patterns = s.own.pattern || s.far.pattern;
  mode_count_ = patterns && half_hop > 0.0 && ElevationDeg < 90.0f ? kMaxLinkModes : 1;
  for (int m = 0; m < mode_count_; ++m) {
    Mode& mode = modes_[static_cast<std::size_t>(m)];
    mode.hops = HopCount + static_cast<float>(m);
    mode.absorption_scale = static_cast<double>(mode.hops) / static_cast<double>(HopCount);
    float hop_angle_deg = HopAngleDeg;
    mode.elevation_deg = static_cast<double>(ElevationDeg);
    if (m > 0) {
      hop_angle_deg = static_cast<float>(static_cast<double>(HopAngleDeg) *
                                         static_cast<double>(HopCount) /
                                         static_cast<double>(mode.hops));
      const double h = 0.5 * static_cast<double>(hop_angle_deg) * kRad;
      mode.elevation_deg = std::atan((std::cos(h) - ratio) / std::sin(h)) / kRad;
    }
    const double p = SlantRangeKm(mode.hops, hop_angle_deg,
                                  static_cast<float>(mode.elevation_deg));
    // Power from 1 kW to field strength to received power (136.6 - 107.2
    // - 30), the free-space loss at the slant range, 2 dB for each ground
    // reflection, the 9.14 dB of losses not otherwise counted, the noise
    // floor of -204 dBW/Hz, and the SNR asked for: the budget of
    // model/station_luf.h, whose man-made noise line is here the noise of
    // the station's environment.
    mode.fixed_db = 10.0 * std::log10(s.power_w) - 0.6 - 32.45 -
                    20.0 * std::log10(p) -
                    2.0 * (static_cast<double>(mode.hops) - 1.0) - 9.14 + 204.0 -
                    s.snr_dbhz;
    for (std::size_t b = 0; b < link.band_count(); ++b) {
      mode.gain_db[b] = link.OwnGainDbi(b, mode.elevation_deg) +
                        link.FarGainDbi(b, mode.elevation_deg);
    }
  }
}

void PathLink::Strengths(float AbsorptionSum, double* k) const {
  for (int m = 0; m < mode_count_; ++m) {
    const Mode& mode = modes_[static_cast<std::size_t>(m)];
    const float sum = m == 0 ? AbsorptionSum
                             : static_cast<float>(static_cast<double>(AbsorptionSum) *
                                                  mode.absorption_scale);
    k[m] = AbsorptionStrength(sum, mode.hops);
  }
}

double PathLink::BandMarginDb(std::size_t band, float AbsorptionSum) const {
  double k[kMaxLinkModes];
  Strengths(AbsorptionSum, k);
  const double u = link_.band_mhz(band) + 1.0;
  double best = -std::numeric_limits<double>::infinity();
  for (int m = 0; m < mode_count_; ++m) {
    const Mode& mode = modes_[static_cast<std::size_t>(m)];
    best = std::max(best, mode.fixed_db + mode.gain_db[band] + link_.band_db(band) -
                              k[m] / (u * u));
  }
  return best;
}

double PathLink::MarginDb(double freq_mhz, float AbsorptionSum) const {
  double k[kMaxLinkModes];
  Strengths(AbsorptionSum, k);
  double slope = 0.0;
  return Margin(freq_mhz, k, &slope);
}

void PathLink::Bands(float AbsorptionSum, float PathMuf,
                     BandFigure* out) const {
  double k[kMaxLinkModes];
  Strengths(AbsorptionSum, k);
  const double muf = static_cast<double>(PathMuf);
  const StationLink& link = link_;
  for (std::size_t b = 0; b < link.band_count(); ++b) {
    const double f = link.band_mhz(b);
    const double u = f + 1.0;
    int best = 0;
    double margin = -std::numeric_limits<double>::infinity();
    for (int m = 0; m < mode_count_; ++m) {
      const Mode& mode = modes_[static_cast<std::size_t>(m)];
      const double x = mode.fixed_db + mode.gain_db[b] + link.band_db(b) - k[m] / (u * u);
      if (x > margin) margin = x, best = m;
    }
    const double a = modes_[static_cast<std::size_t>(best)].elevation_deg;
    BandFigure& figure = out[b];
    figure.snr_dbhz = margin + link.station().snr_dbhz;
    figure.rel = Reliability(margin, f, muf, link.spread());
    figure.gain_dbi = link.OwnGainDbi(b, a);
    figure.far_gain_dbi = link.FarGainDbi(b, a);
  }
}

double PathLink::ModeMargin(const Mode& mode, double f, double k,
                            double* slope) const {
  const StationLink& link = link_;
  const std::size_t n = link.band_count();
  // The gains between the bands: linear in ln f, flat outside them.
  double gain = mode.gain_db[0];
  double gain_slope = 0.0;
  if (f >= link.band_mhz(n - 1)) {
    gain = mode.gain_db[n - 1];
  } else if (f > link.band_mhz(0)) {
    std::size_t b = 0;
    while (link.band_mhz(b + 1) <= f) ++b;
    const double per_log = (mode.gain_db[b + 1] - mode.gain_db[b]) /
                           (link.log_band(b + 1) - link.log_band(b));
    gain = mode.gain_db[b] + per_log * (std::log(f) - link.log_band(b));
    gain_slope = per_log / f;
  }
  double noise_slope = 0.0;
  const double noise = NoiseFaDb(link.station().noise, f, &noise_slope);
  const double u = f + 1.0;
  *slope = gain_slope - 20.0 / (f * kLn10) - noise_slope + 2.0 * k / (u * u * u);
  return mode.fixed_db + gain - 20.0 * std::log10(f) - noise - k / (u * u);
}

double PathLink::Margin(double f, const double* k, double* slope) const {
  double best = ModeMargin(modes_[0], f, k[0], slope);
  for (int m = 1; m < mode_count_; ++m) {
    double s = 0.0;
    const double x = ModeMargin(modes_[static_cast<std::size_t>(m)], f, k[m], &s);
    if (x > best) best = x, *slope = s;
  }
  return best;
}

// The root of M between lo, where M < 0, and hi, where M >= 0: Newton steps
// kept inside the bracket, halving where a step leaves it.  The first guess
// takes M as linear in 1 / (f + 1)^2, which its absorption term is.
double PathLink::Root(const double* k, double lo, double m_lo, double hi,
                      double m_hi) const {
  const double w_lo = 1.0 / ((lo + 1.0) * (lo + 1.0));
  const double w_hi = 1.0 / ((hi + 1.0) * (hi + 1.0));
  const double w = w_lo + (w_hi - w_lo) * (m_lo / (m_lo - m_hi));
  double f = 1.0 / std::sqrt(w) - 1.0;
  if (!(f > lo && f < hi)) f = 0.5 * (lo + hi);
  for (int step = 0; step < kMaxRootSteps; ++step) {
    double slope = 0.0;
    const double m = Margin(f, k, &slope);
    if (m < 0.0) {
      lo = f;
    } else {
      hi = f;
    }
    double next = slope > 0.0 ? f - m / slope : lo - 1.0;
    if (next >= lo && next <= hi) {
      if (std::fabs(next - f) <= kLastNewtonStepMhz) return next;
    } else {
      next = 0.5 * (lo + hi);
    }
    if (hi - lo <= kRootToleranceMhz) return next;
    f = next;
  }
  return hi;
}

std::optional<float> PathLink::Luf(float AbsorptionSum, float PathMuf) const {
  if (!(PathMuf >= static_cast<float>(kLufFloorMhz))) return std::nullopt;
  double k[kMaxLinkModes];
  Strengths(AbsorptionSum, k);
  const double muf = static_cast<double>(PathMuf);
  double slope = 0.0;
  const double m_muf = Margin(muf, k, &slope);
  if (!(m_muf >= 0.0)) return std::nullopt;
  const double m_floor = Margin(kLufFloorMhz, k, &slope);
  // The root is worked in double and handed on as the float nearest it.
  // Where the gains make M rise and fall, this is a root, the one the
  // bracket closes on, not always the lowest.
  const float luf = m_floor >= 0.0
                        ? static_cast<float>(kLufFloorMhz)
                        : static_cast<float>(Root(k, kLufFloorMhz, m_floor,
                                                  muf, m_muf));
  if (!(luf < PathMuf)) return std::nullopt;
  return luf;
}

}  // namespace hfpath
