#include "model/itu_ionosphere.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hfpath {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Days of a 365-day year before each month.
constexpr std::array<int, 12> kDaysBefore = {0,   31,  59,  90,  120, 151,
                                             181, 212, 243, 273, 304, 334};

// What the geographic terms of both maps are made of at one point:
// sin^n(mu), and cos^m(lat) times cos(m lon) and sin(m lon).
struct PointHarmonics {
  std::array<double, 12> sin_mu_n;
  std::array<double, 9> cos_m, sin_m;  // cos^m(lat) cos(m lon), ... sin
};

PointHarmonics HarmonicsAt(double lat_deg, double lon_deg, double sin_mu) {
  PointHarmonics h;
  h.sin_mu_n[0] = 1.0;
  for (std::size_t n = 1; n < h.sin_mu_n.size(); ++n) h.sin_mu_n[n] = h.sin_mu_n[n - 1] * sin_mu;
  const double cos_lat = std::cos(lat_deg * kDeg);
  const double c1 = std::cos(lon_deg * kDeg), s1 = std::sin(lon_deg * kDeg);
  // cos((m+1) lon) and sin((m+1) lon) by the addition theorems.
  double c = 1.0, s = 0.0, scale = 1.0;
  h.cos_m[0] = 1.0;
  h.sin_m[0] = 0.0;
  for (std::size_t m = 1; m < h.cos_m.size(); ++m) {
    const double next_c = c * c1 - s * s1;
    s = s * c1 + c * s1;
    c = next_c;
    scale *= cos_lat;
    h.cos_m[m] = c * scale;
    h.sin_m[m] = s * scale;
  }
  return h;
}

// The geographic terms of a map with layout `layout` (if2 or ifm3), ITU-R
// P.1239: order 0 the powers sin^n(mu); order m >= 1, for each n, the pair
// sin^n(mu) cos^m(lat) cos(m lon), then the same times sin(m lon).
template <std::size_t J>
std::array<double, J> GeographicTerms(const std::array<int, 10>& layout,
                                      const PointHarmonics& h) {
  std::array<double, J> g{};
  std::size_t j = 0;
  for (int n = 0; n <= layout[0]; ++n) g[j++] = h.sin_mu_n[static_cast<std::size_t>(n)];
  for (std::size_t m = 1; m <= 8; ++m) {
    const int pairs = (layout[m] - layout[m - 1]) / 2;
    for (int n = 0; n < pairs; ++n) {
      g[j++] = h.sin_mu_n[static_cast<std::size_t>(n)] * h.cos_m[m];
      g[j++] = h.sin_mu_n[static_cast<std::size_t>(n)] * h.sin_m[m];
    }
  }
  return g;
}

// sum over j of g[j] x map(k, j), for each k (K even: two at a time).
template <std::size_t K, std::size_t J, std::size_t N>
std::array<double, K> Contract(const std::array<double, N>& map,
                               const std::array<double, J>& g) {
  static_assert(N == K * J);
  std::array<double, K> out{};
  for (std::size_t j = 0; j < J; ++j) {
    const double gj = g[j];
    for (std::size_t k = 0; k < K; ++k) out[k] += gj * map[j * K + k];
  }
  return out;
}

template <std::size_t K>
double Series(const std::array<double, K>& c, const ItuHourTerms& t) {
  double v = c[0];
  for (std::size_t h = 0; 2 * h + 2 < K; ++h) {
    v += c[2 * h + 1] * t.sin_ht[h] + c[2 * h + 2] * t.cos_ht[h];
  }
  return v;
}

// The file's two sets (set s at (s * J + j) * K + k) taken at r = R / 100
// into the padded layout j * Stride + k.
template <int K, int J, std::size_t Stride, std::size_t N, std::size_t M>
void TakeAt(const std::array<double, N>& file, double r, std::array<double, M>& to) {
  static_assert(N == 2 * K * J && M == Stride * J);
  for (std::size_t j = 0; j < J; ++j) {
    for (std::size_t k = 0; k < K; ++k) {
      const double low = file[j * K + k];
      const double high = file[(J + j) * K + k];
      to[j * Stride + k] = low + (high - low) * r;
    }
  }
}

}  // namespace

double ItuSunspotNumber(double sunspot_number) {
  return std::clamp(sunspot_number, 0.0, 160.0);
}

