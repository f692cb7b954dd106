// The basic MUF of a path on the ITU-R ionosphere, hour by hour: ITU-R
// P.533's control points and F2 and E-layer MUFs for paths up to 4000 km,
// the F2(4000)MUF at the points 2000 km from each end beyond, with the
// hops of the lowest-order F2 mode at the hour's mirror height.
//
// Doubles throughout.  Pure apart from its cache of prepared control
// points: one ItuPathModel belongs to one thread; the maps it reads may be
// shared by any number.
#ifndef MODEL_ITU_MUF_H_
#define MODEL_ITU_MUF_H_

#include <cstddef>
#include <vector>

#include "model/itu_coefficients.h"
#include "model/itu_ionosphere.h"

namespace hfpath {

inline constexpr double kItuMinElevationDeg = 3.0;  // P.533's lowest ray
inline constexpr double kItuMaxHopKm = 4000.0;      // longest F2 hop
inline constexpr double kEHeightKm = 110.0;         // E-layer reflection
inline constexpr double kItuLongMethodKm = 4000.0;  // the longer method beyond
// The end of the change from one method to the other, km: chosen on the
// VOACAP reference table (docs/accuracy), the one figure fitted there.
inline constexpr double kItuBlendEndKm = 6000.0;

// Geometry on the maps' sphere (radius kItuEarthRadiusKm), ITU-R P.533:
// the length of a hop leaving at `elevation_deg` and reflected at
// `height_km`, the elevation of a hop of `hop_km`, and the angle of
// incidence at `height_km` of a ray leaving at `elevation_deg`.
double HopLengthKm(double elevation_deg, double height_km);
double HopElevationDeg(double hop_km, double height_km);
double IncidenceDeg(double elevation_deg, double height_km);

// The F2 mirror height of ITU-R P.533 from M(3000)F2, km:
// min(1490 / M - 176, 500).
double MirrorHeightKm(double m3000);

// ITU-R P.533's F2(d)MUF of a hop of `d_km` reflected at a point with
// these figures, with the point's dmax (km, at most 4000) in *dmax_km.
// For d above dmax it is F2(dmax)MUF.
double F2DMuf(double d_km, double foF2, double m3000, double foE,
              double gyro_mhz, double* dmax_km);

// What the engine and the station figures take from one hour.
struct ItuHour {
  double muf_mhz;           // the basic MUF: the higher of f2 and e
  double f2_muf_mhz;
  double e_muf_mhz;         // 0 beyond kItuLongMethodKm (no E modes)
  double mirror_height_km;  // hr at the path's midpoint
  int hops;                 // of the lowest-order F2 mode at hr
  double hop_km;            // its hop length
  double elevation_deg;     // its elevation angle, >= kItuMinElevationDeg
};

// One path: its two ends (degrees, North and East positive), the way round
// and the month's maps, the day and the sunspot number.
struct ItuPathInput {
  double station_lat_deg = 0.0;
  double station_lon_deg = 0.0;
  double far_lat_deg = 0.0;
  double far_lon_deg = 0.0;
  bool long_path = false;
  double day = 15.0;  // of the maps' month; below 1: the 15th
  double sunspot_number = 0.0;
};

class ItuPathModel {
 public:
  // The maps at the input's sunspot number (AtSunspotNumber), so that an
  // area's far ends share them.  REQUIRES: `maps` outlives the model and
  // maps.sunspot_number == input.sunspot_number.
  ItuPathModel(const ItuSunspotMaps& maps, const ItuPathInput& input);

  double distance_km() const { return distance_km_; }
  double azimuth_deg() const { return azimuth_deg_; }  // at the station

  // The figures of UTC hour `utc_hour` (0 <= utc_hour < 24): ITU-R
  // P.533's basic MUF up to 4000 km, the F2(4000)MUF of the 2000-km points
  // from kItuBlendEndKm, the two weighed by the distance in between.
  ItuHour AtHour(double utc_hour);
  // P.533's basic MUF of the lowest-order mode alone, at any distance (what
  // AtHour gives up to 4000 km).
  ItuHour P533AtHour(double utc_hour);

 private:
  struct Point {
    double from_station_km;
    double lat_deg, lon_deg;
    double gyro_mhz;
    // What foE needs, and the field and each map, each worked out when
    // first asked for: the points of the E layer need no map, those of
    // the longer method no foE, the midpoint of a long path M(3000)F2
    // alone.
    bool has_foE = false;
    ItuFoEPoint foE;
    bool has_field = false;
    bool has_foF2 = false;
    bool has_m3000 = false;
    ItuGeographicTerms terms;
    FoF2Series foF2;
    M3000Series m3000;
    // foE of the last hour asked for.
    double foE_hour = -1.0;
    double foE_mhz = 0.0;
  };
  // The maps at a point at one hour; foE only where the method needs it.
  struct PointFigures {
    double foF2, m3000, gyro_mhz;
    std::size_t point;  // in points_
    double utc_hour;
    ItuPathModel* model;
    double FoE() const { return model->FoEOf(model->points_[point], utc_hour); }
  };
  // The point `from_station_km` along the path, prepared on first use.
  std::size_t PointIndex(double from_station_km);
  Point& PointAt(double from_station_km) { return points_[PointIndex(from_station_km)]; }
  Point& FieldPointAt(double from_station_km);
  double M3000At(double from_station_km, const ItuHourTerms& t);
  // foE at a point, kept for the hour.
  double FoEOf(Point& p, double utc_hour);
  double FoEAt(double from_station_km, double utc_hour);
  PointFigures FiguresAt(double from_station_km, const ItuHourTerms& t,
                         double utc_hour);
  // The lowest-order F2 mode at the mirror height of the midpoint.
  ItuHour Mode(double mid_m3000);
  // cos and sin of half a hop's angle at the centre, for `hops` hops.
  struct HopTrig {
    double cos_half, sin_half;
  };
  const HopTrig& HopTrigOf(int hops);
  // The two methods: P.533's basic MUF of paths up to 4000 km (filling the
  // F2 and E figures of `out`, whose hops are set), and the F2(4000)MUF of
  // the 2000-km points.
  double ShortPathMuf(const PointFigures& mid, ItuHour& out,
                      const ItuHourTerms& t, double utc_hour);
  double LongPathF2Muf(const ItuHourTerms& t, double utc_hour);

  const ItuSunspotMaps& maps_;
  const ItuPathInput input_;
  const ItuSolarDay day_;
  double distance_km_ = 0.0;
  double azimuth_deg_ = 0.0;
  // sin and cos of the station's latitude and of the azimuth.
  double sin_lat1_ = 0.0, cos_lat1_ = 1.0, sin_azimuth_ = 0.0, cos_azimuth_ = 1.0;
  std::vector<Point> points_;
  std::vector<HopTrig> hop_trig_;  // for 1, 2, ... hops
  // The lowest-order E mode's 1 / cos(i110): the same at every hour.
  double e_secant_ = 1.0;
};

}  // namespace hfpath

#endif  // MODEL_ITU_MUF_H_
