// The frequency at which a station's margin crosses zero, shared by the
// station LUF of the plain budget and of the budget with antennas.
#ifndef MODEL_MARGIN_ROOT_H_
#define MODEL_MARGIN_ROOT_H_

#include <cmath>

namespace hfpath {

// A Newton step of s MHz leaves the root about s^2 |M''/2M'| away, and
// |M''/2M'| is at most the larger of 1/2f and 3/2(f + 1): 0.75 from 1 MHz
// up.  So after a step of 1e-4 MHz the root is found to 1e-8 MHz, far
// below the 0.01 MHz asked for, and the float it is rounded to is the
// float nearest the root.
inline constexpr double kLastNewtonStepMhz = 1e-4;
inline constexpr double kRootToleranceMhz = 1e-8;
inline constexpr int kMaxRootSteps = 100;

// The root of the margin M between lo, where M(lo) = m_lo < 0, and hi,
// where M(hi) = m_hi >= 0, in MHz.  `margin(f, &slope)` returns M(f) and
// sets slope to M'(f).  M grows and is concave, so a Newton step from
// below the root stays below it and converges fast; a step that leaves
// the bracket (or a slope that is not positive) is replaced by halving.
// The first guess takes M as linear in 1 / (f + 1)^2, which its
// absorption term is.
template <typename Margin>
double MarginRoot(const Margin& margin, double lo, double m_lo, double hi,
                  double m_hi) {
  const double w_lo = 1.0 / ((lo + 1.0) * (lo + 1.0));
  const double w_hi = 1.0 / ((hi + 1.0) * (hi + 1.0));
  const double w = w_lo + (w_hi - w_lo) * (m_lo / (m_lo - m_hi));
  double f = 1.0 / std::sqrt(w) - 1.0;
  if (!(f > lo && f < hi)) f = 0.5 * (lo + hi);
  for (int step = 0; step < kMaxRootSteps; ++step) {
    double slope = 0.0;
    const double m = margin(f, &slope);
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

}  // namespace hfpath

#endif  // MODEL_MARGIN_ROOT_H_
