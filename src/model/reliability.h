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

// MufShare * SnrShare.
double Reliability(double margin_db, double freq_mhz, double muf_mhz,
                   const ReliabilitySpread& spread = kFittedSpread);

// A margin, dB, below which Reliability is 0 wherever the MUF is finite:
// the SNR share is 0 there, and Reliability tells so without the MUF's
// share.  A caller that judges many margins can test this first.
double UnreliableMarginDb(const ReliabilitySpread& spread = kFittedSpread);

}  // namespace hfpath

#endif  // MODEL_RELIABILITY_H_
