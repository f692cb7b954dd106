/*
 * Runs the path menu and turns its result into a transmitter. PathMenu leaves an accepted number
 * in MenuChoice; SelectFixedTarget then copies a table row for it, while TransmitterDialogue fills
 * the same three fields from typed answers. All results travel through ProgramState.
 */
#include "input/path_menu.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "input/receiver_dialogue.h"

namespace hfpath {

namespace {

// Menu lines after the fixed points, for choices 16, 17 and 18.
constexpr std::array<std::string_view, 3> kOtherMenuTexts = {
    " To a Specified Point",
    " Respecify Month, Flux",
    " Exit Program",
};

constexpr float kLowestChoice = 1.0f;
constexpr float kHighestChoice = 19.0f;  // 19 is accepted but not shown

void PrintMenuLine(Console& console, int choice, std::string_view text) {
  console.PrintNumber(static_cast<float>(choice));
  console.NextZone();  // every menu text starts in column 15
  console.PrintText(text);
  console.EndLine();
}

void ShowMenu(Console& console) {
  console.ClearScreen();
  console.PrintText("Path Options");
  console.EndLine();
  console.EndLine();
  // One counter runs through both loops, so the fifteen table rows get 1 to 15 and the other texts
  // 16 to 18. SelectFixedTarget counts the same rows again, so the table's order decides both the
  // number shown and the point chosen.
  int choice = 1;
  for (const FixedTarget& target : FixedTargetTable) {
    PrintMenuLine(console, choice++, target.menu_text);
  }
  for (std::string_view text : kOtherMenuTexts) {
    PrintMenuLine(console, choice++, text);
  }
  console.EndLine();
}

void ShowBadChoice(Console& console) {
  console.ClearScreen();
  console.MoveCursor(12.0f, 30.0f);
  console.PrintText("Bad Choice Number");
  console.EndLine();
  // Without the pause the next clear would wipe the message at once.
  BusyPause(console);
  console.ClearScreen();
}

}  // namespace

void PathMenu(ProgramState& state, Console& console) {
  while (true) {
    ShowMenu(console);
    state.MenuChoice = console.AskNumber(" Your Choice: ", false);
    state.Pi = 4.0f * std::atan(1.0f);
    // Only the range is tested, so 16.5 passes as it is; 0.5 and 19.5 bring the bad-choice screen.
    if (state.MenuChoice >= kLowestChoice &&
        state.MenuChoice <= kHighestChoice) {
      return;
    }
    ShowBadChoice(console);
  }
}

void SelectFixedTarget(ProgramState& state) {
  for (std::size_t row = 0; row < FixedTargetTable.size(); ++row) {
    // Row 0 answers to choice 1. Whole numbers this small are exact in a float, so the equality is
    // reliable; 3.5 matches no row and leaves the earlier transmitter in place.
    if (state.MenuChoice == static_cast<float>(row + 1)) {
      const FixedTarget& target = FixedTargetTable[row];
      state.TransmitterLat = target.TransmitterLat;
      state.TransmitterLon = target.TransmitterLon;
      state.TargetLabel = target.TargetLabel;
      return;
    }
  }
}

void TransmitterDialogue(ProgramState& state, Console& console) {
  state.TargetLabel = console.AskText("Transmitter Location", true);

  // Each coordinate has its own loop, so a refused latitude does not ask for the longitude again.
  // The answer is stored before it is checked, and a refused one stays in the state until the next
  // answer replaces it.
  while (true) {
    console.EndLine();
    console.PrintText("Transmitter Longitude");
    console.EndLine();
    state.TransmitterLon = console.AskNumber("In degrees(W=+/E=-)", true);
    if (state.TransmitterLon >= -180.0f && state.TransmitterLon <= 180.0f) {
      break;
    }
    console.PrintText(state.InvalidMessage);
    console.EndLine();
  }

  while (true) {
    console.EndLine();
    console.PrintText("Transmitter Latitude");
    console.EndLine();
    state.TransmitterLat = console.AskNumber("In degrees(N=+/S=-)", true);
    if (state.TransmitterLat <= 90.0f && state.TransmitterLat >= -90.0f) {
      return;
    }
    console.PrintText(state.InvalidMessage);
    console.EndLine();
  }
}

}  // namespace hfpath
