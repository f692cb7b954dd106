#include "model/classic.h"

#include <cmath>

#include "checked/checked.h"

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

}  // namespace hfpath
