#include "model/station_link.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "model/margin_root.h"
#include "model/station_luf.h"

namespace hfpath {

namespace {

constexpr double kLn10 = 2.30258509299404568402;
// 20 log10 x = (20 / ln 10) ln x: the budget's decibels of a length or a
// frequency are taken from the natural logarithm, which the C library
// works out in about half the time of log10 (a path of 24 hours takes
// three of them an hour).
constexpr double kDbPerNeper = 20.0 / kLn10;

// The gain tables: elevation 0 to 90 degrees in steps of 0.1 degree.
constexpr double kTableStepDeg = 0.1;
constexpr std::size_t kTableRows = 901;

constexpr double kLufFloorMhz = 1.0;

// Whether two ends' antennas have the same gain at every angle and band.
bool SameAntenna(const LinkAntenna& a, const LinkAntenna& b) {
  if (!a.pattern || !b.pattern) {
    return !a.pattern && !b.pattern && a.gain_dbi == b.gain_dbi;
  }
  return a.pattern->kind == b.pattern->kind &&
         a.pattern->height_m == b.pattern->height_m;
}

}  // namespace

StationLink::StationLink(const LinkStation& station,
                         std::vector<double> band_mhz, bool tabulate,
                         const ReliabilitySpread& spread)
    : station_(station),
      power_dbw_(10.0 * std::log10(station.power_w)),
      band_mhz_(std::move(band_mhz)),
      spread_(spread) {
  for (const double f : band_mhz_) {
    const double fa = NoiseFaDb(station_.noise, f);
    noise_fa_db_.push_back(fa);
    log_band_.push_back(std::log(f));
    band_db_.push_back(-20.0 * std::log10(f) - fa);
    band_absorption_scale_.push_back(1.0 / ((f + 1.0) * (f + 1.0)));
  }
  for (std::size_t seg = 0; seg + 1 < band_mhz_.size(); ++seg) {
    const double width = log_band_[seg + 1] - log_band_[seg];
    inverse_log_width_.push_back(1.0 / width);
    noise_per_log_.push_back((noise_fa_db_[seg + 1] - noise_fa_db_[seg]) / width);
  }
  // The same antenna at both ends (the default station's dipoles) has
  // the same gains at both: one table serves both ends.
  same_antennas_ = SameAntenna(station_.own, station_.far);
  if (tabulate) {
    own_table_ = Tabulate(station_.own);
    if (same_antennas_) {
      far_table_ = own_table_;
      // G + G at each angle and band: read off the same way it gives the
      // sum of the two readings, to the bit (doubling is exact).
      sum_table_ = own_table_;
      for (double& g : sum_table_) g += g;
    } else {
      far_table_ = Tabulate(station_.far);
    }
  }
}

std::vector<double> StationLink::Tabulate(const LinkAntenna& antenna) const {
  if (!antenna.pattern) return {};
  // Row by row, the bands of one angle side by side: a path reads one row
  // pair for all its bands.
  const std::size_t bands = band_mhz_.size();
  std::vector<double> table(kTableRows * bands);
  for (std::size_t row = 0; row < kTableRows; ++row) {
    for (std::size_t b = 0; b < bands; ++b) {
      table[row * bands + b] = AntennaGainDbi(
          *antenna.pattern, static_cast<double>(row) * kTableStepDeg,
          band_mhz_[b]);
    }
  }
  return table;
}

namespace {

// The row of the gain tables below `elevation_deg` and the fraction of the
// step above it.
void AngleRow(double elevation_deg, std::size_t* row, double* t) {
  const double x = std::clamp(elevation_deg, 0.0, 90.0) / kTableStepDeg;
  *row = std::min(static_cast<std::size_t>(x), kTableRows - 2);
  *t = x - static_cast<double>(*row);
}

}  // namespace

double StationLink::GainAtRow(const LinkAntenna& antenna,
                              const std::vector<double>& table, std::size_t band,
                              std::size_t row, double t) const {
  if (!antenna.pattern) return antenna.gain_dbi;
  // Read off linearly between the rows of the table, or the same two rows
  // worked out here: the figures are the same either way, to the bit.
  double g0, g1;
  if (table.empty()) {
    g0 = AntennaGainDbi(*antenna.pattern, static_cast<double>(row) * kTableStepDeg,
                        band_mhz_[band]);
    g1 = AntennaGainDbi(*antenna.pattern,
                        static_cast<double>(row + 1) * kTableStepDeg,
                        band_mhz_[band]);
  } else {
    const std::size_t bands = band_mhz_.size();
    g0 = table[row * bands + band];
    g1 = table[(row + 1) * bands + band];
  }
  return g0 + (g1 - g0) * t;
}

double StationLink::Gain(const LinkAntenna& antenna,
                         const std::vector<double>& table, std::size_t band,
                         double elevation_deg) const {
  std::size_t row = 0;
  double t = 0.0;
  AngleRow(elevation_deg, &row, &t);
  return GainAtRow(antenna, table, band, row, t);
}

void StationLink::GainsAtRow(const LinkAntenna& antenna,
                             const std::vector<double>& table, std::size_t row,
                             double t, double* out) const {
  const std::size_t bands = band_mhz_.size();
  if (!antenna.pattern || table.empty()) {
    for (std::size_t b = 0; b < bands; ++b) {
      out[b] = GainAtRow(antenna, table, b, row, t);
    }
    return;
  }
  // GainAtRow's reading of a table, for the row pair of every band at once.
  const double* g0 = &table[row * bands];
  const double* g1 = g0 + bands;
  for (std::size_t b = 0; b < bands; ++b) out[b] = g0[b] + (g1[b] - g0[b]) * t;
}

void StationLink::GainsAt(double elevation_deg, double* own, double* far,
                          double* sum) const {
  std::size_t row = 0;
  double t = 0.0;
  AngleRow(elevation_deg, &row, &t);
  const std::size_t bands = band_mhz_.size();
  if (same_antennas_) {
    // G + G is exact, so G is half the sum.
    if (!sum_table_.empty()) {
      GainsAtRow(station_.own, sum_table_, row, t, sum);
      return;
    }
    GainsAtRow(station_.own, own_table_, row, t, sum);
    for (std::size_t b = 0; b < bands; ++b) sum[b] += sum[b];
    return;
  }
  GainsAtRow(station_.own, own_table_, row, t, own);
  GainsAtRow(station_.far, far_table_, row, t, far);
  for (std::size_t b = 0; b < bands; ++b) sum[b] = own[b] + far[b];
}

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

}  // namespace

