#include "model/solar_flux.h"

#include <cmath>
#include <limits>

#include "checked/checked.h"
#include "hfpath/hfpath.h"

namespace hfpath {

float FluxToSunspot(float SolarFlux) {
  const float F = SolarFlux;
  // Evaluated in this order and with powers, not products: either change
  // moves the last digit of some results (a flux of 124.3 gives 76.04).
  // Only the cube can overflow, and it does before anything else does.
  const float R = ((-103.7767f - 0.003384356f * Pow(F, 2.0f)) +
                   1.797429f * F) +
                  4.525515e-06f * Pow(F, 3.0f);
  return std::floor(100.0f * R + 0.5f) / 100.0f;
}

float FluxToSunspotNumber(float flux) {
  try {
    return FluxToSunspot(flux);
  } catch (const FatalError&) {
    return std::numeric_limits<float>::quiet_NaN();
  }
}

}  // namespace hfpath
