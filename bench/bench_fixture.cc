/*
 * Sets up one fixed path and carries it through to the model's input: TypicalState copies the
 * figures of TypicalPath, and TypicalInput converts that state, so a change to the path reaches
 * both.
 */
#include "bench_fixture.h"

#include <cmath>
#include <utility>

#include "app/run_cycle.h"
#include "console/transcript_backend.h"

namespace hfpath {

PathInputs TypicalPath() {
  // Longitudes count west as positive: 75 is 75 degrees west, and London's -0.1 is 0.1 degrees
  // east.
  return PathInputs{/*ReceiverLat=*/40.0f,     /*ReceiverLon=*/75.0f,
                    /*TransmitterLat=*/51.5f,  /*TransmitterLon=*/-0.1f,
                    /*Month=*/6.0f,            /*SunspotNumber=*/104.96f};
}

ProgramState TypicalState() {
  ProgramState state;
  state.Pi = 4.0f * std::atan(1.0f);
  state.InvalidMessage = "Invalid, please try again...";
  state.WantOpenings = "Y";
  state.ReceiverName = "Home";
  const PathInputs path = TypicalPath();
  state.ReceiverLon = path.ReceiverLon;
  state.ReceiverLat = path.ReceiverLat;
  state.Month = path.Month;
  state.DayOfMonth = 21.0f;
  state.SolarSource = "F";
  state.SolarFlux = 150.0f;
  state.SunspotNumber = path.SunspotNumber;
  state.MenuChoice = 9.0f;
  state.TransmitterLon = path.TransmitterLon;
  state.TransmitterLat = path.TransmitterLat;
  state.TargetLabel = "To W.Europe (London, England) ";

  return state;
}

ClassicInput TypicalInput() { return DialogueInputOf(TypicalState()); }

std::vector<std::string> BatchAnswers() {
  // Order matters: longitude precedes latitude, the reverse of PathInputs, and "6,21" gives month
  // and day in one answer.
  return {"Y", "Home", "75", "40", "6,21", "F", "150", "19"};
}

ListBackend::ListBackend(std::vector<std::string> lines)
    : lines_(std::move(lines)) {}

ReadResult ListBackend::ReadAnswer(Screen& screen, std::string* line) {
  // At the end neither *line nor next_ changes, so further calls report the end again.
  if (next_ >= lines_.size()) return ReadResult::kEndOfInput;
  *line = EchoAnswer(DecodeUtf8(lines_[next_++]), screen);
  return ReadResult::kLine;
}

}  // namespace hfpath
