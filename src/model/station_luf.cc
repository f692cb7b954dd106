#include "model/station_luf.h"

#include <cmath>
#include <numbers>

#include "model/margin_root.h"

namespace hfpath {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kLn10 = 2.30258509299404568402;

// Earth radius of the slant range, km.
constexpr double kSlantEarthRadiusKm = 6371.0;

// The terms of M(f) that depend on the frequency: the free-space loss
// falls 20 dB per decade and the man-made noise 27.7 dB per decade, so the
// margin gains 7.7 dB per decade of f besides the absorption.
constexpr double kMarginDbPerDecade = 27.7 - 20.0;

double Margin(double fixed_db, double k, double f) {
  const double absorption_db = k / ((f + 1.0) * (f + 1.0));
  return fixed_db + kMarginDbPerDecade * std::log10(f) - absorption_db;
}

// Margin(fixed_db, k, 1): log10 1 = 0.
double MarginAtOneMhz(double fixed_db, double k) { return fixed_db - k / 4.0; }

double MarginSlope(double k, double f) {
  const double u = f + 1.0;
  return kMarginDbPerDecade / (f * kLn10) + 2.0 * k / (u * u * u);
}

}  // namespace

double SlantRangeKm(float HopCount, float HopAngleDeg, float ElevationDeg,
                    float ReflectionHeightKm) {
  return SlantRangeKm(SlantHopsOf(HopCount, HopAngleDeg), ElevationDeg,
                      ReflectionHeightKm);
}

SlantHops SlantHopsOf(float HopCount, float HopAngleDeg) {
  SlantHops out;
  out.hop_count = HopCount;
  out.half_hop_rad = 0.5 * static_cast<double>(HopAngleDeg) * kDegToRad;
  out.sin_half_hop = std::sin(out.half_hop_rad);
  out.hops_factor_km =
      static_cast<double>(HopCount) * 2.0 * kSlantEarthRadiusKm * out.sin_half_hop;
  return out;
}

double SlantRangeKm(const SlantHops& hops, float ElevationDeg,
                    float ReflectionHeightKm) {
  if (!(hops.half_hop_rad > 0.0)) {
    return static_cast<double>(hops.hop_count) * 2.0 *
           static_cast<double>(ReflectionHeightKm);
  }
  const double elevation_rad = static_cast<double>(ElevationDeg) * kDegToRad;
  return hops.hops_factor_km / std::cos(elevation_rad + hops.half_hop_rad);
}

double AbsorptionStrength(float AbsorptionSum, float HopCount) {
  return 1374.0 * std::pow(static_cast<double>(AbsorptionSum), 0.73) +
         197.0 * static_cast<double>(HopCount);
}

StationBudget::StationBudget(const StationSettings& station, float HopCount,
                             float HopAngleDeg, float ElevationDeg,
                             float ReflectionHeightKm)
    : hop_count_(HopCount) {
  const double power_dbw = 10.0 * std::log10(static_cast<double>(station.power_w));
  const double p =
      SlantRangeKm(HopCount, HopAngleDeg, ElevationDeg, ReflectionHeightKm);
  // Power from 1 kW to field strength to received power (136.6 - 107.2 -
  // 30), the free-space loss at the path's slant range, 2 dB for each
  // ground reflection, the 9.14 dB of losses not otherwise counted, the
  // noise floor of -204 dBW/Hz with the man-made noise 72.5 dB above it at
  // 1 MHz, and the SNR asked for.
  fixed_db_ = power_dbw + static_cast<double>(station.from_gain_dbi) +
              static_cast<double>(station.to_gain_dbi) - 0.6 - 32.45 -
              20.0 * std::log10(p) -
              2.0 * (static_cast<double>(HopCount) - 1.0) - 9.14 + 204.0 -
              72.5 - static_cast<double>(station.snr_dbhz);
}

double StationBudget::MarginDb(double freq_mhz, float AbsorptionSum) const {
  return Margin(fixed_db_, AbsorptionStrength(AbsorptionSum, hop_count_),
                freq_mhz);
}

std::optional<float> StationBudget::Luf(float AbsorptionSum,
                                        float PathMuf) const {
  if (!(PathMuf >= kStationLufFloorMhz)) return std::nullopt;
  const double k = AbsorptionStrength(AbsorptionSum, hop_count_);
  const double muf = static_cast<double>(PathMuf);
  const double m_muf = Margin(fixed_db_, k, muf);
  if (!(m_muf >= 0.0)) return std::nullopt;
  const double floor = static_cast<double>(kStationLufFloorMhz);
  const double m_floor = MarginAtOneMhz(fixed_db_, k);
  // The root is worked in double and handed on as the float nearest it.
  const float luf =
      m_floor >= 0.0
          ? kStationLufFloorMhz
          : static_cast<float>(MarginRoot(
                [&](double f, double* slope) {
                  *slope = MarginSlope(k, f);
                  return Margin(fixed_db_, k, f);
                },
                floor, m_floor, muf, m_muf));
  if (!(luf < PathMuf)) return std::nullopt;
  return luf;
}

std::optional<float> StationLuf(const StationSettings& station, float HopCount,
                                float HopAngleDeg, float ElevationDeg,
                                float AbsorptionSum, float PathMuf) {
  return StationBudget(station, HopCount, HopAngleDeg, ElevationDeg)
      .Luf(AbsorptionSum, PathMuf);
}

}  // namespace hfpath
