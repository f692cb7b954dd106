// The link budget of a station over a path, band by band: the median SNR
// at the far end, the reliability of each band in an hour, and the station
// LUF (the lowest frequency whose median SNR reaches the required one).
//
// The median margin at f MHz, dB, is
//   M(f) = P + G(a, f) + Gf(a, f) - 0.6 - 32.45 - 20 log10 f - 20 log10 p
//          - 2 (n - 1) - 9.14 + 204 - Fa(f) - SNR - K / (f + 1)^2
// with P the power in dBW, G and Gf the two antennas' gains toward the
// path's elevation angle a, p the slant range of the hops in km, n the hop
// count, Fa the noise figure at the receiving end (model/noise.h), SNR the
// required SNR in dB-Hz and K the absorption strength of the hour in
// dB MHz^2; the median SNR in dB-Hz is M(f) + SNR.  Between the bands the
// gains are interpolated (linear in log f, flat outside the bands), so
// that M is continuous for the LUF's root.
//
// A new model, worked in double from the engine's floats.  Pure.
#ifndef MODEL_STATION_LINK_H_
#define MODEL_STATION_LINK_H_

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "model/antenna.h"
#include "model/noise.h"
#include "model/reliability.h"
#include "model/station_luf.h"

namespace hfpath {

// The most frequencies a StationLink judges.
inline constexpr std::size_t kMaxLinkBands = 32;

// One end's antenna: a pattern, or a fixed gain at every angle.
struct LinkAntenna {
  std::optional<Antenna> pattern;  // none: gain_dbi at every angle
  double gain_dbi = 0.0;
};

struct LinkStation {
  double power_w = 100.0;
  double snr_dbhz = 44.0;
  LinkAntenna own;  // the station's antenna
  LinkAntenna far;  // the far end's
  NoiseEnvironment noise = NoiseEnvironment::kResidential;
};

// One band of one hour.
struct BandFigure {
  double snr_dbhz = 0.0;  // the median SNR at the far end, dB-Hz
  double rel = 0.0;       // the reliability, 0..1
  double gain_dbi = 0.0;      // the own antenna toward the path
  double far_gain_dbi = 0.0;  // the far end's
};

// A station and the frequencies it is judged at, made once for a run: the
// noise of each band and, on request, each antenna's gains tabulated over
// the elevation angle, so that many paths whose angles differ cost no
// antenna formula each.  A gain is read off linearly between the gains at
// whole tenths of a degree, tabulated or not, so both give the same bits.
class StationLink {
 public:

  // REQUIRES: band_mhz increasing, 1 to kMaxLinkBands figures > 0;
  // station.power_w > 0.
  StationLink(const LinkStation& station, std::vector<double> band_mhz,
              bool tabulate, const ReliabilitySpread& spread = kFittedSpread);

  const LinkStation& station() const { return station_; }
  double power_dbw() const { return power_dbw_; }  // 10 log10 power_w
  std::size_t band_count() const { return band_mhz_.size(); }
  double band_mhz(std::size_t band) const { return band_mhz_[band]; }
  double noise_fa_db(std::size_t band) const { return noise_fa_db_[band]; }
  double log_band(std::size_t band) const { return log_band_[band]; }
  // Of the segment between bands seg and seg + 1: 1 over its width in
  // ln f, and the slope of the noise figure in ln f along it.
  double inverse_log_width(std::size_t seg) const { return inverse_log_width_[seg]; }
  double noise_per_log(std::size_t seg) const { return noise_per_log_[seg]; }
  // -20 log10 f - Fa(f) at band `band`: the part of M that depends on the
  // band's frequency alone.
  double band_db(std::size_t band) const { return band_db_[band]; }
  // 1 / (f + 1)^2 at band `band`: M's absorption term there is K times
  // this, made once for the band rather than divided out each hour.
  double band_absorption_scale(std::size_t band) const {
    return band_absorption_scale_[band];
  }
  const ReliabilitySpread& spread() const { return spread_; }

  // The gain of one end's antenna toward `elevation_deg` at band `band`.
  double OwnGainDbi(std::size_t band, double elevation_deg) const {
    return Gain(station_.own, own_table_, band, elevation_deg);
  }
  double FarGainDbi(std::size_t band, double elevation_deg) const {
    return Gain(station_.far, far_table_, band, elevation_deg);
  }
  // Whether both ends have the same antenna, so the same gains.
  bool same_antennas() const { return same_antennas_; }
  // Both ends' gains toward `elevation_deg` at every band, as the two
  // calls above give them, and their sums own + far.  Where
  // same_antennas(), only the sums are written: each end's gain is half
  // its sum, to the bit.  REQUIRES: own, far and sum hold band_count().
  void GainsAt(double elevation_deg, double* own, double* far, double* sum) const;

