// The reliability of a frequency on a path in an hour: the share of the
// month's days on which the signal-to-noise ratio at the far end reaches
// what the mode needs, 0 to 1.
//
// Two things vary from day to day around the month's median figures, and
// each is taken as a two-sided ("split") normal spread about its median:
// - the MUF of the day: a frequency propagates on the days whose MUF is
//   above it, so a band below the median MUF fails on some days and one
//   above it opens on some;
// - the SNR of the day (the signal's fading and absorption, the noise):
//   on a propagating day the band works when the SNR reaches the one
//   asked for.
// They are taken as independent, so the reliability is the product of the
// two shares.
// A new model, worked in double.  Pure.
#ifndef MODEL_RELIABILITY_H_
#define MODEL_RELIABILITY_H_

#include <cmath>

#include "hfpath/hfpath.h"

namespace hfpath {

// The widths of the two spreads: standard deviations of the half below and
// of the half above the median.
struct ReliabilitySpread {
  double muf_below;     // the day's MUF below its median, share of the median
  double muf_above;     // above it, share of the median
  double snr_below_db;  // the day's SNR below its median, dB
  double snr_above_db;  // above it, dB
};

// The spread fitted to VOACAP's reliability (the table voacap-rel.csv.gz of
// docs/accuracy: seven stations, isotropes, residential noise; fitted by
// bench/calibrate_reliability on it and on nothing else).
extern const ReliabilitySpread kFittedSpread;

// A band is open in an hour when its reliability is at least
// kOpenReliability of the public header, 0.5: the median test of VOACAP's
// LUF50.

// The share of days whose MUF is above `freq_mhz`, 0..1; 0 when
// muf_mhz <= 0.
double MufShare(double freq_mhz, double muf_mhz, const ReliabilitySpread& spread);

// The share of days on which an SNR whose median is `margin_db` above the
// required one reaches it, 0..1.
double SnrShare(double margin_db, const ReliabilitySpread& spread);

// Beyond this many standard deviations a share is 0 or 1 to better than
// 3e-7, far finer than the two decimals shown; the tail is not worked out.
inline constexpr double kSaturatedZ = 5.0;

// A margin, dB, below which the SNR share is 0, and so the reliability
// wherever the MUF is finite: kSaturatedZ widths of the spread below, with
// a guard far larger than the rounding of the margin's z.
inline double UnreliableMarginDb(const ReliabilitySpread& spread = kFittedSpread) {
  return -kSaturatedZ * spread.snr_above_db * (1.0 + 1e-9);
}

// MufShare * SnrShare, worked out.
double ProductOfShares(double margin_db, double freq_mhz, double muf_mhz,
                       const ReliabilitySpread& spread);

// MufShare * SnrShare.  Most margins a station meets lie far below the SNR
// asked for (absorbed by day, above the MUF by night): their 0 is told here
// without the call.
inline double Reliability(double margin_db, double freq_mhz, double muf_mhz,
                          const ReliabilitySpread& spread = kFittedSpread) {
  if (margin_db < UnreliableMarginDb(spread) && std::isfinite(muf_mhz)) return 0.0;
  return ProductOfShares(margin_db, freq_mhz, muf_mhz, spread);
}

}  // namespace hfpath

#endif  // MODEL_RELIABILITY_H_
