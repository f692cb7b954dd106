// hfpath: short-wave sky-wave propagation between two points of the Earth.
//
// PredictPath computes a whole prediction for a date and a sunspot number:
// the great-circle geometry of the path from your station to a far end, the
// maximum, optimum and lowest usable frequency (MUF, FOT, LUF) of every UTC
// hour 0 to 23, the sun at both ends and the grayline between them.
// PredictArea gives the same figures for many far ends of one station at
// once, over a pool of threads; PredictSun gives the sun at one place.
//
// Every call is a pure function: no I/O, no global state, safe to call from
// several threads, and it never throws for a bad number.  Every input is
// checked first: a bad one gives Status::kInvalidArgument and a message
// that names the field, and no figures.  A failed step of the model gives
// the model's status (kOverflow, ...).
//
// Conventions of the whole header: positions are decimal degrees, North
// and East positive (ISO 6709); fields carry their unit in their name; a
// value that may be missing is a std::optional, never a NaN.
//
// Link with the CMake package: find_package(hfpath) and hfpath::hfpath.
// The header is C++17.
#ifndef HFPATH_HFPATH_H_
#define HFPATH_HFPATH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The version of the engine and its CMake package (which reads these).
#define HFPATH_VERSION_MAJOR 2
#define HFPATH_VERSION_MINOR 1
#define HFPATH_VERSION_PATCH 0

