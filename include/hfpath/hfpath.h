// hfpath: short-wave sky-wave propagation between two points of the Earth.
//
// One call, PredictPath, computes a whole prediction for a month, a day and a
// sunspot number: the great-circle geometry of the path, the maximum and the
// lowest usable frequency (MUF, LUF) of every UTC hour 0 to 23, the sun at
// both ends and the grayline comparison between them.  It is a pure
// function: no I/O, no global state, safe to call from several threads.
// Beside it, PredictArea gives the same figures for many far ends of one
// station at once, for one hour or all 24, over a pool of threads.
//
// Every figure is single precision and bit for bit the figure the classic
// hfpath dialogue prints.  Positions are decimal degrees, North and East
// positive (ISO 6709).
//
// Link with the CMake package: find_package(hfpath) and hfpath::hfpath.
#ifndef HFPATH_HFPATH_H_
#define HFPATH_HFPATH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace hfpath {

// A point of the Earth in decimal degrees: lat_deg -90..90 North positive,
// lon_deg -180..180 East positive.
struct GeoPosition {
  float lat_deg = 0.0f;
  float lon_deg = 0.0f;
};

// How the sun figures read a coordinate.  The classic dialogue reads the
// fraction of a degree as minutes of arc (52.22 is 52 degrees 22 minutes)
// for the sun alone; the path itself always reads decimal degrees.
enum class SunReading { kMinutesOfArc, kDecimalDegrees };

// Which way round the Earth the path runs.
enum class PathKind { kShort, kLong };

// A station at both ends of a path, for the station LUF: the lowest
// frequency at which its signal clears the noise at the far end.  With the
// noise the same at both ends the budget is the same in both directions,
// so it does not say which end transmits.
struct StationSettings {
  float power_w = 100.0f;     // transmitter power, W, > 0
  float gain_dbi = 0.0f;      // gain of the own antenna, dBi
  float far_gain_dbi = 0.0f;  // gain of the far end's antenna, dBi
  float snr_dbhz = 44.0f;     // required signal-to-noise ratio, dB-Hz
};

// The values of one prediction, as the classic dialogue collects them.
struct PredictionInput {
  std::string receiver_name;  // the own station; carried for the caller
  GeoPosition receiver;
  float month = 0.0f;           // 1..12, fractions allowed
  float day = 0.0f;             // day of the month, as typed
  // Smoothed sunspot number, meant for 0 to about 300.  Toward -550 the
  // F layer sinks to the ground and the hops grow many; from -550 down the
  // layer is under the ground and the prediction fails or means nothing.
  float sunspot_number = 0.0f;
  std::string target_label;     // the far point's label; carried for the caller
  GeoPosition target;           // the far point, called the transmitter
  SunReading sun_reading = SunReading::kDecimalDegrees;
  PathKind path = PathKind::kShort;
  // With a station, every hour gets its station LUF as well.
  std::optional<StationSettings> station;
};

// Hours in a prediction, UTC 0 to 23.
inline constexpr int kHoursPerDay = 24;

// One UTC hour of the path.
struct HourPrediction {
  float PathMuf = 0.0f;        // MHz: the lower MUF of the first and last hop
  float PathLuf = 0.0f;        // MHz: 2 * AbsorptionSum
  float AbsorptionSum = 0.0f;  // absorption summed over two points per hop
  bool open = false;           // an opening: PathLuf < PathMuf
  // MHz, 1 (meaning 1 or lower) up to below PathMuf: the lowest frequency
  // at which the input's station clears the noise.  None without a station
  // or when the hour is closed for it.
  std::optional<float> StationLuf;
};

// A sunrise or sunset as a clock shows it.
struct SunClockTime {
  // Whole local hours: floor of the local clock time, counted from
  // midnight for a sunrise and from noon for a sunset; may lie outside
  // 0..23 (a sunrise of "-1:50" is 22:10 the day before).
  float WholeHours = 0.0f;
  float ClockMinutes = 0.0f;  // 0..59, never carried into the hour
  float UtHour = 0.0f;        // the UT hour of the same moment, 0..23
};

