// The steps PredictPath and the area call share, so that both give the same
// figures by construction: the model's inputs of a path, and one UTC hour
// of a path as the classic chart works it out.
#ifndef MODEL_PATH_HOURS_H_
#define MODEL_PATH_HOURS_H_

#include "model/classic.h"
#include "model/geometry.h"
#include "model/path_model.h"

namespace hfpath {

// The model's inputs of the path from `input`'s receiver to the point
// (TransmitterLat, TransmitterLon), degrees, West positive.
PathInputs PathInputsTo(const ClassicInput& input, float TransmitterLat,
                        float TransmitterLon);

// Hour `hour` (0..23) of the path: the MUF at the middle of the first hop,
// at the middle of the last, the absorption at two points per hop from the
// receiver, then the LUF.  Fills *out and returns true; at a failed step
// returns false with *failure (stage kHour) saying which step and what the
// hour had formed before it.
bool PredictHour(PathModel& model, int hour, HourPrediction* out,
                 PredictionFailure* failure);

}  // namespace hfpath

#endif  // MODEL_PATH_HOURS_H_
