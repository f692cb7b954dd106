/*
 * Installs one handler for the signals that would end the process and remembers the action each
 * had before. The destructor restores those actions; PassOn restores them too and then raises the
 * signal again, so it meets whatever was in place before the guard.
 */
#include "cli/ending_signals.h"

namespace hfpath {

namespace {

constexpr int kNamedEndingSignals[] = {
    SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGABRT, SIGPIPE, SIGUSR1,
    SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS,
    SIGTRAP, SIGPWR,    SIGIO,   SIGSTKFLT,
};

}  // namespace

EndingSignalGuard::EndingSignalGuard(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  auto take = [&](int signal) {
    if (count_ == kMaxSignals) return;
    struct sigaction& saved = saved_[count_];
    // This first call only reads the action. Returning without raising count_ leaves the slot free
    // for the next signal.
    if (sigaction(signal, nullptr, &saved) != 0 || saved.sa_handler == SIG_IGN) {
      return;
    }
    if (sigaction(signal, &action, nullptr) == 0) signals_[count_++] = signal;
  };
  for (int signal : kNamedEndingSignals) take(signal);
  // A loop and not table entries, because the C library fixes SIGRTMIN and SIGRTMAX at run time.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) take(signal);
}

EndingSignalGuard::~EndingSignalGuard() {
  for (int i = count_ - 1; i >= 0; --i) sigaction(signals_[i], &saved_[i], nullptr);
}

void EndingSignalGuard::PassOn(int signal) const {
  for (int i = count_ - 1; i >= 0; --i) sigaction(signals_[i], &saved_[i], nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  raise(signal);
  // Outside a handler of `signal` it was delivered above; inside one it is
  // blocked until the handler returns, and is delivered then.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

}  // namespace hfpath
