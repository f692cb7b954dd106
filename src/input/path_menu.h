// The path menu, the table of fifteen fixed world points it offers, and the
// dialogue for a transmitter typed in by the user.
#ifndef INPUT_PATH_MENU_H_
#define INPUT_PATH_MENU_H_

#include "console/console.h"
#include "input/program_state.h"
#include "input/fixed_targets.h"

namespace hfpath {

// Clears the screen, shows the menu and reads MenuChoice, recomputing Pi
// after every answer.  A choice below 1 or above 19 shows the bad-choice
// screen, pauses and shows the menu again; returns only with 1 <= MenuChoice
// <= 19 (fractions allowed, 19 has no menu line).  Throws EndOfInput or
// Interrupted.
void PathMenu(ProgramState& state, Console& console);

// When MenuChoice is exactly one of 1 to 15, sets TransmitterLat,
// TransmitterLon and TargetLabel from that row; otherwise changes nothing.
void SelectFixedTarget(ProgramState& state);

// Reads TargetLabel (any text, empty included), TransmitterLon (-180..180)
// and TransmitterLat (-90..90) below the menu's prompt; a refused coordinate
// is asked again on its own.  Throws EndOfInput or Interrupted.
void TransmitterDialogue(ProgramState& state, Console& console);

}  // namespace hfpath

#endif  // INPUT_PATH_MENU_H_