// The sun at one end of the path on the day of the prediction.
struct SunAtEnd {
  float SunDeclination = 0.0f;  // degrees
  float EquationOfTime = 0.0f;  // minutes
  // The clock zone in whole hours: UT = local time - ZoneHours.
  float ZoneHours = 0.0f;
  // False in polar day or night: then nothing below is set.
  bool has_sunrise = false;
  float SunriseAzimuth = 0.0f;  // degrees from North, 0..180
  float SunsetAzimuth = 0.0f;   // degrees from North, 180..360
  SunClockTime sunrise;
  SunClockTime sunset;
  // Decimal UT hours in whole minutes, not wrapped into 0..24; -1 when
  // the sun neither rises nor sets.
  float SunriseUt = -1.0f;
  float SunsetUt = -1.0f;
};

// Hours within which sunrise or sunset at one end and at the other share
// the grayline.
inline constexpr float kGraylineWindowHours = 0.75f;

// The comparison of the two ends' sunrises and sunsets.
struct GraylineReport {
  // False when either end has no sunrise or sunset: nothing below is set.
  bool compared = false;
  // The four times compared, decimal UT hours: the sunrise of the end
  // further East counts in the following UT day (24 added).
  float ReceiverSunriseUt = 0.0f;
  float ReceiverSunsetUt = 0.0f;
  float TransmitterSunriseUt = 0.0f;
  float TransmitterSunsetUt = 0.0f;
  bool darkness_west = false;  // a darkness path exists to the west
  bool darkness_east = false;  // a darkness path exists to the east
  // Hours between the two ends' times, folded across a UT midnight; the
  // ends share the grayline where a gap is below kGraylineWindowHours.
  float SunriseSameGap = 0.0f;  // receiver sunrise, transmitter sunrise
  float SunriseFarGap = 0.0f;   // receiver sunrise, transmitter sunset
  float SunsetFarGap = 0.0f;    // receiver sunset, transmitter sunrise
  float SunsetSameGap = 0.0f;   // receiver sunset, transmitter sunset
};

// What stopped a prediction: a failed arithmetic step.  The classic
// dialogue shows the first of these as "Overflow", "Division by zero" or
// "Illegal function call" and ends.
enum class FailureKind { kOverflow, kDivisionByZero, kIllegalFunctionCall };

// The message of a failure, exactly as the classic dialogue shows it.
const char* FailureMessage(FailureKind kind);

// Where the first failure happened, in the order of the classic program:
// the geometry, then hour by hour, then the sun of the receiver and of the
// transmitter.
enum class FailureStage { kGeometry, kHour, kReceiverSun, kTransmitterSun };

// The step of an hour that failed, in the order an hour takes them.
enum class HourStep {
  kFirstMuf,    // the MUF at the middle of the first hop
  kLastMuf,     // the MUF at the middle of the last hop
  kAbsorption,  // the absorption at one of the hour's points
  kLuf,         // the LUF from the absorption sum
};

struct PredictionFailure {
  FailureKind kind = FailureKind::kOverflow;
  FailureStage stage = FailureStage::kGeometry;
  // For kHour: the hour, its step and what it had formed before it.
  int hour = 0;
  HourStep step = HourStep::kFirstMuf;
  int absorption_point = 0;    // kAbsorption: 0 is the point 0.25 hops out
  float PathMuf = 0.0f;        // formed from step kAbsorption on
  float AbsorptionSum = 0.0f;  // the sum of the points before the failure
};

// A whole prediction.  When `failure` is set, only what the classic
// program had formed before it is valid: nothing after a geometry failure;
// the hours before `failure->hour` after an hour's failure; every hour and
// the receiver's sun before a transmitter's sun failure.
struct PathPrediction {
  // Geometry, named as the classic program names it.
  float PathDistanceDeg = 0.0f;  // great-circle angle, 0..180
  float PathDistanceKm = 0.0f;   // 111.1 km per degree
  float DistanceMiles = 0.0f;    // whole statute miles, halves up
  float PathAzimuth = 0.0f;      // degrees from North at the receiver, 0..360
  float LayerHeightKm = 0.0f;    // F-layer height
  float SeasonDeclination = 0.0f;  // degrees, from the month
  float HopCount = 0.0f;         // whole number >= 1
  float HopAngleDeg = 0.0f;      // great-circle angle of one hop
  float ElevationDeg = 0.0f;     // radiation angle, >= 1.5