ItuSolarDay SolarDayOf(int month, double day) {
  if (!(day >= 1.0)) day = 15.0;
  const double n = kDaysBefore[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)] + day;
  // A low-precision solar position (the fractional year's Fourier series
  // of the declination and the equation of time, Spencer 1971): good to a
  // few hundredths of a degree, far inside what a monthly median map needs.
  const double g = 2.0 * std::numbers::pi / 365.0 * (n - 1.0);
  const double dec = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                     0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                     0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  const double eot_min = 229.18 * (0.000075 + 0.001868 * std::cos(g) -
                                   0.032077 * std::sin(g) - 0.014615 * std::cos(2 * g) -
                                   0.040849 * std::sin(2 * g));
  return ItuSolarDay{dec / kDeg, eot_min / 60.0};
}

ItuSunspotMaps AtSunspotNumber(const ItuMonthMaps& maps, double sunspot_number) {
  const double r = ItuSunspotNumber(sunspot_number) / 100.0;
  ItuSunspotMaps out;
  out.month = maps.month;
  out.sunspot_number = sunspot_number;
  TakeAt<kFoF2TimeTerms, kFoF2GeoTerms, kFoF2Stride>(maps.foF2, r, out.foF2);
  TakeAt<kM3000TimeTerms, kM3000GeoTerms, kM3000Stride>(maps.m3000, r, out.m3000);
  return out;
}

ItuGeographicTerms GeographicTermsAt(double lat_deg, double lon_deg, double dip_deg) {
  // The modified dip of ITU-R P.1239: mu = atan(I / sqrt(cos lat)).
  const double cos_lat = std::max(std::cos(lat_deg * kDeg), 1e-12);
  const double mu = std::atan(dip_deg * kDeg / std::sqrt(cos_lat));
  const PointHarmonics h = HarmonicsAt(lat_deg, lon_deg, std::sin(mu));
  return ItuGeographicTerms{GeographicTerms<kFoF2GeoTerms>(kFoF2Layout, h),
                            GeographicTerms<kM3000GeoTerms>(kM3000Layout, h)};
}

FoF2Series ContractFoF2(const ItuSunspotMaps& maps, const ItuGeographicTerms& g) {
  return Contract<kFoF2Stride>(maps.foF2, g.foF2);
}

M3000Series ContractM3000(const ItuSunspotMaps& maps, const ItuGeographicTerms& g) {
  return Contract<kM3000Stride>(maps.m3000, g.m3000);
}

ItuPointMaps ContractMaps(const ItuSunspotMaps& maps, double lat_deg,
                          double lon_deg, double dip_deg) {
  const ItuGeographicTerms g = GeographicTermsAt(lat_deg, lon_deg, dip_deg);
  return ItuPointMaps{ContractFoF2(maps, g), ContractM3000(maps, g)};
}

ItuPointMaps ContractMaps(const ItuMonthMaps& maps, double lat_deg,
                          double lon_deg, double dip_deg,
                          double sunspot_number) {
  return ContractMaps(AtSunspotNumber(maps, sunspot_number), lat_deg, lon_deg, dip_deg);
}

ItuHourTerms HourTermsOf(double utc_hour) {
  ItuHourTerms t;
  const double T = (15.0 * utc_hour - 180.0) * kDeg;
  for (std::size_t h = 0; h < 6; ++h) {
    t.sin_ht[h] = std::sin(static_cast<double>(h + 1) * T);
    t.cos_ht[h] = std::cos(static_cast<double>(h + 1) * T);
  }
  return t;
}

const ItuHourTerms& WholeHourTerms(int utc_hour) {
  static const std::array<ItuHourTerms, 24> table = [] {
    std::array<ItuHourTerms, 24> t{};
    for (int h = 0; h < 24; ++h) t[static_cast<std::size_t>(h)] = HourTermsOf(h);
    return t;
  }();
  return table[static_cast<std::size_t>(utc_hour)];
}

double FoF2Of(const ItuPointMaps& p, const ItuHourTerms& t) { return Series(p.foF2, t); }
double M3000Of(const ItuPointMaps& p, const ItuHourTerms& t) { return Series(p.m3000, t); }
double FoF2Of(const FoF2Series& c, const ItuHourTerms& t) { return Series(c, t); }
double M3000Of(const M3000Series& c, const ItuHourTerms& t) { return Series(c, t); }

