// The engine's public door: the checks of the public input and the
// translations between the public records (hfpath/hfpath.h) and the
// engine's own (model/classic.h), for PredictPath and PredictArea.
#ifndef MODEL_DOOR_H_
#define MODEL_DOOR_H_

#include <string>

#include "hfpath/hfpath.h"
#include "model/classic.h"

namespace hfpath {

// Days of `month` (1..12), February 29.
int DaysInMonth(int month);

// True when `p` is a position (lat -90..90, lon -180..180); else false with
// *message naming `name`.lat_deg or `name`.lon_deg.
bool CheckPosition(const char* name, GeoPosition p, std::string* message);

// The public status of a model failure.
Status StatusOf(FailureKind kind);

// True when every field of `input` is in its range (`to` only when
// `check_to`); else false with *message naming the first bad field.
bool CheckPathInput(const PredictionInput& input, bool check_to,
                    std::string* message);

// The public figures of the engine's prediction.
PathPrediction PathPredictionOf(const ClassicPrediction& prediction);

}  // namespace hfpath

#endif  // MODEL_DOOR_H_
