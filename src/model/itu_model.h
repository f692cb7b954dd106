// The itu model at the engine's door: the loaded data behind the public
// ModelData handle, and the hours of a classic prediction made over with the
// ITU-R MUF (model/itu_muf.h).  The LUF stays the classic absorption LUF; the
// MUF, FOT, hops and elevation become the itu model's, and the station's
// figures are worked with the hour's hops and elevation.
#ifndef MODEL_ITU_MODEL_H_
#define MODEL_ITU_MODEL_H_

#include <array>
#include <memory>
#include <optional>

#include "hfpath/hfpath.h"
#include "model/itu_coefficients.h"
#include "model/itu_ionosphere.h"
#include "model/itu_muf.h"
#include "model/station_figures.h"

namespace hfpath {

}  // namespace hfpath

// The public handle: one month's maps.
class hfpath::ModelData {
 public:
  explicit ModelData(std::shared_ptr<const ItuMonthMaps> maps) : maps_(std::move(maps)) {}
  const ItuMonthMaps& maps() const { return *maps_; }
  int month() const { return maps_->month; }

 private:
  const std::shared_ptr<const ItuMonthMaps> maps_;
};

namespace hfpath {

// The far end's figures of one hour in the itu model.
struct ItuHourFigures {
  float muf_mhz;
  int hop_count;
  float elevation_deg;
  float hop_angle_deg;  // great-circle angle of one hop
  float mirror_height_km;  // the F2 mirror height the hops reflect at
};

// ItuPathInput of a public input (to: the far end).
ItuPathInput ItuPathInputOf(const PredictionInput& input, GeoPosition to);

// The itu figures of one hour of a path model.
ItuHourFigures ItuHourOf(ItuPathModel& model, int utc_hour);

// The hop geometry of the station's budget in an itu hour.
HopGeometry ItuHopGeometry(const ItuHourFigures& hour);

// Makes the figures of `prediction` (ok(), of `input`) the itu model's, and
// *geometry each hour's hop geometry for the station's figures, which the
// caller works out.  REQUIRES: input.model_data holds the input's month.
void ApplyItuModel(const PredictionInput& input, PathPrediction* prediction,
                   std::array<HopGeometry, kHoursPerDay>* geometry);

}  // namespace hfpath

#endif  // MODEL_ITU_MODEL_H_
