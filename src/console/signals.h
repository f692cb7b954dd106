// Signals that end the program, and the last-ditch cleanup for the signals
// after which the process cannot go on.
//
// The ending signals only set a flag (and wake a waiting read); the console
// notices it at the next read, pause or check and ends the program as the
// break key does: terminal mode back, muf.dat closed with its end byte.
// They are SIGINT, SIGTERM and SIGHUP, which end the program with the exit
// status 128 + the signal, and every other signal whose default action ends
// a process and that can be caught: SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF, SIGXCPU, SIGSYS, SIGTRAP, SIGPWR, SIGIO, SIGSTKFLT and SIGRTMIN
// to SIGRTMAX, after which the process ends by the signal itself
// (EndBySignal).  SIGPIPE and SIGXFSZ are ignored, so that a write fails
// instead of killing the program.  SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE
// and SIGILL run the emergency cleanup (terminal mode back, the openings
// file's end byte) and then end the process as the signal would.
#ifndef CONSOLE_SIGNALS_H_
#define CONSOLE_SIGNALS_H_

#include <signal.h>
#include <termios.h>

#include <cstddef>

namespace hfpath {

// Installs every handler above.  Call once, at start-up.
void InstallSignalHandlers();

// The first ending signal received, or 0.
int PendingSignal();
// Records an ending signal as if it had been received (SIGPIPE when
// standard output has gone away, SIGINT for the break key read as a byte).
// The first one recorded stays.
void RaisePendingSignal(int signal);
// Forgets the pending signal (tests run many sessions in one process).
void ClearPendingSignal();

// When `status` is 128 + the pending signal and that signal is one that
// ends the program by itself (not SIGINT, SIGTERM, SIGHUP or SIGPIPE):
// restores its default action and raises it, so that the process ends as
// that signal ends it.  Returns otherwise.  Call last, after all cleanup.
void EndBySignal(int status);

// Holds back the asynchronous signals this module handles (the ending
// signals, SIGQUIT and SIGABRT) while it lives, so that a step the
// handlers must see whole (creating muf.dat and registering its end byte,
// writing records, writing the end byte and forgetting it) is never cut in
// two.
// A signal sent meanwhile is delivered when it ends.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

// Job control, for a backend that changes the terminal's mode.  From this
// call on, SIGTSTP only sets a flag (and wakes a waiting read), so that
// the backend can give the terminal back before it stops; SIGCONT sets
// another, so that it takes raw mode again and redraws.
void CatchJobControl();
// True once after each SIGTSTP (after CatchJobControl()).
bool TakeStopRequest();
// True once after each SIGCONT (after CatchJobControl()).
bool TakeContinued();
// Stops the process as SIGTSTP's default action does; returns when SIGCONT
// continues it (at once when the system does not stop it).
void StopProcess();

// True once after each SIGWINCH: the terminal window changed its size.
bool TakeWindowResized();

// Read end of a pipe that becomes readable when an ending signal or SIGWINCH
// arrives; poll it beside standard input so that a wait never misses one.
// -1 before InstallSignalHandlers().
int SignalWakeFd();
// Empties the wake pipe, which a waiter does when it has woken; the flags
// keep what woke it.
void DrainSignalWake();
// Makes the wake pipe readable again, for a waiter that drained it without
// acting on what woke it.
void WakeSignalWait();

// Emergency cleanup, used from the fatal-signal handlers only.
// The terminal `fd` is put back into `mode`; nullptr clears it.
void SetEmergencyTerminal(int fd, const termios* mode);
// `length` bytes (at most kEmergencyTextMax) written to `fd` after the
// terminal mode is back: they leave the shell's cursor below the screen.
// A `length` of 0 clears it.  Safe to call while drawing: the handler sees
// either the old text or the new one, never a mix.
inline constexpr size_t kEmergencyTextMax = 32;
void SetEmergencyTerminalText(int fd, const char* text, size_t length);
// One `end_byte` is written to `fd` unless ClearEmergencyFileTrailer() was
// called first (the file was closed the ordinary way).
void SetEmergencyFileTrailer(int fd, char end_byte);
void ClearEmergencyFileTrailer();

}  // namespace hfpath

#endif  // CONSOLE_SIGNALS_H_
