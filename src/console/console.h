// The console operations through which every other part of the program
// prints and reads: cursor placement, texts, numbers in their text form,
// print zones, formatted fields, answers with the prompt mark and the
// re-entry rule, the fatal error report and the break report.
//
// Console writes only into its Screen model; the Backend shows it.
#ifndef CONSOLE_CONSOLE_H_
#define CONSOLE_CONSOLE_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "checked/checked.h"
#include "console/backend.h"
#include "console/fatal_report.h"
#include "console/screen.h"

namespace hfpath {

// Thrown by a read when standard input has ended: the program ends as
// EndProgram does.
struct EndOfInput {};

// Thrown by a read or a pause when the break key is pressed (signal SIGINT)
// or a signal asks the program to end (SIGTERM, SIGHUP, SIGPIPE).
struct Interrupted {
  int signal;
};

// Thrown by a read, a pause or a check once writing the screen has failed.
struct OutputFailed {
  std::string reason;  // Backend::OutputError()
};

class Console {
 public:
  // Calls backend.Start(screen()) once, before any output.
  explicit Console(Backend& backend);

  // All 25 rows blank, cursor at row 1, column 1.
  void ClearScreen();
  // Rows 1..25, columns 1..80; anything else is a fatal
  // "Illegal function call".
  void MoveCursor(float row, float col);
  // Fit test, then the text (UTF-8) at the cursor.
  void PrintText(std::string_view text) { screen_.WriteItem(text); }
  // PrintText of each item in turn.
  void PrintItems(std::initializer_list<std::string_view> items);
  // Fit test, then NumberText(x) and one blank.
  void PrintNumber(float x);
  void NextZone();
  void EndLine();
  // MoveCursor(row, col), PrintText of the one ASCII character `mark`,
  // then EndLine: the marks of a chart, one call each.
  void PrintMarkLine(float row, float col, char mark);
  // The format with its "#" field filled by x; no fit test.
  void PrintFormatted(std::string_view format, float x);

  // Prompt (plus "? " when `prompt_mark`), then one answer line holding one
  // text; asks again after "?Redo from start" until the line is acceptable.
  // Throws EndOfInput, Interrupted or OutputFailed.
  std::string AskText(std::string_view prompt, bool prompt_mark);
  // As AskText, for a line of exactly `count` numbers separated by commas;
  // "Overflow" then "?Redo from start" for a magnitude of 2^127 or more.
  std::vector<float> AskNumbers(std::string_view prompt, bool prompt_mark,
                                int count);
  float AskNumber(std::string_view prompt, bool prompt_mark) {
    return AskNumbers(prompt, prompt_mark, 1)[0];
  }

  // One of the 2,000 steps of BusyPause.  Throws Interrupted.
  void PauseStep() {
    if (!backend_.PauseStep(screen_)) [[unlikely]] ThrowInterrupted();
  }
  // Throws Interrupted when the break key or a signal asks to end.
  void CheckInterrupt();

  // Screen side of the endings.  The run cycle closes the openings file
  // between these and Finish().
  //   fatal error: EndLine, "<message> at address <addr>", EndLine, EndLine
  void ReportFatal(FatalReport report);
  //   break key: EndLine, "*Break*"
  void ReportBreak();
  // Hands the final screen to the backend, which restores the terminal.
  void Finish();
  // Why the screen could not be written (Backend::OutputError()), or empty.
  std::string OutputError() const { return backend_.OutputError(); }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

 private:
  // Throws Interrupted with the backend's signal, or OutputFailed.
  [[noreturn]] void ThrowInterrupted();
  // Prompt and mark as one item, one answer line, then EndLine.
  std::string ReadLine(std::string_view prompt, bool prompt_mark);
  // "Overflow" (when `overflow`) and "?Redo from start", each on a line.
  void Redo(bool overflow);

  Screen screen_;
  Backend& backend_;
};

}  // namespace hfpath

#endif  // CONSOLE_CONSOLE_H_
