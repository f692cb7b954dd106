// The 24 hours of a path worked out stage by stage: each step of the hour's
// formula (a libm call and what follows it) for every hour and every
// control point before the next step.  Each hour's chain waits on its own
// libm calls one after the other; the hours do not wait on each other, so
// taking one step for all of them lets the calls overlap.  Every value goes
// through the same operations in the same order as in the hour-by-hour
// evaluation, so the figures are the same bits.
#ifndef MODEL_DAY_BY_STAGE_H_
#define MODEL_DAY_BY_STAGE_H_

#include <array>

#include "model/classic.h"
#include "model/geometry.h"

namespace hfpath {

// Absorption points the stages hold: two per hop, sixteen hops.  Any path
// of a layer at its usual height takes fewer, the long way round included
// (some 40,000 km in hops of at most 4,500 km).
inline constexpr int kMaxStagedPoints = 32;

// The 24 hours of the path into `hours`.  Returns false, with `hours`
// undefined, when any step fails or the path has more absorption points
// than the stages hold: the hour-by-hour evaluation then finds the failure
// in its order.
bool PredictDayByStage(const PathInputs& path, const PathGeometry& geometry,
                       const AngleConstants& k,
                       std::array<HourPrediction, kHoursPerDay>& hours);

}  // namespace hfpath

#endif  // MODEL_DAY_BY_STAGE_H_