PathLink::PathLink(const StationLink& link, float HopCount, float HopAngleDeg,
                   float ElevationDeg, float ReflectionHeightKm)
    : link_(link), hop_angle_deg_(HopAngleDeg) {
  const LinkStation& s = link.station();
  const double half_hop = 0.5 * static_cast<double>(HopAngleDeg) * kRad;
  const bool patterns = s.own.pattern || s.far.pattern;
  hop_modes_ = patterns && half_hop > 0.0 ? kMaxLinkModes : 1;
  for (int m = 0; m < hop_modes_; ++m) {
    Mode& mode = modes_[static_cast<std::size_t>(m)];
    mode.hops = HopCount + static_cast<float>(m);
    const double absorption_scale =
        static_cast<double>(mode.hops) / static_cast<double>(HopCount);
    mode.strength_scale = m == 0 ? 1.0 : std::pow(absorption_scale, 0.73);
    // The same great circle in more, shorter hops.
    const float hop_angle_deg =
        m == 0 ? HopAngleDeg
               : static_cast<float>(static_cast<double>(HopAngleDeg) *
                                    static_cast<double>(HopCount) /
                                    static_cast<double>(mode.hops));
    mode.slant = SlantHopsOf(mode.hops, hop_angle_deg);
    mode.cos_half_hop = std::cos(mode.slant.half_hop_rad);
  }
  SetElevation(ElevationDeg, ReflectionHeightKm);
}

