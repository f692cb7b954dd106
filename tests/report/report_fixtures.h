// Helpers of the report tests: the typical run from Home to London.
#ifndef REPORT_REPORT_FIXTURES_H_
#define REPORT_REPORT_FIXTURES_H_

#include <fstream>
#include <string>
#include <vector>

#include "model/classic.h"

#ifndef HFPATH_TEST_DATA
#define HFPATH_TEST_DATA "tests/data"
#endif

namespace hfpath::test_support {

// Home (longitude 75 West, latitude 40 North) to fixed point 9, London, on
// June 21 with sunspot number 104.96 (a flux of 150), the sun read as the
// dialogue reads it.
inline ClassicInput TypicalRunInput() {
  ClassicInput input;
  input.ReceiverName = "Home";
  input.ReceiverLat = 40.0f;
  input.ReceiverLon = 75.0f;
  input.Month = 6.0f;
  input.DayOfMonth = 21.0f;
  input.SunspotNumber = 104.96f;
  input.TargetLabel = "To W.Europe (London, England) ";
  input.TransmitterLat = 51.5f;
  input.TransmitterLon = -0.1f;
  input.reading = SunReading::kMinutesOfArc;
  return input;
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

}  // namespace hfpath::test_support

#endif  // REPORT_REPORT_FIXTURES_H_
