// The sunspot number equivalent to a smoothed 10.7 cm solar flux.
#ifndef MODEL_SOLAR_FLUX_H_
#define MODEL_SOLAR_FLUX_H_

namespace hfpath {

// A cubic in the flux, rounded to two decimals (half upward): 150 gives
// 104.96.  The cubic is meant for fluxes of 65 to 245.
// Throws FatalError(kOverflow) when the cube reaches 2^127.
float FluxToSunspot(float SolarFlux);

}  // namespace hfpath

#endif  // MODEL_SOLAR_FLUX_H_