void PathLink::SetElevation(float ElevationDeg, float ReflectionHeightKm) {
  const StationLink& link = link_;
  const LinkStation& s = link.station();
  elevation_deg_ = ElevationDeg;
  reflection_height_km_ = ReflectionHeightKm;
  mode_count_ = ElevationDeg < 90.0f ? hop_modes_ : 1;
  // The ratio R / (R + h) of the reflecting height, from the path's own
  // hop: tan(elevation) = (cos(hop / 2) - ratio) / sin(hop / 2).
  const Mode& own = modes_[0];
  const double ratio =
      mode_count_ == 1 ? 0.0
                       : own.cos_half_hop -
                             std::tan(static_cast<double>(ElevationDeg) * kRad) *
                                 own.slant.sin_half_hop;
  for (int m = 0; m < mode_count_; ++m) {
    Mode& mode = modes_[static_cast<std::size_t>(m)];
    mode.elevation_deg =
        m == 0 ? static_cast<double>(ElevationDeg)
               : std::atan((mode.cos_half_hop - ratio) / mode.slant.sin_half_hop) / kRad;
    const double p = SlantRangeKm(mode.slant, static_cast<float>(mode.elevation_deg),
                                  ReflectionHeightKm);
    // Power from 1 kW to field strength to received power (136.6 - 107.2
    // - 30), the free-space loss at the slant range, 2 dB for each ground
    // reflection, the 9.14 dB of losses not otherwise counted, the noise
    // floor of -204 dBW/Hz, and the SNR asked for: the budget of
    // model/station_luf.h, whose man-made noise line is here the noise of
    // the station's environment.
    mode.fixed_db = link.power_dbw() - 0.6 - 32.45 -
                    kDbPerNeper * std::log(p) -
                    2.0 * (static_cast<double>(mode.hops) - 1.0) - 9.14 + 204.0 -
                    s.snr_dbhz;
    link.GainsAt(mode.elevation_deg, mode.own_db.data(), mode.far_db.data(),
                 mode.gain_db.data());
  }
}

void PathLink::Strengths(float AbsorptionSum, double* k) const {
  // AbsorptionStrength of each mode's sum, the path's own scaled by the
  // mode's hops: 1374 (s S)^0.73 + 197 n, the power taken once.
  const double base = 1374.0 * std::pow(static_cast<double>(AbsorptionSum), 0.73);
  for (int m = 0; m < mode_count_; ++m) {
    const Mode& mode = modes_[static_cast<std::size_t>(m)];
    k[m] = base * mode.strength_scale + 197.0 * static_cast<double>(mode.hops);
  }
}

double PathLink::BandMarginDb(std::size_t band, float AbsorptionSum) const {
  double k[kMaxLinkModes];
  Strengths(AbsorptionSum, k);
  int best = 0;
  return BestModeMargin(band, k, &best);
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
  ForEachBand(k, PathMuf, [out](std::size_t b, const BandFigure& f) { out[b] = f; });
}

std::optional<float> PathLink::Hour(float AbsorptionSum, float PathMuf,
                                    BandFigure* out) const {
  return HourWith(AbsorptionSum, PathMuf,
                  [out](std::size_t b, const BandFigure& f) { out[b] = f; });
}

