#include "model/geometry.h"

#include <cmath>

#include "checked/checked.h"

namespace hfpath {

AngleConstants ComputeAngleConstants() {
  AngleConstants k;
  k.Pi = 4.0f * std::atan(1.0f);
  k.DegToRad = k.Pi / 180.0f;
  k.RadToDeg = 180.0f / k.Pi;
  return k;
}

float ArcSinDeg(float x, const AngleConstants& k) {
  if (x >= 1.0f) return 90.0f;
  if (x <= -1.0f) return -90.0f;
  return k.RadToDeg * std::atan(InnerTangent(x));
}

float UnitQuotient(float numerator, float denominator, float at_zero) {
  if (denominator == 0.0f) return at_zero;
  // |numerator| >= |denominator| rounds to a quotient of magnitude 1 or
  // more, which the inverse functions would hold at +-1 anyway.
  if (std::fabs(numerator) >= std::fabs(denominator)) {
    return (numerator < 0.0f) != (denominator < 0.0f) ? -1.0f : 1.0f;
  }
  return numerator / denominator;
}

HopChoice SearchHops(float PathDistanceDeg, float PathDistanceKm,
                     float LayerHeightKm, const AngleConstants& k) {
  HopChoice hop{0.0f, 0.0f, 0.0f};
  // Reflection seen from the Earth's centre: Earth radius over layer radius.
  const float radius_ratio =
      Div(kEarthRadiusKm, Checked(LayerHeightKm + kEarthRadiusKm));
  // With the layer at or below the ground, but above the Earth's centre (a
  // sunspot number from -550 down to -13,284, which no dialogue or option
  // lets through), every hop count radiates below the horizon: the count
  // would grow without end.
  if (radius_ratio >= 1.0f && PathDistanceKm > 0.0f) {
    ThrowFatal(FatalKind::kOverflow);
  }
  while (true) {
    hop.HopCount = hop.HopCount + 1.0f;
    const float HopLengthKm = PathDistanceKm / hop.HopCount;
    if (HopLengthKm > kMaxHopKm) continue;
    hop.HopAngleDeg = PathDistanceDeg / hop.HopCount;
    const float half_hop_rad = hop.HopAngleDeg * k.DegToRad * 0.5f;
    const float sin_half = std::sin(half_hop_rad);
    if (sin_half == 0.0f) {
      // A hop of zero length radiates straight up.
      hop.ElevationDeg = 90.0f;
    } else {
      hop.ElevationDeg =
          k.RadToDeg *
          std::atan((std::cos(half_hop_rad) - radius_ratio) / sin_half);
    }
    if (hop.ElevationDeg < kMinElevationDeg) continue;
    return hop;
  }
}

float DistanceMiles(float PathDistanceKm) {
  return std::floor(Checked(PathDistanceKm * 0.6215f) + 0.5f);
}

PathGeometry ComputePathGeometry(const PathInputs& in,
                                 const AngleConstants& k) {
  const float d = k.DegToRad;
  PathGeometry g{};
  const float sin_rx_lat = std::sin(in.ReceiverLat * d);
  const float cos_rx_lat = std::cos(in.ReceiverLat * d);
  const float sin_tx_lat = std::sin(in.TransmitterLat * d);
  const float cos_tx_lat = std::cos(in.TransmitterLat * d);

  const float CosPathDistance =
      cos_rx_lat * cos_tx_lat *
          std::cos(in.ReceiverLon * d - in.TransmitterLon * d) +
      sin_rx_lat * sin_tx_lat;
  g.PathDistanceDeg = ArcCosDeg(CosPathDistance, k);

  // A path of zero length has no direction of its own: it is given North.
  const float CosAzimuth = UnitQuotient(
      sin_tx_lat - sin_rx_lat * std::cos(g.PathDistanceDeg * d),
      cos_rx_lat * std::sin(g.PathDistanceDeg * d), 1.0f);
  g.PathAzimuth = ArcCosDeg(CosAzimuth, k);
  const float lon_difference = in.ReceiverLon - in.TransmitterLon;
  if (lon_difference <= 0.0f) g.PathAzimuth = 360.0f - g.PathAzimuth;
  // The shorter way crosses the 180 degree meridian: the side flips.
  if (std::fabs(lon_difference) >= 180.0f) {
    g.PathAzimuth = 360.0f - g.PathAzimuth;
  }
  if (in.path == PathKind::kLong) {
    g.PathDistanceDeg = 360.0f - g.PathDistanceDeg;
    g.PathAzimuth = g.PathAzimuth + 180.0f;
    if (g.PathAzimuth >= 360.0f) g.PathAzimuth = g.PathAzimuth - 360.0f;
  }
  g.PathDistanceKm = g.PathDistanceDeg * kKmPerDegree;

  g.LayerHeightKm = Checked(in.SunspotNumber * 0.5f + 275.0f);
  g.SeasonDeclination = std::cos((in.Month * 30.0f - 187.5f) * d) * 23.4f;

  const HopChoice hop =
      SearchHops(g.PathDistanceDeg, g.PathDistanceKm, g.LayerHeightKm, k);
  g.HopCount = hop.HopCount;
  g.HopAngleDeg = hop.HopAngleDeg;
  g.ElevationDeg = hop.ElevationDeg;
  return g;
}

}  // namespace hfpath
