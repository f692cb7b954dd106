// Runs one dialogue on a scripted console and keeps what a person would
// have seen, so each test states answers in and screen rows out.
#ifndef INPUT_DIALOGUE_HARNESS_H_
#define INPUT_DIALOGUE_HARNESS_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/scripted_backend.h"
#include "input/program_state.h"

namespace hfpath::test_support {

// Texts both dialogues print.
inline constexpr char kInvalid[] = "Invalid, please try again...";
inline constexpr char kLonPrompt[] = "In degrees(W=+/E=-)? ";
inline constexpr char kLatPrompt[] = "In degrees(N=+/S=-)? ";

struct DialogueRun {
  ProgramState state;
  // True when the dialogue returned, false when it was still asking after
  // the last answer.
  bool returned = false;
  // The screen as the dialogue left it, or at the read that found no answer.
  ScreenSnapshot screen;
  std::vector<ScreenSnapshot> reads;
  std::vector<ScreenSnapshot> clears;
  int pause_steps = 0;
};

// The state as start-up leaves it for the dialogues.
inline ProgramState StartState() {
  ProgramState state;
  state.InvalidMessage = "Invalid, please try again...";
  return state;
}

template <typename Dialogue>
DialogueRun RunDialogue(Dialogue dialogue, std::vector<std::string> answers,
                        ProgramState state = StartState()) {
  ScriptedBackend backend(std::move(answers));
  Console console(backend);
  DialogueRun run;
  try {
    dialogue(state, console);
    run.returned = true;
  } catch (const EndOfInput&) {
    run.returned = false;
  }
  run.state = state;
  run.screen = Snapshot(console.screen());
  run.reads = backend.reads();
  run.clears = backend.clears();
  run.pause_steps = backend.pause_steps();
  return run;
}

// A screen row built from texts placed at their columns (counted from 1),
// blanks between, trailing blanks removed as the screen's rows show them.
inline std::string RowOf(
    std::initializer_list<std::pair<int, std::string_view>> items) {
  std::string row;
  for (const auto& [col, text] : items) {
    row.resize(static_cast<size_t>(col - 1), ' ');
    row += text;
  }
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

inline std::string TrimEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Checks that the rows ending at the cursor row are `expected` (trailing
// blanks aside) and that the cursor stands right behind the last of them,
// so a prompt's "? " or ": " counts.
inline void ExpectRowsAboveCursor(const ScreenSnapshot& screen,
                                  const std::vector<std::string>& expected,
                                  std::string_view name) {
  const int first = screen.row - static_cast<int>(expected.size()) + 1;
  ASSERT_GE(first, 1) << name;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(screen.Row(first + static_cast<int>(i)), TrimEnd(expected[i]))
        << name << ", row " << first + static_cast<int>(i);
  }
  EXPECT_EQ(screen.col, static_cast<int>(expected.back().size()) + 1) << name;
}

}  // namespace hfpath::test_support

#endif  // INPUT_DIALOGUE_HARNESS_H_
