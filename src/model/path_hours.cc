/*
 * Works out one UTC hour of a path on a PathModel, which keeps its prepared control points for
 * later hours. Before each step the failure record receives the step's name and the figures formed
 * so far, so a FatalError caught at the end needs only its kind added.
 */
#include "model/path_hours.h"

#include "checked/checked.h"
#include "model/absorption.h"
#include "model/failure.h"
#include "model/muf.h"

namespace hfpath {

namespace {

// Slots of PathModel::MufPointAt.
constexpr int kFirstMufSlot = 0;
constexpr int kLastMufSlot = 1;

}  // namespace

PathInputs PathInputsTo(const ClassicInput& input, float TransmitterLat,
                        float TransmitterLon) {
  return PathInputs{input.ReceiverLat,  input.ReceiverLon, TransmitterLat,
                    TransmitterLon,     input.Month,       input.SunspotNumber,
                    input.path};
}

bool PredictHour(PathModel& model, int hour, HourPrediction* out,
                 PredictionFailure* failure) {
  const PathGeometry& g = model.geometry();
  const AngleConstants& k = model.k();
  const float UtcHour = static_cast<float>(hour);
  PredictionFailure& f = *failure;
  // Filled in even when the hour succeeds, so it describes a failure only if false is returned.
  f = PredictionFailure{};
  f.stage = FailureStage::kHour;
  f.hour = hour;
  try {
    f.step = HourStep::kFirstMuf;
    float PathMuf =
        MufAtHour(model.MufPointAt(kFirstMufSlot, 0.5f), UtcHour, k).PointMuf;
    f.step = HourStep::kLastMuf;
    const float PointMuf =
        MufAtHour(model.MufPointAt(kLastMufSlot, g.HopCount - 0.5f), UtcHour, k)
            .PointMuf;
    // With one hop both fractions are 0.5, so the two figures agree.
    if (PointMuf < PathMuf) PathMuf = PointMuf;
    f.PathMuf = PathMuf;

    f.step = HourStep::kAbsorption;
    float AbsorptionSum = 0.0f;
    int index = 0;
    // Two hops give 0.25, 0.75, 1.25 and 1.75; these steps are exact in float, so rounding cannot
    // drop the last point.
    for (float PathFraction = 0.25f; PathFraction <= g.HopCount - 0.25f;
         PathFraction = PathFraction + 0.5f) {
      f.absorption_point = index;
      f.AbsorptionSum = AbsorptionSum;
      const AbsorptionPoint& point =
          model.AbsorptionPointAt(index++, PathFraction);
      AbsorptionSum =
          Checked(AbsorptionSum + PointAbsorptionAtHour(point, UtcHour, k));
    }
    f.AbsorptionSum = AbsorptionSum;

    f.step = HourStep::kLuf;
    const float PathLuf = Checked(AbsorptionSum * 2.0f);
    // Written only after the last checked step, so a failed hour leaves *out untouched.
    out->PathMuf = PathMuf;
    out->PathLuf = PathLuf;
    out->AbsorptionSum = AbsorptionSum;
    // A LUF equal to the MUF counts as closed.
    out->open = PathLuf < PathMuf;
  } catch (const FatalError& e) {
    f.kind = ToFailureKind(e.kind());
    return false;
  }
  return true;
}

}  // namespace hfpath
