// The control points of one path, each located once and prepared for the
// MUF or the absorption formula, for the hour-by-hour evaluation.
#ifndef MODEL_PATH_MODEL_H_
#define MODEL_PATH_MODEL_H_

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "model/absorption.h"
#include "model/control_point.h"
#include "model/geometry.h"
#include "model/muf.h"

namespace hfpath {

// One path's model inputs and its control points.  A control point depends
// on the path and PathFraction only, so each is located the first time an
// hour asks for it (in the order the hour asks), prepared for the MUF or the
// absorption formula at once, and reused by later hours.
class PathModel {
 public:
  PathModel(const PathInputs& path, const PathGeometry& geometry,
            const AngleConstants& k);
  const PathInputs& path() const { return path_; }
  const PathGeometry& geometry() const { return geometry_; }
  const AngleConstants& k() const { return k_; }

  // The MUF point at `PathFraction`, which `slot` names for this path: 0 the
  // middle of the first hop, 1 that of the last.  Throws FatalError from
  // LocateControlPoint.
  const MufPoint& MufPointAt(int slot, float PathFraction) {
    const std::optional<MufPoint>& prepared =
        muf_points_[static_cast<size_t>(slot)];
    if (!prepared) PrepareMuf(slot, PathFraction);
    return *prepared;
  }
  // The absorption point at `PathFraction`, the `index`-th of the path
  // counted from 0.  Throws FatalError from LocateControlPoint.
  const AbsorptionPoint& AbsorptionPointAt(int index, float PathFraction) {
    const size_t i = static_cast<size_t>(index);
    if (index >= absorption_ready_) [[unlikely]] {
      if (i >= absorption_points_.size() || !absorption_points_[i]) {
        PrepareAbsorption(index, PathFraction);
      }
    }
    return *absorption_points_[i];
  }

 private:
  // Locate and prepare on the first use, so that a point is located in the
  // order the hours ask for it.
  void PrepareMuf(int slot, float PathFraction);
  void PrepareAbsorption(int index, float PathFraction);

  PathInputs path_;
  PathGeometry geometry_;
  AngleConstants k_;
  // What every point of the path shares, worked out once.
  PathStart start_;
  MufPath muf_path_;
  AbsorptionPath absorption_path_;
  std::array<std::optional<MufPoint>, 2> muf_points_;
  std::vector<std::optional<AbsorptionPoint>> absorption_points_;
  // The points 0 to absorption_ready_ - 1 are all prepared, which after
  // the first hour is every point of the path.
  int absorption_ready_ = 0;
};

}  // namespace hfpath

#endif  // MODEL_PATH_MODEL_H_
