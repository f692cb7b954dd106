// Signals that end the program, and the last-ditch cleanup for the signals
// after which the process cannot go on.
//
// SIGINT, SIGTERM and SIGHUP only set a flag (and wake a waiting read); the
// console notices it at the next read, pause or check and ends the program
// as the break key does.  SIGPIPE and SIGXFSZ are ignored, so that a write
// fails instead of killing the program.  SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
// SIGFPE and SIGILL run the emergency cleanup (terminal mode back, the
// openings file's end byte) and then end the process as the signal would.
#ifndef CONSOLE_SIGNALS_H_
#define CONSOLE_SIGNALS_H_

#include <termios.h>

#include <cstddef>

namespace hfpath {

// Installs every handler above.  Call once, at start-up.
void InstallSignalHandlers();

// The first ending signal received (SIGINT, SIGTERM or SIGHUP), or 0.
int PendingSignal();
// Records an ending signal as if it had been received (SIGPIPE when
// standard output has gone away, SIGINT for the break key read as a byte).
// The first one recorded stays.
void RaisePendingSignal(int signal);
// Forgets the pending signal (tests run many sessions in one process).
void ClearPendingSignal();

// True once after each SIGWINCH: the terminal window changed its size.
bool TakeWindowResized();

// Read end of a pipe that becomes readable when an ending signal or SIGWINCH
// arrives; poll it beside standard input so that a wait never misses one.
// -1 before InstallSignalHandlers().
int SignalWakeFd();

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
