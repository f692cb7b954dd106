// PredictPath: the geometry, the 24 hours, the sun at both ends and the
// grayline, with the first failure in the order the classic program meets
// it.
#include <cmath>

#include "checked/checked.h"
#include "hfpath/hfpath.h"
#include "model/failure.h"
#include "model/geometry.h"
#include "model/grayline.h"
#include "model/path_model.h"
#include "model/sun_ephemeris.h"

namespace hfpath {

FailureKind ToFailureKind(FatalKind kind) {
  switch (kind) {
    case FatalKind::kDivisionByZero: return FailureKind::kDivisionByZero;
    case FatalKind::kIllegalFunctionCall:
      return FailureKind::kIllegalFunctionCall;
    default: return FailureKind::kOverflow;
  }
}

FatalKind ToFatalKind(FailureKind kind) {
  switch (kind) {
    case FailureKind::kDivisionByZero: return FatalKind::kDivisionByZero;
    case FailureKind::kIllegalFunctionCall:
      return FatalKind::kIllegalFunctionCall;
    case FailureKind::kOverflow: return FatalKind::kOverflow;
  }
  return FatalKind::kOverflow;
}

const char* FailureMessage(FailureKind kind) {
  return FatalMessage(ToFatalKind(kind));
}

namespace {

// Slots of PathModel::MufPointAt.
constexpr int kFirstMufSlot = 0;
constexpr int kLastMufSlot = 1;

// The hours one after the other, each as the classic chart works it out:
// the MUF at the middle of the first hop, at the middle of the last, the
// absorption at two points per hop from the receiver, then the LUF.
// Returns false at the first failure, which it leaves in `out`.
bool PredictHoursInOrder(const PathInputs& path, const PathGeometry& g,
                         const AngleConstants& k, PathPrediction& out) {
  PathModel model(path, g, k);
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    const float UtcHour = static_cast<float>(hour);
    PredictionFailure failure;
    failure.stage = FailureStage::kHour;
    failure.hour = hour;
    try {
      failure.step = HourStep::kFirstMuf;
      float PathMuf =
          MufAtHour(model.MufPointAt(kFirstMufSlot, 0.5f), UtcHour, k).PointMuf;
      failure.step = HourStep::kLastMuf;
      const float PointMuf =
          MufAtHour(model.MufPointAt(kLastMufSlot, g.HopCount - 0.5f), UtcHour,
                    k)
              .PointMuf;
      if (PointMuf < PathMuf) PathMuf = PointMuf;
      failure.PathMuf = PathMuf;

      failure.step = HourStep::kAbsorption;
      float AbsorptionSum = 0.0f;
      int index = 0;
      for (float PathFraction = 0.25f; PathFraction <= g.HopCount - 0.25f;
           PathFraction = PathFraction + 0.5f) {
        failure.absorption_point = index;
        failure.AbsorptionSum = AbsorptionSum;
        const AbsorptionPoint& point =
            model.AbsorptionPointAt(index++, PathFraction);
        AbsorptionSum =
            Checked(AbsorptionSum + PointAbsorptionAtHour(point, UtcHour, k));
      }
      failure.AbsorptionSum = AbsorptionSum;

      failure.step = HourStep::kLuf;
      const float PathLuf = Checked(AbsorptionSum * 2.0f);
      HourPrediction& h = out.hours[static_cast<size_t>(hour)];
      h.PathMuf = PathMuf;
      h.PathLuf = PathLuf;
      h.AbsorptionSum = AbsorptionSum;
      h.open = PathLuf < PathMuf;
    } catch (const FatalError& e) {
      failure.kind = ToFailureKind(e.kind());
      out.failure = failure;
      return false;
    }
  }
  return true;
}

PredictionFailure FailureAt(FailureStage stage, const FatalError& e) {
  PredictionFailure failure;
  failure.stage = stage;
  failure.kind = ToFailureKind(e.kind());
  return failure;
}

}  // namespace

PathPrediction PredictPath(const PredictionInput& input) {
  PathPrediction out;
  const AngleConstants k = ComputeAngleConstants();
  // The model counts longitudes West positive; the negation is exact.
  const float ReceiverLon = -input.receiver.lon_deg;
  const float TransmitterLon = -input.target.lon_deg;
  const PathInputs path{input.receiver.lat_deg, ReceiverLon,
                        input.target.lat_deg,   TransmitterLon,
                        input.month,            input.sunspot_number};

  PathGeometry g;
  try {
    g = ComputePathGeometry(path, k);
    out.DistanceMiles = DistanceMiles(g.PathDistanceKm);
  } catch (const FatalError& e) {
    out.failure = FailureAt(FailureStage::kGeometry, e);
    return out;
  }
  out.PathDistanceDeg = g.PathDistanceDeg;
  out.PathDistanceKm = g.PathDistanceKm;
  out.PathAzimuth = g.PathAzimuth;
  out.LayerHeightKm = g.LayerHeightKm;
  out.SeasonDeclination = g.SeasonDeclination;
  out.HopCount = g.HopCount;
  out.HopAngleDeg = g.HopAngleDeg;
  out.ElevationDeg = g.ElevationDeg;

  if (!PredictHoursInOrder(path, g, k, out)) return out;

  try {
    out.receiver_sun =
        ComputeSunAtEnd(input.receiver.lat_deg, ReceiverLon, input.month,
                        input.day, input.sun_reading);
  } catch (const FatalError& e) {
    out.failure = FailureAt(FailureStage::kReceiverSun, e);
    return out;
  }
  try {
    out.transmitter_sun =
        ComputeSunAtEnd(input.target.lat_deg, TransmitterLon, input.month,
                        input.day, input.sun_reading);
  } catch (const FatalError& e) {
    out.failure = FailureAt(FailureStage::kTransmitterSun, e);
    return out;
  }
  out.grayline = CompareGrayline(out.receiver_sun, out.transmitter_sun,
                                 ReceiverLon, TransmitterLon);
  return out;
}

}  // namespace hfpath
