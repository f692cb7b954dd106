#include "model/itu_muf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/itu_field.h"

namespace hfpath {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kR0 = kItuEarthRadiusKm;

// The E-layer MUF takes its control point at the midpoint below this
// length, and at the points 1000 km from each end above (P.533).
constexpr double kEMidpointKm = 2000.0;
constexpr double kEPointKm = 1000.0;
constexpr double kEMaxHopKm = 2000.0;
// The points of the longer method, km from each end (P.533).
constexpr double kLongPointKm = 2000.0;
// Where the one-hop figure of the midpoint hands over to the lowest-order
// mode's before dmax, km.  No circuit of the reference table lies within
// 500 km below 4000 km, so it is not fitted there: it is short beside the
// hop lengths, long enough to leave no step.
constexpr double kOneHopHandOverKm = 500.0;

// P.533's distance factor Cd, Z = 1 - 2 d / dmax.
double Cd(double z) {
  const double z2 = z * z, z3 = z2 * z;
  return 0.74 - 0.591 * z - 0.424 * z2 - 0.090 * z3 + 0.088 * z2 * z2 +
         0.181 * z2 * z3 + 0.096 * z3 * z3;
}

ItuHourTerms TermsOf(double utc_hour) {
  const int whole = static_cast<int>(utc_hour);
  if (whole == utc_hour && whole >= 0 && whole < 24) return WholeHourTerms(whole);
  return HourTermsOf(utc_hour);
}

}  // namespace

double HopLengthKm(double elevation_deg, double height_km) {
  const double e = elevation_deg * kDeg;
  const double i = std::asin(kR0 * std::cos(e) / (kR0 + height_km));
  return 2.0 * kR0 * (std::numbers::pi / 2.0 - e - i);
}

double HopElevationDeg(double hop_km, double height_km) {
  const double half = hop_km / (2.0 * kR0);
  if (half <= 0.0) return 90.0;
  return std::atan((std::cos(half) - kR0 / (kR0 + height_km)) / std::sin(half)) / kDeg;
}

double IncidenceDeg(double elevation_deg, double height_km) {
  return std::asin(kR0 * std::cos(elevation_deg * kDeg) / (kR0 + height_km)) / kDeg;
}

double MirrorHeightKm(double m3000) {
  return std::min(1490.0 / m3000 - 176.0, 500.0);
}

double F2DMuf(double d_km, double foF2, double m3000, double foE,
              double gyro_mhz, double* dmax_km) {
  // ITU-R P.533, the F2-layer basic MUF of a hop.
  const double x = std::max(foF2 / foE, 2.0);
  const double m = m3000;
  const double b = m - 0.124 + (m * m - 4.0) * (0.0215 + 0.005 * std::sin(7.854 / x - 1.9635));
  const double x2 = x * x, x4 = x2 * x2, x6 = x4 * x2;
  const double dmax = std::min(
      4780.0 + (12610.0 + 2140.0 / x2 - 49720.0 / x4 + 688900.0 / x6) * (1.0 / b - 0.303),
      kItuMaxHopKm);
  *dmax_km = dmax;
  const double d = std::min(d_km, dmax);
  const double c3000 = Cd(1.0 - 6000.0 / dmax);
  const double cd = Cd(1.0 - 2.0 * d / dmax);
  return (1.0 + cd / c3000 * (b - 1.0)) * foF2 + gyro_mhz / 2.0 * (1.0 - d / dmax);
}

ItuPathModel::ItuPathModel(const ItuSunspotMaps& maps, const ItuPathInput& input)
    : maps_(maps), input_(input), day_(SolarDayOf(maps.month, input.day)) {
  const double lat1 = input.station_lat_deg * kDeg, lat2 = input.far_lat_deg * kDeg;
  const double dlon = (input.far_lon_deg - input.station_lon_deg) * kDeg;
  const double c = std::sin(lat1) * std::sin(lat2) +
                   std::cos(lat1) * std::cos(lat2) * std::cos(dlon);
  const double angle = std::acos(std::clamp(c, -1.0, 1.0));
  double azimuth = std::atan2(std::sin(dlon) * std::cos(lat2),
                              std::cos(lat1) * std::sin(lat2) -
                                  std::sin(lat1) * std::cos(lat2) * std::cos(dlon)) / kDeg;
  distance_km_ = angle * kR0;
  if (input.long_path) {
    distance_km_ = 2.0 * std::numbers::pi * kR0 - distance_km_;
    azimuth += 180.0;
  }
  azimuth_deg_ = std::fmod(azimuth + 720.0, 360.0);
  sin_lat1_ = std::sin(lat1);
  cos_lat1_ = std::cos(lat1);
  sin_azimuth_ = std::sin(azimuth_deg_ * kDeg);
  cos_azimuth_ = std::cos(azimuth_deg_ * kDeg);
  points_.reserve(7);
  // ITU-R P.533, the lowest-order E mode: hops of at most 2000 km.  Beyond
  // kItuBlendEndKm no E mode enters.
  if (distance_km_ >= kItuBlendEndKm) return;
  const int e_hops = std::max(1, static_cast<int>(std::ceil(distance_km_ / kEMaxHopKm - 1e-9)));
  e_secant_ = 1.0 / std::cos(
      IncidenceDeg(HopElevationDeg(distance_km_ / e_hops, kEHeightKm), kEHeightKm) * kDeg);
}

