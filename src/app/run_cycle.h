// The spine of the program: start-up, the run cycle from the dialogue to the
// report and back to the menu, batch mode, and every way the program ends.
#ifndef APP_RUN_CYCLE_H_
#define APP_RUN_CYCLE_H_

#include <functional>
#include <memory>
#include <string>

#include "console/console.h"
#include "model/classic.h"
#include "input/program_state.h"

namespace hfpath {

class OpeningsSink;

// The states of the run cycle.
enum class RunState {
  kStart,
  kReceiverInput,
  kMenu,
  kExit,
  kRespecify,
  kBatchStart,
  kTypedTarget,
  kFixedTarget,
  kPrediction,
  kReport,
  kRunEnd,
  kFinish,
};

// Exit statuses, so that scripts can tell what happened.
inline constexpr int kExitNormal = 0;       // choice 18, end of batch mode,
                                            // input ended at menu/run end
inline constexpr int kExitFatal = 1;        // after a fatal error report, or
                                            // when the screen or muf.dat
                                            // could not be written
inline constexpr int kExitTooSmall = 2;     // terminal below 80 x 25
inline constexpr int kExitInputEnded = 3;   // answers ran out mid-dialogue
// The break key and ending signals exit with 128 + the signal number:
// 130 (break key), 129 (SIGHUP), 141 (SIGPIPE), 143 (SIGTERM).

// Creates the openings file at start-up; throws OpeningsFileError
// (kTooManyFiles).
using OpeningsFactory = std::function<std::unique_ptr<OpeningsSink>()>;

// The openings file "muf.dat" in the current directory.
OpeningsFactory DefaultOpeningsFactory();

// The dialogue's values as the engine's classic entry takes them, unchecked:
// the dialogue counts longitudes West positive (negated exactly) and reads
// the sun's coordinates as degrees and minutes.
ClassicInput DialogueInputOf(const ProgramState& state);

// Runs the whole program on `console` and returns its exit status.  The
// final screen has been handed to the backend when it returns; `state`
// holds every value as the program left it.  Reasons the operating system
// gave for a failed file are appended to `diagnostics`, one line each, for
// standard error.
int RunProgram(Console& console, ProgramState& state,
               const OpeningsFactory& create_openings,
               std::string* diagnostics);

}  // namespace hfpath

#endif  // APP_RUN_CYCLE_H_