 private:
  double Gain(const LinkAntenna& antenna, const std::vector<double>& table,
              std::size_t band, double elevation_deg) const;
  // Gain() with the row of the angle worked out once.
  double GainAtRow(const LinkAntenna& antenna, const std::vector<double>& table,
                   std::size_t band, std::size_t row, double t) const;
  // GainAtRow at every band into out[0..band_count()).
  void GainsAtRow(const LinkAntenna& antenna, const std::vector<double>& table,
                  std::size_t row, double t, double* out) const;
  std::vector<double> Tabulate(const LinkAntenna& antenna) const;

  LinkStation station_;
  double power_dbw_;
  std::vector<double> band_mhz_;
  std::vector<double> noise_fa_db_;
  std::vector<double> log_band_;
  std::vector<double> inverse_log_width_;
  std::vector<double> noise_per_log_;
  std::vector<double> band_db_;
  std::vector<double> band_absorption_scale_;
  ReliabilitySpread spread_;
  std::vector<double> own_table_;  // empty: not tabulated
  std::vector<double> far_table_;
  std::vector<double> sum_table_;  // own + far where same_antennas_
  bool same_antennas_ = false;  // own and far alike: the same gains
};

// The most modes (hop counts) a path's budget weighs.
inline constexpr int kMaxLinkModes = 3;

// The budget of one path at one hop geometry (for the classic model one per
// path; where the geometry changes with the hour, one per hour).  With an
// antenna whose gain depends on the angle, the budget also weighs the
// modes of one and two hops more than the path's own, at their higher
// take-off angles (the same reflecting height), each with its longer slant
// range, 2 dB more ground loss a hop and its absorption scaled by the hop
// count: a band is judged by the mode that serves it best, as a station
// whose antenna favours higher angles finds.  With fixed gains a mode of
// more hops is never better, so only the path's own is weighed.
class PathLink {
 public:
  // REQUIRES: HopCount >= 1, the geometry of a path the engine predicted;
  // `link` outlives this.  ReflectionHeightKm, the height the hops reflect
  // at, matters only where HopAngleDeg is 0 (a path of no length).
  PathLink(const StationLink& link, float HopCount, float HopAngleDeg,
           float ElevationDeg, float ReflectionHeightKm = 0.0f);

  float hop_count() const { return modes_[0].hops; }
  float hop_angle_deg() const { return hop_angle_deg_; }
  float elevation_deg() const { return elevation_deg_; }
  float reflection_height_km() const { return reflection_height_km_; }

  // Makes this the budget of the same hops at another elevation, as the
  // constructor would make it, keeping what depends on the hops alone (the
  // itu model's hours keep their hops and move their elevation).
  void SetElevation(float ElevationDeg, float ReflectionHeightKm = 0.0f);

  // M at band `band` in an hour with this absorption sum, dB.
  double BandMarginDb(std::size_t band, float AbsorptionSum) const;
  // M(f) at any f > 0, dB.
  double MarginDb(double freq_mhz, float AbsorptionSum) const;

  // The figures of every band in an hour: out[b] for band b.
  // REQUIRES: out holds link.band_count() figures.
  void Bands(float AbsorptionSum, float PathMuf, BandFigure* out) const;

  // The station LUF of the hour, MHz: the lowest f from 1 MHz up to the
  // MUF with M(f) >= 0, rounded to float; 1 when M(1) >= 0.  None when the
  // hour is closed for the station: the MUF below 1 MHz, M(MUF) < 0, or the
  // rounded LUF not below the MUF.
  std::optional<float> Luf(float AbsorptionSum, float PathMuf) const;

  // Luf and Bands of one hour at once.
  std::optional<float> Hour(float AbsorptionSum, float PathMuf,
                            BandFigure* out) const;
  // The same, the figure of band b handed to put(b, figure) rather than
  // stored, for a caller that keeps the figures in a form of its own.
  template <typename Put>
  std::optional<float> HourWith(float AbsorptionSum, float PathMuf, Put put) const {
    double k[kMaxLinkModes];
    Strengths(AbsorptionSum, k);
    ForEachBand(k, PathMuf, put);
    return LufWith(k, PathMuf);
  }

