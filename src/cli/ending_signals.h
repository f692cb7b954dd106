// The signals that end the command line, for the steps that must clean up
// before it ends: a temporary file to remove (cli/output_file.h), a terminal
// picture to leave in its plain colours (cli/terminal_writer.h).
//
// They are the signals whose default action ends a process and that can be
// caught: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGPIPE, SIGUSR1,
// SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP,
// SIGPWR, SIGIO, SIGSTKFLT and SIGRTMIN to SIGRTMAX, the same set the
// dialogue ends on.  SIGKILL cannot be caught: what must survive it cannot
// rest on a handler.
#ifndef CLI_ENDING_SIGNALS_H_
#define CLI_ENDING_SIGNALS_H_

#include <signal.h>

namespace hfpath {

// While it lives, every ending signal runs `handler`, except one the
// program was started with (or has set) ignored, which stays ignored.
// Guards nest: each puts back the actions it found.  Reads and sets signal
// actions: make one before starting threads.
class EndingSignalGuard {
 public:
  explicit EndingSignalGuard(void (*handler)(int));
  ~EndingSignalGuard();
  EndingSignalGuard(const EndingSignalGuard&) = delete;
  EndingSignalGuard& operator=(const EndingSignalGuard&) = delete;

  // Puts back the actions the guard found and raises `signal` unblocked, so
  // that the process ends as the signal would have ended it (or the handler
  // of an outer guard runs first).  Safe in a signal handler.
  void PassOn(int signal) const;

 private:
  static constexpr int kMaxSignals = 96;
  struct sigaction saved_[kMaxSignals];
  int signals_[kMaxSignals];
  int count_ = 0;
};

}  // namespace hfpath

#endif  // CLI_ENDING_SIGNALS_H_
