/*
 * Prepares a path's control points on demand and stores them for reuse. The constructor works out
 * what the points share; each Prepare method then locates one point and combines it with that
 * shared part.
 */
#include "model/path_model.h"

#include <cstddef>


namespace hfpath {

PathModel::PathModel(const PathInputs& path, const PathGeometry& geometry,
                     const AngleConstants& k)
    : path_(path),
      geometry_(geometry),
      k_(k),
      start_(ComputePathStart(path, geometry, k)),
      muf_path_(PrepareMufPath(geometry, k)),
      absorption_path_(PrepareAbsorptionPath(path, geometry, k)) {
  // Two absorption points per hop; any path on the Earth has a handful of
  // hops.
  if (geometry.HopCount >= 1.0f && geometry.HopCount <= 64.0f) {
    absorption_points_.reserve(2 * static_cast<size_t>(geometry.HopCount));
  }
}

void PathModel::PrepareMuf(int slot, float PathFraction) {
  muf_points_[static_cast<size_t>(slot)] = PrepareMufPoint(
      LocateControlPoint(PathFraction, start_, path_, geometry_, k_), path_,
      muf_path_, k_);
}

void PathModel::PrepareAbsorption(int index, float PathFraction) {
  const size_t i = static_cast<size_t>(index);
  // Prepared before the resize, so a throw here leaves the stored points as they were.
  const AbsorptionPoint prepared = PrepareAbsorptionPoint(
      LocateControlPoint(PathFraction, start_, path_, geometry_, k_),
      absorption_path_, k_);
  if (i >= absorption_points_.size()) absorption_points_.resize(i + 1);
  absorption_points_[i] = prepared;
  // If point 1 came first, the count stays 0 until point 0 arrives, then goes to 2.
  while (static_cast<size_t>(absorption_ready_) < absorption_points_.size() &&
         absorption_points_[static_cast<size_t>(absorption_ready_)]) {
    ++absorption_ready_;
  }
}

}  // namespace hfpath
