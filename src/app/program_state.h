// The record of every program-wide value, created when the program starts
// and kept until it ends.  Each operation reads its inputs here and leaves
// its results here; nothing else is shared between the rooms of the program.
//
// Every number is a single-precision float and starts at 0; every text is a
// UTF-8 string and starts empty.  The program relies on these start values
// (MonthTableLoaded, BatchMode, the transmitter and TargetLabel).
#ifndef APP_PROGRAM_STATE_H_
#define APP_PROGRAM_STATE_H_

#include <array>
#include <string>

namespace hfpath {

struct ProgramState {
  // Constants and fixed texts.
  float Pi = 0.0f;        // 4 * atan(1), recomputed after every menu answer
  float DegToRad = 0.0f;  // Pi / 180, recomputed before every path
  float RadToDeg = 0.0f;  // 180 / Pi, recomputed before every path
  std::string InvalidMessage;

  // Dialogue values.
  std::string WantOpenings;  // the answer to the openings question, as typed
  std::string ReceiverName;
  float ReceiverLon = 0.0f;  // degrees, West positive
  float ReceiverLat = 0.0f;  // degrees, North positive
  float Month = 0.0f;        // 1..12, fractions allowed
  float DayOfMonth = 0.0f;   // as typed
  std::string SolarSource;   // "S", "s", "F" or "f"
  float SolarFlux = 0.0f;    // 10.7 cm flux units
  float SunspotNumber = 0.0f;
  float MenuChoice = 0.0f;   // 1..19; the fixed point being run in batch mode
  float BatchMode = 0.0f;    // 0, or 1 from menu choice 19 on
  float TransmitterLon = 0.0f;  // degrees, West positive
  float TransmitterLat = 0.0f;  // degrees, North positive
  std::string TargetLabel;

  // Path values, written once per path.
  float PathDistanceDeg = 0.0f;
  float PathDistanceKm = 0.0f;
  float PathAzimuth = 0.0f;  // degrees from North, 0..360
  float LayerHeightKm = 0.0f;
  float SeasonDeclination = 0.0f;
  float HopCount = 0.0f;  // whole number >= 1
  float HopAngleDeg = 0.0f;
  float ElevationDeg = 0.0f;

  // Hourly values.
  float UtcHour = 0.0f;
  float PathFraction = 0.0f;  // hops from the receiver
  float ControlLat = 0.0f;
  float ControlLon = 0.0f;
  float PointMuf = 0.0f;  // MHz
  float PathMuf = 0.0f;   // MHz
  float PointAbsorption = 0.0f;
  float AbsorptionSum = 0.0f;
  float PathLuf = 0.0f;  // MHz

  // Sun report values.
  float SunLat = 0.0f;  // degrees, read as DD.MM
  float SunLon = 0.0f;  // degrees, read as DD.MM
  float SunRowBase = 0.0f;
  float MonthTableLoaded = 0.0f;
  std::array<float, 13> DaysBeforeMonth{};  // index 0 unused
  float ReceiverSunriseUt = 0.0f;  // decimal UT hours, -1 = none
  float ReceiverSunsetUt = 0.0f;
  float TransmitterSunriseUt = 0.0f;
  float TransmitterSunsetUt = 0.0f;
};

}  // namespace hfpath

#endif  // APP_PROGRAM_STATE_H_