std::size_t ItuPathModel::PointIndex(double from_station_km) {
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (points_[i].from_station_km == from_station_km) return i;
  }
  // Along the great circle from the station at its azimuth.
  const double delta = from_station_km / kR0;
  const double sin_delta = std::sin(delta), cos_delta = std::cos(delta);
  const double sin_lat = sin_lat1_ * cos_delta + cos_lat1_ * sin_delta * cos_azimuth_;
  const double lat = std::asin(std::clamp(sin_lat, -1.0, 1.0));
  const double dlon = std::atan2(sin_azimuth_ * sin_delta * cos_lat1_,
                                 cos_delta - sin_lat1_ * sin_lat);
  Point& p = points_.emplace_back();
  p.from_station_km = from_station_km;
  p.lat_deg = lat / kDeg;
  p.lon_deg = std::remainder(input_.station_lon_deg + dlon / kDeg, 360.0);
  return points_.size() - 1;
}

ItuPathModel::Point& ItuPathModel::FieldPointAt(double from_station_km) {
  Point& p = PointAt(from_station_km);
  if (!p.has_field) {
    const MagneticField field = FieldAt(p.lat_deg, p.lon_deg);
    p.gyro_mhz = field.gyro_mhz;
    p.terms = GeographicTermsAt(p.lat_deg, p.lon_deg, field.dip_deg);
    p.has_field = true;
  }
  return p;
}

double ItuPathModel::M3000At(double from_station_km, const ItuHourTerms& t) {
  Point& p = FieldPointAt(from_station_km);
  if (!p.has_m3000) {
    p.m3000 = ContractM3000(maps_, p.terms);
    p.has_m3000 = true;
  }
  return M3000Of(p.m3000, t);
}

double ItuPathModel::FoEAt(double from_station_km, double utc_hour) {
  return FoEOf(PointAt(from_station_km), utc_hour);
}

double ItuPathModel::FoEOf(Point& p, double utc_hour) {
  if (!p.has_foE) {
    p.foE = PrepareFoE(p.lat_deg, p.lon_deg, input_.sunspot_number, day_);
    p.has_foE = true;
  }
  if (p.foE_hour != utc_hour) {
    p.foE_mhz = hfpath::FoEOf(p.foE, utc_hour);
    p.foE_hour = utc_hour;
  }
  return p.foE_mhz;
}

ItuPathModel::PointFigures ItuPathModel::FiguresAt(double from_station_km,
                                                   const ItuHourTerms& t,
                                                   double utc_hour) {
  const double m3000 = M3000At(from_station_km, t);
  const std::size_t i = PointIndex(from_station_km);
  Point& p = points_[i];
  if (!p.has_foF2) {
    p.foF2 = ContractFoF2(maps_, p.terms);
    p.has_foF2 = true;
  }
  return PointFigures{FoF2Of(p.foF2, t), m3000, p.gyro_mhz, i, utc_hour, this};
}

ItuHour ItuPathModel::Mode(double mid_m3000) {
  ItuHour out{};
  out.mirror_height_km = MirrorHeightKm(mid_m3000);
  // The lowest-order F2 mode: the fewest hops, none longer than
  // kItuMaxHopKm, whose elevation at the mirror height is at least
  // kItuMinElevationDeg (P.533).  A hop of length D leaves at
  // atan((cos(D / 2R) - R / (R + h)) / sin(D / 2R)); the search compares
  // the tangents.
  static const double kMinTangent = std::tan(kItuMinElevationDeg * kDeg);
  const double ratio = kR0 / (kR0 + out.mirror_height_km);
  int hops = std::max(1, static_cast<int>(std::ceil(distance_km_ / kItuMaxHopKm - 1e-9)));
  double tangent = 0.0;
  for (;; ++hops) {
    const HopTrig& hop = HopTrigOf(hops);
    if (hop.sin_half <= 0.0) {
      tangent = std::numeric_limits<double>::infinity();  // straight up
      break;
    }
    tangent = (hop.cos_half - ratio) / hop.sin_half;
    if (tangent >= kMinTangent) break;
  }
  out.hops = hops;
  out.hop_km = distance_km_ / hops;
  out.elevation_deg = std::atan(tangent) / kDeg;
  return out;
}

const ItuPathModel::HopTrig& ItuPathModel::HopTrigOf(int hops) {
  while (static_cast<int>(hop_trig_.size()) < hops) {
    const double half = distance_km_ / static_cast<double>(hop_trig_.size() + 1) / (2.0 * kR0);
    hop_trig_.push_back(HopTrig{std::cos(half), std::sin(half)});
  }
  return hop_trig_[static_cast<std::size_t>(hops - 1)];
}

