// PredictClassic: the geometry, the 24 hours, the sun at both ends and the
// grayline, with the first failure in the order the classic program meets
// it.
#include <cmath>

#include "checked/checked.h"
#include "model/classic.h"
#include "model/failure.h"
#include "model/geometry.h"
#include "model/grayline.h"
#include "model/path_hours.h"
#include "model/path_model.h"
#include "model/station_luf.h"
#include "model/sun_ephemeris.h"

namespace hfpath {

FailureKind ToFailureKind(FatalKind kind) {
  switch (kind) {
    case FatalKind::kDivisionByZero: return FailureKind::kDivisionByZero;
    case FatalKind::kIllegalFunctionCall:
      return FailureKind::kIllegalFunctionCall;
    case FatalKind::kOverflow: return FailureKind::kOverflow;
  }
  return FailureKind::kOverflow;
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

// The hours one after the other, stopping at the first failure, which it
// leaves in `out`; each with its station LUF when there is a station.
bool PredictHoursInOrder(const PathInputs& path, const PathGeometry& g,
                         const AngleConstants& k,
                         const std::optional<StationSettings>& station,
                         ClassicPrediction& out) {
  PathModel model(path, g, k);
  std::optional<StationBudget> budget;
  if (station) {
    budget.emplace(*station, g.HopCount, g.HopAngleDeg, g.ElevationDeg,
                   g.LayerHeightKm);
  }
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    PredictionFailure failure;
    HourPrediction& h = out.hours[static_cast<size_t>(hour)];
    if (!PredictHour(model, hour, &h, &failure)) {
      out.failure = failure;
      return false;
    }
    if (budget) h.StationLuf = budget->Luf(h.AbsorptionSum, h.PathMuf);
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

ClassicPrediction PredictClassic(const ClassicInput& input) {
  ClassicPrediction out;
  const AngleConstants k = ComputeAngleConstants();
  const PathInputs path =
      PathInputsTo(input, input.TransmitterLat, input.TransmitterLon);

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

  // The hours one after the other, as the area takes them, stopping at the
  // first failure.
  if (!PredictHoursInOrder(path, g, k, input.station, out)) return out;

  // The sun's place on the date is the same for both ends; a month
  // outside the table fails at the receiver, the first end to need it.
  SunOfDay day;
  try {
    day = ComputeSunOfDay(input.Month, input.DayOfMonth, LoadedMonthTable());
    out.receiver_sun = ComputeSunAtEnd(input.ReceiverLat, input.ReceiverLon,
                                       day, input.reading);
  } catch (const FatalError& e) {
    out.failure = FailureAt(FailureStage::kReceiverSun, e);
    return out;
  }
  try {
    out.transmitter_sun = ComputeSunAtEnd(input.TransmitterLat,
                                          input.TransmitterLon, day,
                                          input.reading);
  } catch (const FatalError& e) {
    out.failure = FailureAt(FailureStage::kTransmitterSun, e);
    return out;
  }
  out.grayline = CompareGrayline(out.receiver_sun, out.transmitter_sun,
                                 input.ReceiverLon, input.TransmitterLon);
  return out;
}

}  // namespace hfpath
