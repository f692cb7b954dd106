#include "console/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace hfpath {
namespace {

volatile sig_atomic_t pending_signal = 0;
volatile sig_atomic_t window_resized = 0;
volatile sig_atomic_t stop_requested = 0;
volatile sig_atomic_t continued = 0;
int wake_pipe[2] = {-1, -1};

// Emergency state.  Each part is complete before its flag says so, and the
// handlers only read it.
termios emergency_mode;
volatile sig_atomic_t emergency_terminal_fd = -1;

// Two buffers: the setter fills the one the handler is not looking at, then
// flips `emergency_text_active`.
char emergency_text[2][kEmergencyTextMax];
volatile sig_atomic_t emergency_text_length[2] = {0, 0};
volatile sig_atomic_t emergency_text_active = 0;
volatile sig_atomic_t emergency_text_fd = -1;

volatile sig_atomic_t trailer_fd = -1;
volatile sig_atomic_t trailer_byte = 0;

void WakeUp() {
  if (wake_pipe[1] < 0) return;
  const int saved_errno = errno;
  const char byte = 1;
  // A full pipe is already readable; nothing is lost.
  ssize_t ignored = write(wake_pipe[1], &byte, 1);
  (void)ignored;
  errno = saved_errno;
}

void OnEndingSignal(int signal) {
  if (pending_signal == 0) pending_signal = signal;
  WakeUp();
}

void OnWindowChange(int) {
  window_resized = 1;
  WakeUp();
}

void OnStop(int) {
  stop_requested = 1;
  WakeUp();
}

void OnContinue(int) {
  continued = 1;
  WakeUp();
}

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    // A terminal held by Ctrl-S, or a reader that reads nothing, would
    // keep the process from ending: only what it takes at once is written.
    pollfd out = {fd, POLLOUT, 0};
    if (poll(&out, 1, 0) != 1) return;
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

// Only async-signal-safe calls: tcsetattr, poll, write, sigaction, raise.
void OnFatalSignal(int signal) {
  const int terminal_fd = emergency_terminal_fd;
  if (terminal_fd >= 0) {
    emergency_terminal_fd = -1;
    tcsetattr(terminal_fd, TCSANOW, &emergency_mode);
  }
  const int text_fd = emergency_text_fd;
  if (text_fd >= 0) {
    emergency_text_fd = -1;
    const int active = emergency_text_active;
    WriteAll(text_fd, emergency_text[active],
             static_cast<size_t>(emergency_text_length[active]));
  }
  const int file_fd = trailer_fd;
  if (file_fd >= 0) {
    trailer_fd = -1;
    const char byte = static_cast<char>(trailer_byte);
    WriteAll(file_fd, &byte, 1);
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  // Still blocked inside this handler: it is delivered, with its default
  // action (end, core dump), as soon as the handler returns.
  raise(signal);
}

// Ending signals beyond SIGINT, SIGTERM and SIGHUP: each one's default
// action ends the process.  SIGKILL and SIGSTOP cannot be caught; SIGXFSZ
// and SIGPIPE are ignored; 32 and 33 belong to the C library.
constexpr int kOtherEndingSignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
    SIGSYS,  SIGTRAP, SIGPWR,  SIGIO,     SIGSTKFLT,
};

bool EndsBySignalItself(int signal) {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return true;
  for (int other : kOtherEndingSignals) {
    if (signal == other) return true;
  }
  return false;
}

sigset_t HandledAsynchronousSignals() {
  sigset_t set;
  sigemptyset(&set);
  // SIGABRT too: sent by kill(1) it is as asynchronous as the others, and
  // abort(3) unblocks it itself.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) {
    sigaddset(&set, signal);
  }
  for (int signal : kOtherEndingSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    sigaddset(&set, signal);
  }
  return set;
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  if (wake_pipe[0] < 0) {
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
      wake_pipe[0] = wake_pipe[1] = -1;
    }
  }
  // Waits poll the wake pipe, so an interrupted call may simply fail with
  // EINTR; SA_RESTART keeps writes going through a signal.
  Install(SIGINT, OnEndingSignal, SA_RESTART);
  Install(SIGTERM, OnEndingSignal, SA_RESTART);
  Install(SIGHUP, OnEndingSignal, SA_RESTART);
  for (int signal : kOtherEndingSignals) {
    Install(signal, OnEndingSignal, SA_RESTART);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    Install(signal, OnEndingSignal, SA_RESTART);
  }
  Install(SIGWINCH, OnWindowChange, SA_RESTART);
  Install(SIGPIPE, SIG_IGN, 0);
  Install(SIGXFSZ, SIG_IGN, 0);
  for (int signal : {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    Install(signal, OnFatalSignal, 0);
  }
  // A mask inherited from the parent would hold these signals back for
  // ever, and a program waiting for a reader would then wait for good.
  const sigset_t handled = HandledAsynchronousSignals();
  pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

int PendingSignal() { return pending_signal; }

void RaisePendingSignal(int signal) {
  if (pending_signal == 0) pending_signal = signal;
}

void ClearPendingSignal() { pending_signal = 0; }

void EndBySignal(int status) {
  const int signal = pending_signal;
  if (signal == 0 || status != 128 + signal || !EndsBySignalItself(signal)) {
    return;
  }
  Install(signal, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

SignalBlock::SignalBlock() {
  const sigset_t set = HandledAsynchronousSignals();
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

SignalBlock::~SignalBlock() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

void CatchJobControl() {
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
}

bool TakeStopRequest() {
  if (stop_requested == 0) return false;
  stop_requested = 0;
  return true;
}

bool TakeContinued() {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

void StopProcess() {
  Install(SIGTSTP, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(SIGTSTP);
  // Continued (or never stopped): the next Ctrl-Z is caught again.
  Install(SIGTSTP, OnStop, SA_RESTART);
}

bool TakeWindowResized() {
  if (window_resized == 0) return false;
  window_resized = 0;
  return true;
}

int SignalWakeFd() { return wake_pipe[0]; }

void DrainSignalWake() {
  if (wake_pipe[0] < 0) return;
  char scratch[64];
  while (read(wake_pipe[0], scratch, sizeof scratch) > 0) {
  }
}

void WakeSignalWait() { WakeUp(); }

void SetEmergencyTerminal(int fd, const termios* mode) {
  emergency_terminal_fd = -1;
  if (mode == nullptr) return;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergency_mode = *mode;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergency_terminal_fd = fd;
}

void SetEmergencyTerminalText(int fd, const char* text, size_t length) {
  if (length > kEmergencyTextMax) length = kEmergencyTextMax;
  const int spare = 1 - emergency_text_active;
  if (length > 0) std::memcpy(emergency_text[spare], text, length);
  emergency_text_length[spare] = static_cast<sig_atomic_t>(length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergency_text_active = spare;
  emergency_text_fd = length > 0 ? fd : -1;
}

void SetEmergencyFileTrailer(int fd, char end_byte) {
  trailer_fd = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  trailer_byte = static_cast<unsigned char>(end_byte);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  trailer_fd = fd;
}

void ClearEmergencyFileTrailer() { trailer_fd = -1; }

}  // namespace hfpath