double PathLink::Margin(double f, const double* k, double* slope) const {
  const StationLink& link = link_;
  const std::size_t n = link.band_count();
  // Where f lies among the bands: the gains are read between them linearly
  // in ln f and flat outside; the noise likewise, its end segments carried
  // on outside (its lines are straight in log f, so this is close to the
  // formula's figure, and the same at every band).
  double noise = 0.0;
  double noise_slope = 0.0;
  std::size_t seg = 0;
  double t_gain = 0.0;
  double gain_per_log = 0.0;  // of the segment f lies in, 0 outside
  bool inside = false;
  const double log_f = std::log(f);
  const double inverse_f = 1.0 / f;
  if (n == 1) {
    noise = NoiseFaDb(link.station().noise, f, &noise_slope);
  } else {
    if (f >= link.band_mhz(n - 1)) {
      seg = n - 2;
      t_gain = 1.0;
    } else if (f > link.band_mhz(0)) {
      while (link.band_mhz(seg + 1) <= f) ++seg;
      inside = true;
    }
    const double t = (log_f - link.log_band(seg)) * link.inverse_log_width(seg);
    if (inside) t_gain = t;
    noise = link.noise_fa_db(seg) +
            link.noise_per_log(seg) * (log_f - link.log_band(seg));
    noise_slope = link.noise_per_log(seg) * inverse_f;
    gain_per_log = link.inverse_log_width(seg);
  }
  // The root's steps ask for M and M' at many f: the divisions by f and
  // f + 1 are made once here, those by the segments' widths once for the
  // link.
  const double inverse_u = 1.0 / (f + 1.0);
  const double absorption_scale = inverse_u * inverse_u;
  const double common = -kDbPerNeper * log_f - noise;
  const double common_slope = -kDbPerNeper * inverse_f - noise_slope;
  double best = -std::numeric_limits<double>::infinity();
  for (int m = 0; m < mode_count_; ++m) {
    const Mode& mode = modes_[static_cast<std::size_t>(m)];
    double gain = mode.gain_db[seg];
    double gain_slope = 0.0;
    if (n > 1) {
      const double step = mode.gain_db[seg + 1] - mode.gain_db[seg];
      gain += step * t_gain;
      if (inside) gain_slope = step * gain_per_log * inverse_f;
    }
    const double absorption = k[m] * absorption_scale;
    const double x = mode.fixed_db + gain + common - absorption;
    if (x > best) {
      best = x;
      *slope = gain_slope + common_slope + 2.0 * absorption * inverse_u;
    }
  }
  return best;
}

bool PathLink::ClearlyBelowZero(double f, const double* k) const {
  const StationLink& link = link_;
  const std::size_t n = link.band_count();
  if (n == 1 || !(f > link.band_mhz(0) && f < link.band_mhz(n - 1))) return false;
  std::size_t seg = 0;
  while (link.band_mhz(seg + 1) <= f) ++seg;
  // Margin's gains, noise and -20 log10 f all lie on straight lines in
  // log f between the bands seg and seg + 1.  The bound stands off zero by
  // far more than the rounding of either sum.
  constexpr double kRoundingDb = 1e-6;
  const double u = f + 1.0;
  for (int m = 0; m < mode_count_; ++m) {
    const Mode& mode = modes_[static_cast<std::size_t>(m)];
    const double line_high =
        std::max(mode.fixed_db + mode.gain_db[seg] + link.band_db(seg),
                 mode.fixed_db + mode.gain_db[seg + 1] + link.band_db(seg + 1));
    if (!(line_high - k[m] / (u * u) < -kRoundingDb)) return false;
  }
  return true;
}

std::optional<float> PathLink::Luf(float AbsorptionSum, float PathMuf) const {
  double k[kMaxLinkModes];
  Strengths(AbsorptionSum, k);
  return LufWith(k, PathMuf);
}

std::optional<float> PathLink::LufWith(const double* k, float PathMuf) const {
  if (!(PathMuf >= static_cast<float>(kLufFloorMhz))) return std::nullopt;
  const double muf = static_cast<double>(PathMuf);
  // Most hours are closed for a station: M(MUF) < 0.
  if (ClearlyBelowZero(muf, k)) return std::nullopt;
  double slope = 0.0;
  const double m_muf = Margin(muf, k, &slope);
  if (!(m_muf >= 0.0)) return std::nullopt;
  const double m_floor = Margin(kLufFloorMhz, k, &slope);
  // The root is worked in double and handed on as the float nearest it.
  // Where the gains make M rise and fall, this is a root, the one the
  // bracket closes on, not always the lowest.
  const float luf = m_floor >= 0.0
                        ? static_cast<float>(kLufFloorMhz)
                        : static_cast<float>(MarginRoot(
                              [&](double f, double* slope) {
                                return Margin(f, k, slope);
                              },
                              kLufFloorMhz, m_floor, muf, m_muf));
  if (!(luf < PathMuf)) return std::nullopt;
  return luf;
}

}  // namespace hfpath
