// The classic dialogue's way into the engine: the dialogue's values as it
// keeps them (a month with its fraction, the sun read in degrees and
// minutes, nothing checked), and the engine's own record
// of a prediction with the program's names, which the chart, the openings
// file and the sun report draw.  Callers outside the classic program use
// the public header, hfpath/hfpath.h, whose door checks its input and
// translates to and from these records.
#ifndef MODEL_CLASSIC_H_
#define MODEL_CLASSIC_H_

#include <array>
#include <optional>
#include <string>

#include "checked/checked.h"
#include "hfpath/hfpath.h"

namespace hfpath {

// How the sun figures read a coordinate.  The classic dialogue reads the
// fraction of a degree as minutes of arc (52.22 is 52 degrees 22 minutes)
// for the sun alone; the path itself always reads decimal degrees.
enum class SunReading { kMinutesOfArc, kDecimalDegrees };

// The values of one prediction, as the classic dialogue collects them, with
// the dialogue's names.
struct ClassicInput {
  std::string ReceiverName;     // the own station; carried for the chart
  float ReceiverLat = 0.0f;     // degrees, North positive
  float ReceiverLon = 0.0f;     // degrees, West positive
  float Month = 0.0f;           // 1..12, fractions allowed
  float DayOfMonth = 0.0f;      // as typed
  // Smoothed sunspot number, meant for 0 to about 300.  Toward -550 the
  // F layer sinks to the ground and the hops grow many; from -550 down the
  // layer is under the ground and the prediction fails or means nothing.
  float SunspotNumber = 0.0f;
  std::string TargetLabel;      // the far point's label; carried for the chart
  float TransmitterLat = 0.0f;  // the far point, North positive
  float TransmitterLon = 0.0f;  // West positive
  SunReading reading = SunReading::kDecimalDegrees;
  PathKind path = PathKind::kShort;
  // With a station, every hour gets its station LUF as well.
  std::optional<StationSettings> station;
};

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

// The checked arithmetic's error of the same kind, which the dialogue
// reports.
FatalKind ToFatalKind(FailureKind kind);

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
struct ClassicPrediction {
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

// The prediction for `input`, exactly as the classic program computes it.
// Never throws for a bad number: a failed arithmetic step is reported in
// `failure`.
ClassicPrediction PredictClassic(const ClassicInput& input);

// The engine's record of a public input that the door has checked:
// longitudes West positive, the sun read in decimal degrees, no labels.
// The command line's chart draws the classic screen from it.
ClassicInput ClassicInputOf(const PredictionInput& input);

// The dialogue's sunspot number of a smoothed 10.7 cm solar flux: a cubic
// in the flux, rounded to two decimals (half upward): 150 gives 104.96.
// The cubic is meant for fluxes of 65 to 245.
// Throws FatalError(kOverflow) when the cube reaches 2^127.
float FluxToSunspot(float SolarFlux);

}  // namespace hfpath

#endif  // MODEL_CLASSIC_H_
