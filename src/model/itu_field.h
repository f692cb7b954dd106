// The Earth's magnetic field near the F2 layer, for the ITU-R ionosphere:
// the magnetic dip that the numerical maps of ITU-R P.1239 are drawn in, and
// the electron gyrofrequency of the ITU-R P.533 MUF.  The field is the
// International Geomagnetic Reference Field of epoch 1960 to degree 10, the
// field of the time the maps were made (igrf1960_table.h), synthesised 300 km
// above a sphere of radius 6371 km, geographic latitude taken as geocentric.
// Pure: values in, values out.
#ifndef MODEL_ITU_FIELD_H_
#define MODEL_ITU_FIELD_H_

namespace hfpath {

inline constexpr double kItuEarthRadiusKm = 6371.0;  // the maps' sphere
inline constexpr double kFieldHeightKm = 300.0;      // where dip and fH are taken

struct MagneticField {
  double dip_deg;    // magnetic dip I, degrees, positive downward (North)
  double gyro_mhz;   // electron gyrofrequency fH, 2.8 MHz per gauss of |F|
};

// The field kFieldHeightKm above the point lat_deg (-90..90) North,
// lon_deg East.
MagneticField FieldAt(double lat_deg, double lon_deg);

}  // namespace hfpath

#endif  // MODEL_ITU_FIELD_H_