namespace hfpath {

// ---- Status ---------------------------------------------------------------

// What a call or one point of an area came to.
enum class Status : std::uint8_t {
  kOk,
  kInvalidArgument,      // an input is out of its range; nothing computed
  kOverflow,             // a step of the model overflowed
  kDivisionByZero,       // a step of the model divided by zero
  kIllegalFunctionCall,  // a step of the model left its function's domain
  kDataMissing,          // a model's data file could not be read
  kDataInvalid,          // a model's data file is not what it must be
};

// "ok", "invalid argument", "Overflow", "Division by zero", "Illegal
// function call" (the model's failures as the classic program words them),
// "data missing" or "data invalid".
const char* StatusMessage(Status status);

// ---- Input ----------------------------------------------------------------

// A point of the Earth: lat_deg -90..90, lon_deg -180..180 (checked, not
// wrapped).
struct GeoPosition {
  float lat_deg = 0.0f;
  float lon_deg = 0.0f;
};

// Which way round the Earth the path runs.
enum class PathKind { kShort, kLong };

// The ionospheric model of a prediction.
enum class IonosphereModel {
  kClassic,  // the classic program's model: every figure bit for bit its own
  // The ITU-R ionosphere: foF2 and M(3000)F2 from the numerical maps of
  // ITU-R P.1239 (data loaded by LoadModelData), foE by its closed form,
  // the basic MUF of ITU-R P.533.  Its MUF, FOT, hops and elevation
  // replace the classic ones; the LUF stays the classic absorption LUF.
  kItuR,
};

// Data a model loads once from files and shares between predictions; the
// classic model needs none.  Opaque here; read-only once loaded, so any
// number of threads may predict from one.
class ModelData;

// What loading a model's data came to.
struct ModelDataLoad {
  // kOk; kDataMissing when the file cannot be read (the message names it
  // and says why); kDataInvalid when it is not a whole, well-formed file
  // ("FILE:LINE: what is wrong"); kInvalidArgument for a month not 1..12.
  Status status = Status::kOk;
  std::string message;
  std::shared_ptr<const ModelData> data;  // set when ok()
  bool ok() const { return status == Status::kOk; }
};

// Reads and checks the ITU-R P.1239 coefficients of `month` (1..12) from
// `folder`: the one file COEFFmmW.txt ("COEFF01W.txt" for January), as ITU-R
// Study Group 3 publishes them with its P.533 software.  The data serve
// kItuR predictions of that month.  Never throws but std::bad_alloc.
ModelDataLoad LoadModelData(const std::string& folder, int month);

// The ranges of the station settings, the same the command line accepts.
inline constexpr float kMinPowerW = 0.01f;
inline constexpr float kMaxPowerW = 10000000.0f;
inline constexpr float kMaxGainDbi = 30.0f;  // gains -30..30 dBi
inline constexpr float kMinSnrDbHz = -20.0f;
inline constexpr float kMaxSnrDbHz = 100.0f;

// An antenna whose gain depends on the take-off angle and the frequency,
// over average ground (relative permittivity 13, conductivity 0.005 S/m),
// made for each band it is used on.
enum class AntennaKind : std::uint8_t {
  kIsotrope,  // 0 dBi at every angle
  kDipole,    // horizontal half-wave dipole height_m up, broadside to the path
  kVertical,  // quarter-wave vertical on the ground with radials
  kYagi,      // horizontal 3-element Yagi height_m up, pointed along the path
};
inline constexpr float kMinAntennaHeightM = 2.0f;
inline constexpr float kMaxAntennaHeightM = 100.0f;
struct Antenna {
  AntennaKind kind = AntennaKind::kIsotrope;
  // kDipole and kYagi: kMinAntennaHeightM..kMaxAntennaHeightM; unused by
  // the others.
  float height_m = 10.0f;
};

// The man-made noise at the receiving end (ITU-R P.372), summed with the
// galactic noise.  Atmospheric noise is not modelled: the low bands at
// night, in summer and in the tropics are noisier than these.
// The default, residential, is the zero value.
enum class NoiseEnvironment : std::uint8_t { kResidential, kCity, kRural, kQuiet };

// Your station's side of the link: the station LUF (the lowest frequency
// at which its median signal clears the noise at the far end) and, at each
// frequency of band_mhz, the median SNR and the reliability (the share of
// the month's days on which the SNR reaches snr_dbhz).  With the noise the
// same at both ends the budget is the same both ways, so it does not say
// which end transmits.
struct StationSettings {
  float power_w = 100.0f;      // transmitter power, kMinPowerW..kMaxPowerW
  float from_gain_dbi = 0.0f;  // your antenna, -kMaxGainDbi..kMaxGainDbi
  float to_gain_dbi = 0.0f;    // the far end's antenna, same range
  float snr_dbhz = 44.0f;      // required SNR, kMinSnrDbHz..kMaxSnrDbHz
  // An antenna by angle and frequency in place of the fixed gain above.
  std::optional<Antenna> from_antenna;
  std::optional<Antenna> to_antenna;
  NoiseEnvironment noise = NoiseEnvironment::kResidential;
  // The frequencies to judge, MHz, increasing, each 1..60, at most
  // kMaxBands; empty: none (the station LUF alone).
  std::vector<float> band_mhz;
};
inline constexpr std::size_t kMaxBands = 32;

// A band is open when its reliability is at least this (the median test).
inline constexpr float kOpenReliability = 0.5f;

// A station made ready for many predictions: its antennas' gains tabulated
// over the take-off angle at each of its bands, once (a few milliseconds),
// instead of worked out for every path and hour.  The figures are the same
// to the bit either way.
class PreparedStation;
// Null when `station` is not valid (as PredictPath would refuse it).
std::shared_ptr<const PreparedStation> PrepareStation(const StationSettings& station);

struct PredictionInput {
  GeoPosition from;               // your station
  GeoPosition to;                 // the far end
  int month = 1;                  // 1..12
  int day = 1;                    // 1..the days of the month (29 in February)
  float sunspot_number = 0.0f;    // smoothed, finite, >= 0 (meant up to ~300)
  PathKind path = PathKind::kShort;
  // With settings, every hour gets its station LUF as well.
  std::optional<StationSettings> station;
  // Optional, for speed: PrepareStation(*station), made once for many
  // calls.  REQUIRES: made from settings equal to `station`.
  std::shared_ptr<const PreparedStation> prepared_station;
  IonosphereModel model = IonosphereModel::kClassic;
  // The loaded data of a model that needs some: for kItuR the month's
  // (LoadModelData), required, and of the same month; unused by kClassic.
  std::shared_ptr<const ModelData> model_data;
};

// ---- A path ---------------------------------------------------------------

// Hours in a prediction, UTC 0 to 23.
inline constexpr int kHoursPerDay = 24;

// FOT = kFotFactor x MUF, the usual working rule.
inline constexpr float kFotFactor = 0.85f;

// distance_km = kKmPerDegree x the great-circle distance in degrees of arc.
inline constexpr float kKmPerDegree = 111.1f;

// A frequency of the station's band_mhz in one hour.
struct BandFigures {
  float mhz = 0.0f;
  float snr_dbhz = 0.0f;  // the median SNR at the far end, dB in 1 Hz
  float rel = 0.0f;       // the reliability, 0..1
  bool open = false;      // rel >= kOpenReliability
  float from_gain_dbi = 0.0f;  // your antenna toward the path
  float to_gain_dbi = 0.0f;    // the far end's
};

// One UTC hour of the path.
struct PathHour {
  float muf_mhz = 0.0f;  // the lower MUF of the first and the last hop
  float fot_mhz = 0.0f;  // kFotFactor x muf_mhz
  float luf_mhz = 0.0f;
  // luf_mhz < muf_mhz; with station settings, station_luf_mhz is present.
  bool open = false;
  // From 1 (meaning 1 or lower) up to below muf_mhz; none without station
  // settings or when the hour is closed for the station.
  std::optional<float> station_luf_mhz;
  // The hops and radiation angle of the hour: the path's own in the classic
  // model; in kItuR those of the lowest-order F2 mode at the hour's mirror
  // height, which may change from hour to hour.
  int hop_count = 0;
  float elevation_deg = 0.0f;
  // One per frequency of the station's band_mhz, in its order.  With
  // them, `open` is: some band is open.
  std::vector<BandFigures> bands;
};

// The sun at one place on the date.
struct SunAtPlace {
  float declination_deg = 0.0f;
  float equation_of_time_min = 0.0f;  // apparent minus mean solar time
  // Minute of the UTC day, 0..1439; none in polar day or night.
  std::optional<int> sunrise_utc_min;
  std::optional<int> sunset_utc_min;
  // Degrees from North: sunrise 0..180, sunset 180..360.
  std::optional<float> sunrise_azimuth_deg;
  std::optional<float> sunset_azimuth_deg;
};

// Hours within which a sunrise or sunset at one end and one at the other
// share the grayline.
inline constexpr float kGraylineWindowHours = 0.75f;

// How the two ends' sunrises and sunsets lie against each other.
struct Grayline {
  bool darkness_west = false;  // a darkness path exists to the west
  bool darkness_east = false;  // a darkness path exists to the east
  // Hours between the ends' times, folded across a UTC midnight; the ends
  // share the grayline where a gap is below kGraylineWindowHours.
  float sunrise_sunrise_h = 0.0f;  // your sunrise, the far end's sunrise
  float sunrise_sunset_h = 0.0f;   // your sunrise, the far end's sunset
  float sunset_sunrise_h = 0.0f;   // your sunset, the far end's sunrise
  float sunset_sunset_h = 0.0f;    // your sunset, the far end's sunset
};

// The step of the model that failed, in the order a prediction takes them.
enum class FailedStep {
  kNone,
  kGeometry,     // the path's geometry
  kFirstHopMuf,  // an hour's MUF at the middle of the first hop
  kLastHopMuf,   // an hour's MUF at the middle of the last hop
  kAbsorption,   // an hour's absorption at one control point
  kLuf,          // an hour's LUF from its absorption
  kFromSun,      // the sun at your station
  kToSun,        // the sun at the far end
};

// The model's insides: figures a caller may show or test, but that depend
// on the model and may change with it.
struct Diagnostics {
  float layer_height_km = 0.0f;         // height of the reflecting layer
  float season_declination_deg = 0.0f;  // the sun's declination the season uses
  float hop_angle_deg = 0.0f;           // great-circle angle of one hop
  // Per UTC hour: the absorption summed over the control points (the LUF is
  // twice it in the classic model).
  std::array<float, kHoursPerDay> absorption_sum{};
  // Where the model failed, for a model status: the step, the hour (none
  // when the geometry or the sun failed) and, when it failed in the
  // absorption, the control point (0 is the point a quarter hop out).
  FailedStep failed_step = FailedStep::kNone;
  std::optional<int> failed_hour;
  std::optional<int> failed_absorption_point;
};

// A whole prediction.  Unless ok(), no figure is set; for a failure of the
// model, diagnostics says where it failed.
struct PathPrediction {
  Status status = Status::kOk;
  // Empty when ok; else what failed: "month: 13 is not 1..12", "Overflow".
  std::string message;
  bool ok() const { return status == Status::kOk; }

