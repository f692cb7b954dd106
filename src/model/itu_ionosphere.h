// The ITU-R ionosphere at one point: foF2 and M(3000)F2 from the numerical
// maps of ITU-R P.1239 (itu_coefficients.h), and foE by the closed form of
// ITU-R P.1239.  A point is prepared once for its month and sunspot number
// (the geographic sums of the maps contracted to 13 and 9 numbers, the
// day's terms of foE); an hour then costs one short Fourier series.
// Pure: values in, values out; doubles throughout.
#ifndef MODEL_ITU_IONOSPHERE_H_
#define MODEL_ITU_IONOSPHERE_H_

#include <array>
#include <cstddef>

#include "model/itu_coefficients.h"

namespace hfpath {

// The maps hold for sunspot numbers 0 to 160; outside, the nearer end.
double ItuSunspotNumber(double sunspot_number);

// The sun on the day: declination (degrees) and equation of time (hours,
// apparent minus mean solar time), for day `day` of month `month` (1..12;
// a day below 1 is read as the 15th, the middle of the month the maps are
// medians of).
struct ItuSolarDay {
  double declination_deg;
  double equation_of_time_h;
};
ItuSolarDay SolarDayOf(int month, double day);

// The time terms of a point's series as kept, each padded with a zero to
// an even count, so that the contraction runs two terms at a time.
inline constexpr std::size_t kFoF2Stride = 14;
inline constexpr std::size_t kM3000Stride = 10;
using FoF2Series = std::array<double, kFoF2Stride>;
using M3000Series = std::array<double, kM3000Stride>;

// One month's maps taken at one sunspot number (linear between the two
// sets, ItuSunspotNumber), worked out once for all the points of a
// prediction or an area.
struct ItuSunspotMaps {
  int month = 0;
  double sunspot_number = 0.0;  // as given
  // (j, k) at [j * stride + k]; the padding is zero.
  std::array<double, kFoF2Stride * kFoF2GeoTerms> foF2{};
  std::array<double, kM3000Stride * kM3000GeoTerms> m3000{};
};
ItuSunspotMaps AtSunspotNumber(const ItuMonthMaps& maps, double sunspot_number);

// The maps at a point for one month and sunspot number: foF2 and
// M(3000)F2 as Fourier series in T = 15 UT - 180 degrees (the mean, then
// sin(h T), cos(h T) for each harmonic h).
struct ItuPointMaps {
  FoF2Series foF2;
  M3000Series m3000;
};

// ITU-R P.1239, the numerical maps: the geographic terms in modified dip
// mu = atan(I / sqrt(cos lat)) (I the magnetic dip at 300 km, degrees),
// latitude and longitude (degrees North and East), summed once, and the two
// sunspot sets taken linearly at ItuSunspotNumber(sunspot_number).
ItuPointMaps ContractMaps(const ItuSunspotMaps& maps, double lat_deg,
                          double lon_deg, double dip_deg);

// The same in two parts, for a point that needs M(3000)F2 alone: the
// geographic terms of both maps, then each map's contraction.
struct ItuGeographicTerms {
  std::array<double, kFoF2GeoTerms> foF2;
  std::array<double, kM3000GeoTerms> m3000;
};
ItuGeographicTerms GeographicTermsAt(double lat_deg, double lon_deg, double dip_deg);
FoF2Series ContractFoF2(const ItuSunspotMaps& maps, const ItuGeographicTerms& g);
M3000Series ContractM3000(const ItuSunspotMaps& maps, const ItuGeographicTerms& g);
ItuPointMaps ContractMaps(const ItuMonthMaps& maps, double lat_deg,
                          double lon_deg, double dip_deg,
                          double sunspot_number);

// sin(h T) and cos(h T), h = 1..6, of a UTC hour: what every point shares.
struct ItuHourTerms {
  std::array<double, 6> sin_ht;
  std::array<double, 6> cos_ht;
};
ItuHourTerms HourTermsOf(double utc_hour);
// The same for whole hours from a table worked out once.
// REQUIRES: 0 <= utc_hour <= 23.
const ItuHourTerms& WholeHourTerms(int utc_hour);

double FoF2Of(const ItuPointMaps& p, const ItuHourTerms& t);   // MHz
double M3000Of(const ItuPointMaps& p, const ItuHourTerms& t);  // M(3000)F2
double FoF2Of(const FoF2Series& c, const ItuHourTerms& t);
double M3000Of(const M3000Series& c, const ItuHourTerms& t);

// What foE needs at a point, on the day.
struct ItuFoEPoint {
  double lat_deg;
  double lon_deg;  // East positive
  double sin_lat_sin_dec, cos_lat_cos_dec;
  double noon_shift_h;   // local solar noon is 12 - noon_shift_h UTC
  double day_fourth;     // A B C of foE^4 = A B C D
  double p;              // the exponent of cos(chi)
  double night_floor4;   // 0.004 (1 + 0.021 Phi)^2, the least foE^4
  double night_base;     // 0.072^p
  // Hours of sunset after local solar noon; none in polar day or night.
  bool has_sunset;
  double sunset_after_noon_h;
};
ItuFoEPoint PrepareFoE(double lat_deg, double lon_deg, double sunspot_number,
                       const ItuSolarDay& day);

// The sun's zenith angle at the point at a UTC hour, degrees 0..180.
double SolarZenithDeg(const ItuFoEPoint& p, double utc_hour);

// foE in MHz at a UTC hour, ITU-R P.1239: foE^4 = A B C D with the night
// terms for a sun below the horizon, at least the night floor.
double FoEOf(const ItuFoEPoint& p, double utc_hour);

}  // namespace hfpath

#endif  // MODEL_ITU_IONOSPHERE_H_
