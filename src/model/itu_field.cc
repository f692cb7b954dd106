#include "model/itu_field.h"

#include <array>
#include <cmath>
#include <numbers>

#include "model/igrf1960_table.h"

namespace hfpath {

namespace {

// The reference radius of the field's coefficients, km.
constexpr double kFieldReferenceRadiusKm = 6371.2;
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr int kN = kIgrfDegree;

// The constant factors of the Legendre recursions.
struct Recursion {
  std::array<std::array<double, kN + 1>, kN + 1> a{}, b{};
  std::array<double, kN + 1> diagonal{};
};

const Recursion& TheRecursion() {
  static const Recursion r = [] {
    Recursion t;
    for (int n = 1; n <= kN; ++n) {
      t.diagonal[n] = n == 1 ? 1.0 : std::sqrt((2.0 * n - 1.0) / (2.0 * n));
      for (int m = 0; m < n; ++m) {
        t.a[n][m] = (2.0 * n - 1.0) / std::sqrt(double(n * n - m * m));
        t.b[n][m] = n - 1 > m ? std::sqrt(double((n - 1) * (n - 1) - m * m) / double(n * n - m * m))
                              : 0.0;
      }
    }
    return t;
  }();
  return r;
}

}  // namespace

MagneticField FieldAt(double lat_deg, double lon_deg) {
  // Spherical harmonic synthesis of the main field (the IGRF's own
  // definition): B = -grad V, V = a sum (a/r)^(n+1) (g cos m lon + h sin m
  // lon) P(n,m)(cos theta), theta the colatitude, P the Schmidt
  // semi-normalised associated Legendre functions.
  const double theta = (90.0 - lat_deg) * kDegToRad;
  const double ct = std::cos(theta);
  // At a pole sin(theta) is held away from 0; the East component's 1/sin
  // then stays finite and the dip comes out +-90 degrees.
  const double st = std::max(std::sin(theta), 1e-10);
  const double lon = lon_deg * kDegToRad;
  const double ratio = kFieldReferenceRadiusKm / (kItuEarthRadiusKm + kFieldHeightKm);

  // P(n,m) and dP/dtheta by the usual recursions, Schmidt normalised.
  const Recursion& r = TheRecursion();
  // Only the elements with m <= n are written and read.
  std::array<std::array<double, kN + 1>, kN + 1> p, dp;
  p[0][0] = 1.0;
  dp[0][0] = 0.0;
  for (int n = 1; n <= kN; ++n) {
    for (int m = 0; m < n; ++m) {
      const double a = r.a[n][m], b = r.b[n][m];
      const double p2 = n - 2 >= m ? p[n - 2][m] : 0.0;
      const double dp2 = n - 2 >= m ? dp[n - 2][m] : 0.0;
      p[n][m] = a * ct * p[n - 1][m] - b * p2;
      dp[n][m] = a * (ct * dp[n - 1][m] - st * p[n - 1][m]) - b * dp2;
    }
    const double k = r.diagonal[n];
    p[n][n] = k * st * p[n - 1][n - 1];
    dp[n][n] = k * (st * dp[n - 1][n - 1] + ct * p[n - 1][n - 1]);
  }
  // cos(m lon) and sin(m lon) by the addition theorems.
  std::array<double, kN + 1> cm, sm;
  cm[0] = 1.0;
  sm[0] = 0.0;
  const double c1 = std::cos(lon), s1 = std::sin(lon);
  for (int m = 1; m <= kN; ++m) {
    cm[m] = cm[m - 1] * c1 - sm[m - 1] * s1;
    sm[m] = sm[m - 1] * c1 + cm[m - 1] * s1;
  }

  double x = 0.0, y = 0.0, z = 0.0;  // North, East, down, nT
  std::size_t i = 0;
  double radial = ratio * ratio;
  for (int n = 1; n <= kN; ++n) {
    radial *= ratio;  // (a/r)^(n+2)
    for (int m = 0; m <= n; ++m) {
      const double g = kIgrf1960Nt[i++];
      const double h = m == 0 ? 0.0 : kIgrf1960Nt[i++];
      const double gh = g * cm[m] + h * sm[m];
      x += radial * gh * dp[n][m];
      y += radial * m * (g * sm[m] - h * cm[m]) * p[n][m] / st;
      z -= radial * (n + 1) * gh * p[n][m];
    }
  }
  MagneticField field;
  const double horizontal = std::hypot(x, y);
  field.dip_deg = std::atan2(z, horizontal) / kDegToRad;
  // 1 gauss = 1e5 nT.
  field.gyro_mhz = 2.8 * std::hypot(horizontal, z) * 1e-5;
  return field;
}

}  // namespace hfpath