  float distance_km = 0.0f;
  int distance_miles = 0;      // whole statute miles, halves up
  float distance_deg = 0.0f;   // great-circle angle, 0..180 (..360 long path)
  float azimuth_deg = 0.0f;    // from North at your station, 0..360
  // Radiation angle and hops: in kItuR those of UTC hour 0 (each hour has
  // its own in `hours`).
  float elevation_deg = 0.0f;
  int hop_count = 0;           // >= 1
  std::array<PathHour, kHoursPerDay> hours{};  // index = UTC hour
  SunAtPlace from_sun;
  SunAtPlace to_sun;
  // None when either end has no sunrise or sunset.
  std::optional<Grayline> grayline;
  Diagnostics diagnostics;
};

// The prediction for `input`.
PathPrediction PredictPath(const PredictionInput& input);
// The same into *out, whatever it held; the storage of its hours' bands is
// used again, which spares a loop over many far ends an allocation an hour.
void PredictPath(const PredictionInput& input, PathPrediction* out);

// ---- The sun --------------------------------------------------------------

struct SunPrediction {
  Status status = Status::kOk;
  std::string message;
  bool ok() const { return status == Status::kOk; }
  SunAtPlace sun;              // at the place on the date
  float elevation_deg = 0.0f;  // of the sun's centre at the hour, -90..90
  GeoPosition subsolar;        // where the sun stands in the zenith then
};

// The sun at `place` on `day` of `month` at `utc_hour` (0 <= h < 24), as
// the sun figures of PredictPath have it.
SunPrediction PredictSun(GeoPosition place, int month, int day,
                         float utc_hour);

// ---- Threads --------------------------------------------------------------

// Threads that share out the far ends of an area, kept from one call to the
// next: a program that asks for many areas (a map, hour by hour) starts
// them once and hands the same pool to every request, and can run its own
// work on them too.  The thread that calls ForEachRun always takes part.
class WorkerPool {
 public:
  // `threads` in all, the calling one included; at least 1 is used.  Fewer
  // when the system gives no more (threads() tells).
  explicit WorkerPool(int threads);
  // Waits for the workers to stop; no call may be running.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const;