  std::array<HourPrediction, kHoursPerDay> hours{};  // index = UTC hour

  SunAtEnd receiver_sun;
  SunAtEnd transmitter_sun;
  GraylineReport grayline;

  std::optional<PredictionFailure> failure;
  bool ok() const { return !failure.has_value(); }
};

// The prediction for `input`.  Never throws for a bad number: a failed
// arithmetic step is reported in `failure`.
PathPrediction PredictPath(const PredictionInput& input);

// The area call: one station's predictions to many far ends at once, for one
// UTC hour or for all 24, as the map of the command line needs them.
//
// Every figure is the one PredictPath gives for the same station and far
// end: the same geometry, the same control points and the same hour steps.
// The far ends are spread over a pool of worker threads that each fill
// their own slots of the result, so neither the order nor a single
// bit of the result depends on the number of threads.  A failed arithmetic
// step at a far end is a value of that far end's result, never an exception
// across a worker.
//
// Each hour stands on its own: an hour's figures are those of PredictPath
// for that hour whichever other hours are asked for, and an hour fails only
// where its own steps fail (PredictPath stops at the first failed hour).
// The sun is not worked out here; it belongs to the ends, not the area.

// What an area prediction is asked for.
struct AreaRequest {
  // The station, the date, the solar level, the kind of path and the
  // station settings (for the station LUF), as for PredictPath; `target`
  // and `target_label` are not used.
  PredictionInput path;
  // The far ends, North and East positive.
  std::vector<GeoPosition> targets;
  // The hours first_hour .. first_hour + hour_count - 1.
  int first_hour = 0;
  int hour_count = 1;
  // Worker threads, the calling one included.  REQUIRES: jobs >= 1.
  int jobs = 1;
};

// A far end's state: kOk, or the failure kind + 1.
using AreaStatus = std::uint8_t;
inline constexpr AreaStatus kAreaOk = 0;
inline AreaStatus AreaStatusOf(FailureKind kind) {
  return static_cast<AreaStatus>(static_cast<int>(kind) + 1);
}
inline FailureKind AreaFailureKind(AreaStatus status) {
  return static_cast<FailureKind>(status - 1);
}

// The geometry of the path to one far end.
struct AreaPath {
  float PathDistanceKm = 0.0f;
  float PathAzimuth = 0.0f;
  float HopCount = 0.0f;
  AreaStatus status = kAreaOk;  // a failure here fails every hour
};

// The figures of one far end at one hour.
struct AreaHour {
  float PathMuf = 0.0f;
  float PathLuf = 0.0f;
  // NaN without station settings or when the hour is closed for them.
  float StationLuf = std::numeric_limits<float>::quiet_NaN();
  AreaStatus status = kAreaOk;
};

struct AreaPrediction {
  int first_hour = 0;
  int hour_count = 0;
  std::vector<AreaPath> paths;  // one per far end, in the order asked
  // Hour by hour: first_hour + h of far end i at hours[h][i].  One array an
  // hour, so that a caller can free each hour once it has used it.
  std::vector<std::vector<AreaHour>> hours;

  const AreaHour& at(int hour, std::size_t target) const {
    return hours[static_cast<std::size_t>(hour - first_hour)][target];
  }
};

// The predictions of `request`.  Never throws for a bad number.
// REQUIRES: 0 <= first_hour, hour_count >= 1, first_hour + hour_count <= 24.
AreaPrediction PredictArea(const AreaRequest& request);

// The sunspot number equivalent to a smoothed 10.7 cm solar flux, rounded
// to two decimals, as the classic dialogue converts it (a flux of 150 gives
// 104.96).  NaN where the dialogue stops with "Overflow" (a flux whose cube
// reaches 2^127).
float FluxToSunspotNumber(float flux);

}  // namespace hfpath

#endif  // HFPATH_HFPATH_H_
