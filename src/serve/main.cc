// hfpath-serve: the HTTP JSON service (hfpath serve runs it).  Its own
// program, linked against Debian's shared cpp-httplib, so that hfpath
// itself stays static.
#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <httplib.h>

#include "cli/command_line.h"
#include "cli/far_ends.h"
#include "cli/itu_data.h"
#include "cli/options.h"
#include "cli/ssn_table.h"
#include "cli/text.h"
#include "serve/service.h"

namespace hfpath {
namespace {

constexpr const char kHelp[] =
    "Usage: hfpath serve [OPTIONS]\n"
    "\n"
    "Answers predictions over HTTP, as JSON, for dashboards and scripts:\n"
    "  GET /v1/predict?from=PLACE&to=PLACE&date=DATE&ssn=N   the JSON of\n"
    "      hfpath predict --format json for those options (the station\n"
    "      options included)\n"
    "  GET /v1/bands?...   the same options: each band's reliability, SNR\n"
    "      and opening hour by hour, and those of the hour it is now (UTC)\n"
    "  GET /v1/map?from=PLACE&utc=H&band=BAND&grid=1|0.5&format=json|svg\n"
    "      the map's records or its SVG\n"
    "  GET /v1/health   the version, the model and the data folder\n"
    "Parameters are named and checked as the options are; a bad one is\n"
    "answered 400 with {\"error\": \"...\"}.\n"
    "\n"
    "Options:\n"
    "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8073, this\n"
    "                      machine only); [ADDR]:PORT for IPv6; port 0 takes\n"
    "                      a free one\n"
    "  --threads N         connections served at once, 1 to 1024 (default 64);\n"
    "                      more wait to be accepted\n"
    "  --max-maps N        map requests computed at once, 1 to 64 (default 2);\n"
    "                      more are answered 503\n"
    "  --data DIR          the folder of the ITU-R coefficient files; without it\n"
    "                      they are looked for as hfpath predict looks for them\n"
    "                      (HFPATH_DATA, then the XDG data folders), once, at\n"
    "                      the start; found, the itu model is the default\n"
    "  --ssn-table FILE    a table of predicted sunspot numbers (NOAA SWPC's\n"
    "                      JSON or SILSO's text, as for hfpath predict): a\n"
    "                      query without ssn and flux takes its month from\n"
    "                      it, read again for each such query\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Writes one line to standard error saying where it listens, nothing\n"
    "else; SIGINT or SIGTERM end it once the requests in flight are answered\n"
    "(exit status 0).  Exit status 1 when it cannot listen, 2 on a usage\n"
    "error.\n";

enum OptionId {
  kHelpId = 1,
  kVersionId,
  kListenId,
  kThreadsId,
  kMaxMapsId,
  kSsnTableId,
  kDataId,
};
constexpr OptionSpec kSpecs[] = {
    {"help", false, kHelpId, 'h'},
    {"version", false, kVersionId, 0},
    {"listen", true, kListenId, 0},
    {"threads", true, kThreadsId, 0},
    {"max-maps", true, kMaxMapsId, 0},
    {"ssn-table", true, kSsnTableId, 0},
    {"data", true, kDataId, 0},
};

struct Settings {
  std::optional<std::string> data;  // --data DIR
  std::string host = "127.0.0.1";
  int port = 8073;
  int threads = 64;
  ServeSettings service;
};

bool ParseCount(std::string_view text, int low, int high, int* value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() &&
         *value >= low && *value <= high;
}

// "ADDR:PORT" or "[ADDR]:PORT", ADDR a numeric IPv4 or IPv6 address.
bool ParseListen(std::string_view text, std::string* host, int* port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string_view addr = text.substr(0, colon);
  const bool bracketed = addr.size() >= 2 && addr.front() == '[' && addr.back() == ']';
  if (bracketed) addr = addr.substr(1, addr.size() - 2);
  unsigned char buffer[16];
  const std::string a(addr);
  const bool ok = bracketed ? inet_pton(AF_INET6, a.c_str(), buffer) == 1
                            : inet_pton(AF_INET, a.c_str(), buffer) == 1;
  if (!ok || !ParseCount(text.substr(colon + 1), 0, 65535, port)) return false;
  *host = a;
  return true;
}

// Writes `text` on standard output: 0, or 1 with the reason on standard
// error when it cannot be written (a full disk, a closed descriptor).
int WriteOut(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "hfpath: standard output: %s\n", std::strerror(errno));
  return 1;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "hfpath: %s\nTry 'hfpath serve --help'.\n", message.c_str());
  return 2;
}