  // Calls work(begin, end) for runs [begin, end) of at most `run` (at
  // least 1) that together cover [0, count) once, on the pool's threads and
  // the calling one, and returns when every run is done.  What escapes
  // `work` (the first, if several) is thrown here once no thread is in
  // `work` any more; the runs not yet begun are then left out.  Calls from
  // several threads take turns; `work` itself must not call the same pool
  // (nor PredictArea with it), which would wait for itself.
  void ForEachRun(
      std::size_t count, std::size_t run,
      const std::function<void(std::size_t begin, std::size_t end)>& work);

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

// ---- An area --------------------------------------------------------------

// One station's predictions to many far ends at once, for one UTC hour or
// several.  Every figure is the one PredictPath gives for the same station
// and far end; neither the order nor a bit of the result depends on the
// number of threads.  Each hour stands on its own: it fails only where its
// own steps fail.  The sun is not worked out here.
struct AreaRequest {
  // Your station, the date, the solar level, the path kind and the station
  // settings, as for PredictPath; `path.to` is not used.
  PredictionInput path;
  std::vector<GeoPosition> to;  // the far ends, each checked as `to`
  // The hours first_hour .. first_hour + hour_count - 1, within 0..23.
  int first_hour = 0;
  int hour_count = 1;
  int jobs = 1;  // worker threads, the calling one included, >= 1
  // Threads to share with other calls; when set, the far ends are shared
  // out over its threads and `jobs` is not used.
  WorkerPool* pool = nullptr;
  // With station settings and bands: the band (an index into band_mhz)
  // whose reliability each hour gives in AreaHour::band_rel.
  std::optional<int> band_index;
};

// The path to one far end.  A failed status here fails every hour.
struct AreaPath {
  Status status = Status::kOk;
  float distance_km = 0.0f;
  float azimuth_deg = 0.0f;
  int hop_count = 0;  // in kItuR the first asked hour's (see AreaHour)
};

// One far end at one hour.
struct AreaHour {
  Status status = Status::kOk;
  float muf_mhz = 0.0f;
  float luf_mhz = 0.0f;
  std::optional<float> station_luf_mhz;  // as in PathHour
  int hop_count = 0;                     // as in PathHour
  // With station settings and bands: the highest open band (an index into
  // band_mhz), none when no band is open; and the reliability of the
  // request's band_index.
  std::optional<int> highest_open_band;
  std::optional<float> band_rel;
};

struct AreaPrediction {
  // kInvalidArgument for a bad request (then nothing below is set);
  // otherwise kOk, with each far end's own status in its records.
  Status status = Status::kOk;
  std::string message;
  bool ok() const { return status == Status::kOk; }

  int first_hour = 0;
  int hour_count = 0;
  std::vector<AreaPath> paths;  // one per far end, in the order asked
  // Hour by hour: first_hour + h of far end i at hours[h][i].  One array an
  // hour, so that a caller can free each hour once it has used it.
  std::vector<std::vector<AreaHour>> hours;

  // Far end `to_index` at UTC hour `hour`.  Throws std::out_of_range
  // outside the hours and far ends of the prediction.
  const AreaHour& at(int hour, std::size_t to_index) const;
};

// The predictions of `request`.  Throws only std::bad_alloc.
AreaPrediction PredictArea(const AreaRequest& request);

// ---- The solar level ------------------------------------------------------

// The sunspot number equivalent to a smoothed 10.7 cm solar flux, rounded
// to two decimals, as the classic dialogue converts it (150 gives 104.96).
// None for a flux that is not finite and where the dialogue stops with
// "Overflow" (a flux whose cube reaches 2^127).
std::optional<float> FluxToSunspotNumber(float flux);

// The centre of the Maidenhead locator `locator`: 2, 4, 6 or 8 characters
// (field letters A-R, square digits, subsquare letters A-X, extended square
// digits; letters in either case), e.g. "FN20" gives 40.5 N, 75 W.  None
// for any other text.
std::optional<GeoPosition> LocatorCentre(const std::string& locator);

}  // namespace hfpath

#endif  // HFPATH_HFPATH_H_
