#include "model/reliability.h"

#include <cmath>

namespace hfpath {

// Fitted on voacap-rel.csv.gz and on nothing else, by
//   gzip -dc voacap-rel.csv.gz | hfpath_calibrate_reliability --muf itu --fit
// (bench/calibrate_reliability.cc: the amateur bands 40 m to 10 m of all
// 30,240 rows, the mean absolute difference plus half the share of
// open/closed disagreements at 0.5 minimised) with the itu model's MUF.
// These four figures are the only ones of this file that come from a fit.
// The fit wants the day's MUF seldom much below the median and often well
// above it: VOACAP keeps a band's reliability up to near the median MUF and
// lets it fall off slowly above, most slowly for a strong station.
const ReliabilitySpread kFittedSpread = {
    0.039,  // muf_below
    0.290,  // muf_above
    12.21,  // snr_below_db
    7.74,   // snr_above_db
};

namespace {

// The standard normal distribution function.
double NormalCdf(double z) {
  if (z >= kSaturatedZ) return 1.0;
  if (z <= -kSaturatedZ) return 0.0;
  return 0.5 * std::erfc(-z * 0.70710678118654752440);
}

}  // namespace

double MufShare(double freq_mhz, double muf_mhz,
                const ReliabilitySpread& spread) {
  if (!(muf_mhz > 0.0)) return 0.0;
  const double width =
      (freq_mhz <= muf_mhz ? spread.muf_below : spread.muf_above) * muf_mhz;
  return NormalCdf((muf_mhz - freq_mhz) / width);
}

namespace {

// SnrShare's z.
double SnrZ(double margin_db, const ReliabilitySpread& spread) {
  const double width = margin_db >= 0.0 ? spread.snr_below_db : spread.snr_above_db;
  return margin_db / width;
}

}  // namespace

double SnrShare(double margin_db, const ReliabilitySpread& spread) {
  return NormalCdf(SnrZ(margin_db, spread));
}

double ProductOfShares(double margin_db, double freq_mhz, double muf_mhz,
                       const ReliabilitySpread& spread) {
  // A share of 0 makes the product 0, the other share being a number of
  // 0..1 (so where the MUF is finite): an SNR far below the one asked for
  // is told before the MUF's share is worked out.
  const double snr_z = SnrZ(margin_db, spread);
  if (snr_z <= -kSaturatedZ && std::isfinite(muf_mhz)) return 0.0;
  const double muf_share = MufShare(freq_mhz, muf_mhz, spread);
  if (muf_share == 0.0) return 0.0;
  return muf_share * NormalCdf(snr_z);
}

}  // namespace hfpath
