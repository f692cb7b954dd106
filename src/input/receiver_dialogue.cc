/*
 * Asks for the receiving station, the date and the solar activity, and stores each answer in
 * ProgramState. ReceiverDialogue ends by calling SolarDialogue, which can also be run alone.
 * Whichever source is chosen there, the result is a SunspotNumber, typed directly or converted
 * from a flux.
 */
#include "input/receiver_dialogue.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace hfpath {

namespace {

// With the terminal backend's 750 microseconds a step this makes 1.5 seconds; the transcript
// backend adds no delay.
constexpr int kBusyPauseSteps = 2000;

// A message on a line of its own; after an answer the cursor is already in
// column 1.
void PrintLine(Console& console, std::string_view text) {
  console.PrintText(text);
  console.EndLine();
}

// A flux of 65 is the lowest accepted. Above 245 there is only a warning: 250 prints it and is
// still converted. SolarFlux keeps the typed value beside the converted SunspotNumber.
void FluxPath(ProgramState& state, Console& console) {
  while (true) {
    state.SolarFlux =
        console.AskNumber("Smoothed Mean 10.7cm Solar Flux: ", false);
    if (state.SolarFlux >= 65.0f) break;
    PrintLine(console, "Invalid Flux Number, Must Be Greater Than 65.");
  }
  if (state.SolarFlux > 245.0f) {
    PrintLine(console, "Results May Be Inaccurate for Flux Greater Than 245.");
  }
  state.SunspotNumber = FluxToSunspot(state.SolarFlux);
  console.PrintText("A Flux of");
  console.PrintNumber(state.SolarFlux);
  console.PrintText("Equates to a Sunspot Number of");
  console.PrintNumber(state.SunspotNumber);
  console.EndLine();
  // Holds the conversion line on the screen before the caller goes on and possibly clears it.
  BusyPause(console);
}

void SunspotPath(ProgramState& state, Console& console) {
  while (true) {
    console.EndLine();
    state.SunspotNumber = console.AskNumber(
        "3-Day Smoothed International Sunspot Number: ", false);
    if (state.SunspotNumber > 0.0f) return;
    PrintLine(console, "Invalid Sunspot Number.  Must Be Non-Negative.");
  }
}

}  // namespace

void ReceiverDialogue(ProgramState& state, Console& console) {
  state.ReceiverName = console.AskText("Reciever Location", true);

  while (true) {
    console.EndLine();
    PrintLine(console, "Reciever Longitude");
    state.ReceiverLon = console.AskNumber("In degrees(W=+/E=-)", true);
    if (state.ReceiverLon >= -180.0f && state.ReceiverLon <= 180.0f) break;
    PrintLine(console, state.InvalidMessage);
  }

  console.EndLine();
  PrintLine(console, "Reciever Latitude");
  state.ReceiverLat = console.AskNumber("In degrees(N=+/S=-)", true);

  // The echo lines up in print zones: the name in column 29; the longitude
  // in column 15, " Latitude: " in column 29 and the latitude in column 43.
  console.PrintText("Your Location is ");
  console.NextZone();
  PrintLine(console, state.ReceiverName);
  console.EndLine();
  console.PrintText("Longitude :");
  console.NextZone();
  console.PrintNumber(state.ReceiverLon);
  console.NextZone();
  console.PrintText(" Latitude: ");
  console.NextZone();
  console.PrintNumber(state.ReceiverLat);
  console.EndLine();

  // Month and day are one answer, so a refused month asks for both again: "13,5" is refused and so
  // is "12.5,1", while "6.5,1" passes. Reading answer[1] relies on AskNumbers returning the two
  // values asked for.
  while (true) {
    const std::vector<float> answer =
        console.AskNumbers("Number of month,day", true, 2);
    state.Month = answer[0];
    state.DayOfMonth = answer[1];
    if (state.Month >= 1.0f && state.Month <= 12.0f) break;
    PrintLine(console, state.InvalidMessage);
  }

  SolarDialogue(state, console);
}

// The answer must be exactly one of the four letters; an empty one or "Sun" repeats the question
// without a message. SolarSource keeps the letter in the case it was typed.
void SolarDialogue(ProgramState& state, Console& console) {
  while (true) {
    console.EndLine();
    state.SolarSource = console.AskText(
        "State Source of Solar Activity - S= Sunspot #  F= Solar Flux: ",
        false);
    if (state.SolarSource == "S" || state.SolarSource == "s") {
      SunspotPath(state, console);
      return;
    }
    if (state.SolarSource == "F" || state.SolarSource == "f") {
      FluxPath(state, console);
      return;
    }
  }
}

// The pause is cut into steps so that an interrupt can end it early, as an exception out of
// PauseStep.
void BusyPause(Console& console) {
  for (int count = 1; count <= kBusyPauseSteps; ++count) {
    console.PauseStep();
  }
}

}  // namespace hfpath