ItuFoEPoint PrepareFoE(double lat_deg, double lon_deg, double sunspot_number,
                       const ItuSolarDay& day) {
  // ITU-R P.1239, foE: the equivalent 10.7 cm flux and its factor A, the
  // latitude's B and C, and the night floor.
  const double r = ItuSunspotNumber(sunspot_number);
  const double phi = 63.7 + 0.728 * r + 0.00089 * r * r;
  const double a = 1.0 + 0.0094 * (phi - 66.0);
  const double cos_lat = std::cos(lat_deg * kDeg);
  double m, x, y;
  if (std::fabs(lat_deg) < 32.0) {
    m = -1.93 + 1.92 * cos_lat;
    x = 23.0;
    y = 116.0;
  } else {
    m = 0.11 - 0.49 * cos_lat;
    x = 92.0;
    y = 35.0;
  }
  double n = lat_deg - day.declination_deg;
  if (std::fabs(n) >= 80.0) n = 80.0;
  const double b = std::pow(std::cos(n * kDeg), m);
  const double c = x + y * cos_lat;

  ItuFoEPoint p{};
  p.lat_deg = lat_deg;
  p.lon_deg = lon_deg;
  p.sin_lat_sin_dec = std::sin(lat_deg * kDeg) * std::sin(day.declination_deg * kDeg);
  p.cos_lat_cos_dec = cos_lat * std::cos(day.declination_deg * kDeg);
  p.noon_shift_h = lon_deg / 15.0 + day.equation_of_time_h;
  p.day_fourth = a * b * c;
  p.p = std::fabs(lat_deg) <= 12.0 ? 1.31 : 1.2;
  p.night_floor4 = 0.004 * (1.0 + 0.021 * phi) * (1.0 + 0.021 * phi);
  p.night_base = std::pow(0.072, p.p);
  // The sun sets where cos(chi) = 0: cos H0 = -tan(lat) tan(dec).
  if (p.cos_lat_cos_dec > 0.0) {
    const double cos_h0 = -p.sin_lat_sin_dec / p.cos_lat_cos_dec;
    p.has_sunset = cos_h0 > -1.0 && cos_h0 < 1.0;
    if (p.has_sunset) p.sunset_after_noon_h = std::acos(cos_h0) / kDeg / 15.0;
  }
  return p;
}

double SolarZenithDeg(const ItuFoEPoint& p, double utc_hour) {
  const double hour_angle = 15.0 * (utc_hour + p.noon_shift_h - 12.0) * kDeg;
  const double cos_chi = std::clamp(
      p.sin_lat_sin_dec + p.cos_lat_cos_dec * std::cos(hour_angle), -1.0, 1.0);
  return std::acos(cos_chi) / kDeg;
}

double FoEOf(const ItuFoEPoint& p, double utc_hour) {
  const double hour_angle = 15.0 * (utc_hour + p.noon_shift_h - 12.0) * kDeg;
  const double cos_chi = std::clamp(
      p.sin_lat_sin_dec + p.cos_lat_cos_dec * std::cos(hour_angle), -1.0, 1.0);
  // cos(73 degrees): up to this zenith angle D = cos(chi)^p, at once.
  constexpr double kCos73 = 0.29237170472273677;
  double d;
  if (cos_chi >= kCos73) {
    d = std::pow(cos_chi, p.p);
  } else {
    const double chi = std::acos(cos_chi) / kDeg;
    if (chi < 90.0) {
      const double dz = 6.27e-13 * std::pow(chi - 50.0, 8.0);
      d = std::pow(std::cos((chi - dz) * kDeg), p.p);
    } else {
      // Hours since local sunset; with no sunset (polar night) the sun
      // set long ago and the first night term is nil.
      double h = 1e3;
      if (p.has_sunset) {
        const double after_sunset = utc_hour + p.noon_shift_h - 12.0 - p.sunset_after_noon_h;
        h = after_sunset - 24.0 * std::floor(after_sunset / 24.0);
      }
      d = std::max(p.night_base * std::exp(-1.4 * h), p.night_base * std::exp(25.2 - 0.28 * chi));
    }
  }
  const double fourth = std::max(p.day_fourth * d, p.night_floor4);
  return std::sqrt(std::sqrt(fourth));
}

}  // namespace hfpath
