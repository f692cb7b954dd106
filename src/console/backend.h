// What shows the screen model and supplies answer lines: a real terminal, a
// plain pipe (transcript), or a script in a test.  The rest of the program
// talks only to Console (console/console.h) and never knows which one runs.
#ifndef CONSOLE_BACKEND_H_
#define CONSOLE_BACKEND_H_

#include <string>

#include "console/screen.h"

namespace hfpath {

// An answer line holds at most this many characters (code points).
inline constexpr int kMaxAnswerChars = 255;

enum class ReadResult {
  kLine,        // a whole line was read
  kEndOfInput,  // input ended before a line was complete (and nothing left)
  kInterrupt,   // the break key, or a signal that ends the program
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Once, before the first output.
  virtual void Start(Screen& /*screen*/) {}

  // Reads one answer line at the cursor, echoing it onto `screen` as it is
  // typed (Screen::Put), at most kMaxAnswerChars characters.  Leaves the
  // cursor behind the echo; the caller ends the line.  No control
  // character reaches `line` or the screen; a Tab becomes a blank.
  // On kInterrupt, InterruptSignal() tells which.
  virtual ReadResult ReadAnswer(Screen& screen, std::string* line) = 0;

  // One of the 2,000 steps of the counted pause.  Returns false when the
  // break key or a signal interrupts it.
  virtual bool PauseStep(Screen& screen) = 0;

  // Between long stretches of output (between the predictions of batch
  // mode): returns true when the break key or a signal asks to end.
  virtual bool PollInterrupt(Screen& /*screen*/) { return false; }

  // The signal that interrupted: SIGINT for the break key, SIGTERM, SIGHUP
  // or SIGPIPE (standard output went away); 0 when writing the screen
  // failed (OutputError()).
  virtual int InterruptSignal() const = 0;

  // Why writing the screen failed ("standard output: No space left on
  // device"), or empty.  A failed write stops all output and interrupts
  // the next read, pause or check, as a signal does.
  virtual std::string OutputError() const { return {}; }

  // The screen is about to be cleared.
  virtual void BeforeClear(const Screen& /*screen*/) {}

  // The program ends: show `screen` as it stands for the last time and
  // give the terminal back as it was found.  Safe to call twice.
  virtual void Finish(const Screen& screen) = 0;
};

}  // namespace hfpath

#endif  // CONSOLE_BACKEND_H_
