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
  std::array<std::array<double, kN + 1>, kN + 1> p{}, dp{};
  p[0][0] = 1.0;
  for (int n = 1; n <= kN; ++n) {
    for (int m = 0; m <= n; ++m) {
      if (n == m) {
        const double k = n == 1 ? 1.0 : std::sqrt((2.0 * n - 1.0) / (2.0 * n));
        p[n][n] = k * st * p[n - 1][n - 1];
        dp[n][n] = k * (st * dp[n - 1][n - 1] + ct * p[n - 1][n - 1]);
      } else {
        const double a = (2.0 * n - 1.0) / std::sqrt(double(n * n - m * m));
        const double b = n - 1 > m
            ? std::sqrt(double((n - 1) * (n - 1) - m * m) / double(n * n - m * m))
            : 0.0;
        const double p2 = n - 2 >= m ? p[n - 2][m] : 0.0;
        const double dp2 = n - 2 >= m ? dp[n - 2][m] : 0.0;
        p[n][m] = a * ct * p[n - 1][m] - b * p2;
        dp[n][m] = a * (ct * dp[n - 1][m] - st * p[n - 1][m]) - b * dp2;
      }
    }
  }

  double x = 0.0, y = 0.0, z = 0.0;  // North, East, down, nT
  std::size_t i = 0;
  double radial = ratio * ratio;
  for (int n = 1; n <= kN; ++n) {
    radial *= ratio;  // (a/r)^(n+2)
    for (int m = 0; m <= n; ++m) {
      const double g = kIgrf1960Nt[i++];
      const double h = m == 0 ? 0.0 : kIgrf1960Nt[i++];
      const double cm = std::cos(m * lon), sm = std::sin(m * lon);
      const double gh = g * cm + h * sm;
      x += radial * gh * dp[n][m];
      y += radial * m * (g * sm - h * cm) * p[n][m] / st;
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
