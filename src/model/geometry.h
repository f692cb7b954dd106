// Great-circle geometry of a path: distance, azimuth, F-layer height, season
// declination, hop count, hop angle and radiation angle.  Pure: values in,
// values out.  Angles in degrees, longitudes positive to the West.
#ifndef MODEL_GEOMETRY_H_
#define MODEL_GEOMETRY_H_

namespace hfpath {

// Pi = 4 atan(1) with DegToRad = Pi / 180 and RadToDeg = 180 / Pi.
struct AngleConstants {
  float Pi;
  float DegToRad;
  float RadToDeg;
};
AngleConstants ComputeAngleConstants();

// The two ends of a path and what the path values depend on.
struct PathInputs {
  float ReceiverLat;
  float ReceiverLon;
  float TransmitterLat;
  float TransmitterLon;
  float Month;
  float SunspotNumber;
};

struct PathGeometry {
  float PathDistanceDeg;    // 0..180
  float PathDistanceKm;     // 111.1 km per degree
  float PathAzimuth;        // 0..360 from North; below 180 heads East
  float LayerHeightKm;      // 275 + 0.5 per unit of sunspot number
  float SeasonDeclination;  // degrees, -23.4..23.4
  float HopCount;           // whole number >= 1
  float HopAngleDeg;        // great-circle angle of one hop
  float ElevationDeg;       // radiation angle, >= 1.5
};

// Inverse cosine and sine in degrees, the argument held within -1 to 1.
float ArcCosDeg(float x, const AngleConstants& k);
float ArcSinDeg(float x, const AngleConstants& k);

// Throws FatalError (console/checked.h) only for an arithmetic overflow of
// an absurd input; every path the dialogues accept gives finite values.
PathGeometry ComputePathGeometry(const PathInputs& in, const AngleConstants& k);

}  // namespace hfpath

#endif  // MODEL_GEOMETRY_H_
