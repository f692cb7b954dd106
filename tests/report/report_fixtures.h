// Helpers of the report tests: a program state with a path computed as the
// prediction computes it, and the typical run from Home to London.
#ifndef REPORT_REPORT_FIXTURES_H_
#define REPORT_REPORT_FIXTURES_H_

#include <fstream>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "model/geometry.h"

#ifndef HFPATH_TEST_DATA
#define HFPATH_TEST_DATA "tests/data"
#endif

namespace hfpath::testing {

// Sets the angle constants and the path values of `state` from its receiver,
// transmitter, Month and SunspotNumber.
inline void ComputePath(ProgramState* state) {
  const AngleConstants k = ComputeAngleConstants();
  state->Pi = k.Pi;
  state->DegToRad = k.DegToRad;
  state->RadToDeg = k.RadToDeg;
  const PathInputs in{state->ReceiverLat,    state->ReceiverLon,
                      state->TransmitterLat, state->TransmitterLon,
                      state->Month,          state->SunspotNumber};
  const PathGeometry g = ComputePathGeometry(in, k);
  state->PathDistanceDeg = g.PathDistanceDeg;
  state->PathDistanceKm = g.PathDistanceKm;
  state->PathAzimuth = g.PathAzimuth;
  state->LayerHeightKm = g.LayerHeightKm;
  state->SeasonDeclination = g.SeasonDeclination;
  state->HopCount = g.HopCount;
  state->HopAngleDeg = g.HopAngleDeg;
  state->ElevationDeg = g.ElevationDeg;
}

// Home (longitude 75, latitude 40) to fixed point 9, London, on June 21
// with sunspot number 104.96 (a flux of 150), openings wanted.
inline ProgramState TypicalRunState() {
  ProgramState state;
  state.WantOpenings = "Y";
  state.ReceiverName = "Home";
  state.ReceiverLon = 75.0f;
  state.ReceiverLat = 40.0f;
  state.Month = 6.0f;
  state.DayOfMonth = 21.0f;
  state.SunspotNumber = 104.96f;
  state.TransmitterLat = 51.5f;
  state.TransmitterLon = -0.1f;
  state.TargetLabel = "To W.Europe (London, England) ";
  ComputePath(&state);
  return state;
}

// Rows 1 to 23 of the typical run's screen as the chart leaves them,
// trailing blanks removed.
inline const std::vector<std::string>& TypicalRunChart() {
  static const std::vector<std::string> rows = {
      "From Home  To W.Europe (London, England)",
      "Month   6  Day  21 SSN: 104.96  Dist.  3540  miles",
      "Azim  50  degr. F-Hops: 2",
      "__________________________  Mhz",
      "|                        |  34",
      "|                        |  32",
      "|                        |  30",
      "|                        |  28",
      "|                        |  26",
      "|                        |  24",
      "|                        |  22",
      "|+                +++++++|  20",
      "| +++++      +++++       |  18",
      "|      +++ ++            |  16",
      "|         +  ------      |  14",
      "|           -      --    |  12",
      "|          -         -   |  10",
      "|         -           -  |  8",
      "|        -               |  6",
      "|       -              - |  4",
      "|________________________|  2",
      " 0 2 4 6 8 1 1 1 1 1 2 2 H(UTC)",
      "           0 2 4 6 8 0 2 +:MUF -:LUF",
  };
  return rows;
}

// The 24 records of the typical run as "muf.dat" holds them, each ended by
// CR LF (the data file keeps one record a line).
inline std::string TypicalRunRecords() {
  std::ifstream in(HFPATH_TEST_DATA "/typical_run_openings.txt");
  std::string records;
  std::string line;
  while (std::getline(in, line)) records += line + "\r\n";
  return records;
}

}  // namespace hfpath::testing

#endif  // REPORT_REPORT_FIXTURES_H_