 private:
  // Each band's figure in an hour with these absorption strengths, handed
  // to put(band, figure).
  template <typename Put>
  void ForEachBand(const double* k, float PathMuf, Put put) const;
  std::optional<float> LufWith(const double* k, float PathMuf) const;
  // M at band `band` of the mode that serves it best, and that mode (the
  // first of the highest M) in *best.
  double BestModeMargin(std::size_t band, const double* k, int* best) const;
  struct Mode {
    // Of the hops alone.
    float hops = 1.0f;
    double strength_scale = 1.0;  // (hops over the path's own)^0.73
    SlantHops slant;              // of the mode's hop angle
    double cos_half_hop = 1.0;    // cos(theta / 2) of the mode's hop angle
    // Of the elevation as well.
    double elevation_deg = 0.0;
    double fixed_db = 0.0;  // M less its terms in f, the gains and K
    // Only the first band_count() are set; own_db and far_db not where
    // the link's same_antennas(): each end's gain is then half the sum.
    std::array<double, kMaxLinkBands> gain_db;  // G + Gf at each band
    std::array<double, kMaxLinkBands> own_db;   // G
    std::array<double, kMaxLinkBands> far_db;   // Gf
  };
  // The absorption strengths of the modes in an hour.
  void Strengths(float AbsorptionSum, double* k) const;
  // The best mode's M(f) and dM/df.
  double Margin(double f, const double* k, double* slope) const;
  // Whether M(f) < 0 shows without working M out: between two bands, where
  // each mode's M less its absorption term is a straight line in log f,
  // when even the higher of its two ends, less the absorption at f, is
  // below zero.  False where it does not show (outside the bands).
  bool ClearlyBelowZero(double f, const double* k) const;

  const StationLink& link_;
  float hop_angle_deg_ = 0.0f;
  float elevation_deg_ = 0.0f;
  float reflection_height_km_ = 0.0f;
  // The modes whose hops are set: kMaxLinkModes where an antenna's gain
  // depends on the angle and the hop has one, else 1.
  int hop_modes_ = 1;
  int mode_count_ = 1;  // of those, the modes weighed at this elevation
  std::array<Mode, kMaxLinkModes> modes_;  // the first mode_count_ are set
};

inline double PathLink::BestModeMargin(std::size_t band, const double* k,
                                      int* best) const {
  const double absorption_scale = link_.band_absorption_scale(band);
  // The best in a local: kept in a register through the loop.
  int best_mode = 0;
  double margin = -std::numeric_limits<double>::infinity();
  for (int m = 0; m < mode_count_; ++m) {
    const Mode& mode = modes_[static_cast<std::size_t>(m)];
    const double x = mode.fixed_db + mode.gain_db[band] + link_.band_db(band) -
                     k[m] * absorption_scale;
    if (x > margin) margin = x, best_mode = m;
  }
  *best = best_mode;
  return margin;
}

template <typename Put>
void PathLink::ForEachBand(const double* k, float PathMuf, Put put) const {
  const double muf = static_cast<double>(PathMuf);
  const StationLink& link = link_;
  const std::size_t bands = link.band_count();
  // The margins of all bands first, then their reliabilities: the margins
  // are arithmetic the processor overlaps band with band, which a call of
  // the reliability between them would hold up.
  double margins[kMaxLinkBands];
  int best_modes[kMaxLinkBands];
  for (std::size_t b = 0; b < bands; ++b) {
    margins[b] = BestModeMargin(b, k, &best_modes[b]);
  }
  for (std::size_t b = 0; b < bands; ++b) {
    const double margin = margins[b];
    const Mode& mode = modes_[static_cast<std::size_t>(best_modes[b])];
    BandFigure figure;
    figure.snr_dbhz = margin + link.station().snr_dbhz;
    figure.rel = Reliability(margin, link.band_mhz(b), muf, link.spread());
    if (link.same_antennas()) {
      figure.gain_dbi = figure.far_gain_dbi = 0.5 * mode.gain_db[b];
    } else {
      figure.gain_dbi = mode.own_db[b];
      figure.far_gain_dbi = mode.far_db[b];
    }
    put(b, figure);
  }
}

}  // namespace hfpath

#endif  // MODEL_STATION_LINK_H_
