// The first dialogue of the program, repeated by menu choice 17: the
// receiver's name and coordinates with their echo, the month and day, and
// the solar activity as a sunspot number or as a 10.7 cm flux converted into
// one.  Also the counted pause that follows the conversion and the
// bad-choice screen of the path menu.
#ifndef INPUT_RECEIVER_DIALOGUE_H_
#define INPUT_RECEIVER_DIALOGUE_H_

#include "console/console.h"
#include "input/program_state.h"
#include "model/classic.h"

namespace hfpath {

// Asks for ReceiverName, ReceiverLon (-180..180), ReceiverLat, Month (1..12)
// and DayOfMonth, echoes the station, then runs SolarDialogue.  Returns once
// SunspotNumber is set; refused values are asked again without limit.
// Throws EndOfInput or Interrupted from the reads.
void ReceiverDialogue(ProgramState& state, Console& console);

// The source question ("S"/"s" or "F"/"f"), then either the sunspot number
// (greater than 0) or the flux (65 or more) with its conversion line and a
// BusyPause.  Sets SolarSource, SunspotNumber and, on the flux path,
// SolarFlux.
void SolarDialogue(ProgramState& state, Console& console);

// A pause of 2,000 counted steps; the backend decides how long a step lasts.
// Throws Interrupted.
void BusyPause(Console& console);

}  // namespace hfpath

#endif  // INPUT_RECEIVER_DIALOGUE_H_
