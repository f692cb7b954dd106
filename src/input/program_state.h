// The dialogue's values, created when the program starts and kept until it
// ends: the dialogues of this room fill them, the run cycle reads them and
// hands them to the prediction.  What a prediction computes is not kept
// here; the chart and the sun report draw it from the prediction itself.
//
// Every number is a single-precision float and starts at 0; every text is a
// UTF-8 string and starts empty.  The program relies on these start values
// (BatchMode, the transmitter and TargetLabel).
#ifndef INPUT_PROGRAM_STATE_H_
#define INPUT_PROGRAM_STATE_H_

#include <string>

namespace hfpath {

struct ProgramState {
  // Constants and fixed texts.
  float Pi = 0.0f;  // 4 * atan(1), recomputed after every menu answer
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
};

}  // namespace hfpath

#endif  // INPUT_PROGRAM_STATE_H_