ItuHour ItuPathModel::P533AtHour(double utc_hour) {
  const ItuHourTerms t = TermsOf(utc_hour);
  const PointFigures mid = FiguresAt(distance_km_ / 2.0, t, utc_hour);
  ItuHour out = Mode(mid.m3000);
  out.muf_mhz = ShortPathMuf(mid, out, t, utc_hour);
  return out;
}

ItuHour ItuPathModel::AtHour(double utc_hour) {
  const ItuHourTerms t = TermsOf(utc_hour);
  const double d = distance_km_;
  // The hops at the mirror height of the midpoint, which is all a long
  // path takes from there.
  ItuHour out = Mode(M3000At(d / 2.0, t));
  if (d >= kItuBlendEndKm) {
    out.f2_muf_mhz = LongPathF2Muf(t, utc_hour);
    out.muf_mhz = out.f2_muf_mhz;
    return out;
  }
  const PointFigures mid = FiguresAt(d / 2.0, t, utc_hour);
  if (d <= kItuLongMethodKm) {
    out.muf_mhz = ShortPathMuf(mid, out, t, utc_hour);
    return out;
  }
  const double long_f2 = LongPathF2Muf(t, utc_hour);
  // From 4000 km to kItuBlendEndKm the two methods are weighed linearly
  // by the distance, so that the MUF runs on without a step: at 4000 km
  // the P.533 method of the lowest-order mode (its hops as the path really
  // has them: usually two of about 2000 km, whose MUF is well below
  // F2(4000)MUF), and from kItuBlendEndKm the F2(4000)MUF of the 2000-km
  // points alone.  ITU-R P.533 joins its own short and long field-strength
  // methods the same way, between 7000 and 9000 km.
  const double w = (d - kItuLongMethodKm) / (kItuBlendEndKm - kItuLongMethodKm);
  const double short_muf = ShortPathMuf(mid, out, t, utc_hour);
  out.f2_muf_mhz = (1.0 - w) * out.f2_muf_mhz + w * long_f2;
  out.e_muf_mhz = (1.0 - w) * out.e_muf_mhz;
  out.muf_mhz = (1.0 - w) * short_muf + w * long_f2;
  return out;
}

double ItuPathModel::ShortPathMuf(const PointFigures& mid, ItuHour& out,
                                  const ItuHourTerms& t, double utc_hour) {
  const double d = distance_km_;
  // ITU-R P.533: F2(d)MUF at the midpoint when the path is no longer than
  // the midpoint's dmax, otherwise the lower of F2(d0)MUF at the points
  // d0/2 from each end, d0 the hop of the lowest-order mode.  Where that
  // mode has more than one hop, the one-hop figure of the midpoint ends at
  // dmax with a step of up to a fifth of the MUF; over the last
  // kOneHopHandOverKm before dmax the one gives way to the other linearly,
  // so that the MUF has no step at dmax (which is often 4000 km, the cap).
  double dmax = 0.0;
  out.f2_muf_mhz = F2DMuf(d, mid.foF2, mid.m3000, mid.FoE(), mid.gyro_mhz, &dmax);
  if (d > dmax || (out.hops > 1 && d > dmax - kOneHopHandOverKm)) {
    const double d0 = out.hop_km;
    const PointFigures a = FiguresAt(d0 / 2.0, t, utc_hour);
    const PointFigures b = FiguresAt(d - d0 / 2.0, t, utc_hour);
    double unused = 0.0;
    const double lowest_mode =
        std::min(F2DMuf(d0, a.foF2, a.m3000, a.FoE(), a.gyro_mhz, &unused),
                 F2DMuf(d0, b.foF2, b.m3000, b.FoE(), b.gyro_mhz, &unused));
    const double v = std::min(1.0, (d - (dmax - kOneHopHandOverKm)) / kOneHopHandOverKm);
    out.f2_muf_mhz = (1.0 - v) * out.f2_muf_mhz + v * lowest_mode;
  }
  // ITU-R P.533, the E-layer MUF foE / cos(i110) of the lowest-order E
  // mode (hops of at most 2000 km), foE at the midpoint below 2000 km and
  // the lower of the points 1000 km from each end above.
  double foE = mid.FoE();
  if (d >= kEMidpointKm) {
    foE = std::min(FoEAt(kEPointKm, utc_hour), FoEAt(d - kEPointKm, utc_hour));
  }
  out.e_muf_mhz = foE * e_secant_;
  return std::max(out.f2_muf_mhz, out.e_muf_mhz);
}

double ItuPathModel::LongPathF2Muf(const ItuHourTerms& t, double utc_hour) {
  // ITU-R P.533 beyond 4000 km: the lower of F2(4000)MUF = 1.1 foF2
  // M(3000)F2 at the points 2000 km from each end.
  const PointFigures a = FiguresAt(kLongPointKm, t, utc_hour);
  const PointFigures b = FiguresAt(distance_km_ - kLongPointKm, t, utc_hour);
  return std::min(1.1 * a.foF2 * a.m3000, 1.1 * b.foF2 * b.m3000);
}
}  // namespace hfpath