// The connections accepted, waiting for one of `threads` workers.  The
// queue holds at most as many as there are workers: when it is full the
// accepting thread waits, and new connections wait in the kernel's backlog
// rather than in memory without bound.  shutdown() lets the workers finish
// what is queued.
class BoundedPool : public httplib::TaskQueue {
 public:
  explicit BoundedPool(size_t threads) : limit_(threads) {
    for (size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return jobs_.size() < limit_; });
    jobs_.push_back(std::move(fn));
    ready_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

 private:
  void Work() {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      room_.notify_one();
      job();
    }
  }

  const size_t limit_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

int Serve(int argc, char** argv) {
  std::vector<OptionArg> args;
  std::string message;
  if (!ParseOptions(argc, argv, kSpecs, &args, &message)) return UsageError(message);
  Settings settings;
  for (const OptionArg& arg : args) {
    switch (arg.id) {
      case kHelpId:
        return WriteOut(kHelp);
      case kVersionId:
        return WriteOut(std::string("hfpath-serve ") + HFPATH_VERSION + "\n");
      case kListenId:
        if (!ParseListen(arg.value, &settings.host, &settings.port)) {
          return UsageError(BadValue(arg, "not ADDR:PORT, a numeric address and "
                                          "a port 0 to 65535"));
        }
        break;
      case kThreadsId:
        if (!ParseCount(arg.value, 1, 1024, &settings.threads)) {
          return UsageError(BadValue(arg, "not a number of threads 1 to 1024"));
        }
        break;
      case kMaxMapsId:
        if (!ParseCount(arg.value, 1, 64, &settings.service.max_maps)) {
          return UsageError(BadValue(arg, "not a number of maps 1 to 64"));
        }
        break;
      case kSsnTableId: {
        // Read once here, so that a table that cannot be read or a bad row
        // stops the start rather than every request.
        std::string text, reason;
        SsnTable table;
        const std::string path(arg.value);
        if (path == "-" || !ReadWholeFile(path, -1, &text, &reason)) {
          return UsageError(BadValue(arg, path == "-" ? "not a file" : reason));
        }
        if (!ParseSsnTable(path, text, &table, &message)) return UsageError(message);
        settings.service.ssn_table = path;
        break;
      }
      case kDataId: {
        struct stat st;
        const std::string dir(arg.value);
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
          return UsageError(BadValue(arg, "not a folder"));
        }
        settings.data = dir;
        break;
      }
    }
  }

  // SIGINT and SIGTERM are taken by one thread with sigwait, so no handler
  // runs inside the library; every thread started from here inherits the
  // mask.  A client gone mid-answer must not end the program.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  const size_t threads = static_cast<size_t>(settings.threads);
  server.new_task_queue = [threads] { return new BoundedPool(threads); };
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(5);
  server.set_read_timeout(5);
  server.set_write_timeout(5);
  server.set_payload_max_length(0);  // no request has a body
  // The headers and the body go out in separate writes: without this the
  // body waits for the client's delayed acknowledgement of the headers.
  server.set_tcp_nodelay(true);
  int listen_fd = -1;
  server.set_socket_options([&listen_fd](int fd) {
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    listen_fd = fd;
  });
  // The ITU-R data, looked for once as predict looks for them, each month
  // loaded now so that no request waits for a file.
  const CommandEnv process = ProcessEnv();
  const ModelDataCache itu_data(
      FindItuData(settings.data ? &*settings.data : nullptr, process));
  if (itu_data.search().folder) {
    for (int month = 1; month <= 12; ++month) itu_data.Month(month);
  }
  settings.service.itu_data = &itu_data;
  Service service(settings.service);
  service.AddTo(&server);

  const bool bound = settings.port == 0
      ? (settings.port = server.bind_to_any_port(settings.host)) > 0
      : server.bind_to_port(settings.host, settings.port);
  if (!bound) {
    std::fprintf(stderr, "hfpath: serve: cannot listen on %s:%d\n",
                 Shown(settings.host).c_str(), settings.port);
    return 1;
  }
  // The library listens with a backlog of 5; a burst of dashboards connecting
  // at once gets the system's longest queue instead.
  if (listen_fd >= 0) listen(listen_fd, SOMAXCONN);

  std::atomic<bool> done{false};
  std::thread stopper([&] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    // stop() may come before the loop runs: ask until it has ended.
    while (!done) {
      server.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  const bool v6 = settings.host.find(':') != std::string::npos;
  std::fprintf(stderr, "hfpath serve: listening on http://%s%s%s:%d/\n",
               v6 ? "[" : "", settings.host.c_str(), v6 ? "]" : "", settings.port);
  std::fflush(stderr);
  const bool ok = server.listen_after_bind();
  done = true;
  // The stopper waits for a signal that may never come once the loop ended
  // by itself; send it one.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace hfpath

int main(int argc, char** argv) { return hfpath::Serve(argc, argv); }
