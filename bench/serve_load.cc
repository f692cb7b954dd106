// The load of bench/serve.sh: CONNECTIONS clients, each on its own
// keep-alive connection to 127.0.0.1:PORT, asking TARGET again and again for
// SECONDS, each waiting for its whole answer before the next request (as a
// dashboard's back-end does).  Prints the requests answered per second and
// the latency percentiles.  A connection the service closes between two
// answers (its keep-alive limit) is opened again; a status other than 200,
// or a connection lost in the middle of an answer, is counted as failed and
// makes the exit status 1.
//
//   hfpath_serve_load PORT TARGET CONNECTIONS SECONDS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

enum class Read { kAnswer, kClosed, kCut };

// Reads one answer (headers and a Content-Length body) from `fd`: kClosed
// when the connection ends before its first byte, kCut within it.
// *status is its status code.
Read ReadAnswer(int fd, std::string* buffer, int* status) {
  size_t head_end;
  while ((head_end = buffer->find("\r\n\r\n")) == std::string::npos) {
    char piece[65536];
    const ssize_t n = read(fd, piece, sizeof piece);
    if (n <= 0) return buffer->empty() ? Read::kClosed : Read::kCut;
    buffer->append(piece, static_cast<size_t>(n));
  }
  *status = std::atoi(buffer->c_str() + 9);  // "HTTP/1.1 200"
  size_t length = 0;
  const size_t field = buffer->find("Content-Length: ");
  if (field != std::string::npos && field < head_end) {
    length = std::strtoul(buffer->c_str() + field + 16, nullptr, 10);
  }
  const size_t total = head_end + 4 + length;
  while (buffer->size() < total) {
    char piece[65536];
    const ssize_t n = read(fd, piece, sizeof piece);
    if (n <= 0) return Read::kCut;
    buffer->append(piece, static_cast<size_t>(n));
  }
  buffer->erase(0, total);
  return Read::kAnswer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s PORT TARGET CONNECTIONS SECONDS\n", argv[0]);
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const std::string request = std::string("GET ") + argv[2] +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const int connections = std::atoi(argv[3]);
  const double seconds = std::atof(argv[4]);

  std::atomic<bool> stop{false};
  std::atomic<long> failures{0};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(connections));
  std::vector<std::thread> clients;
  for (int i = 0; i < connections; ++i) {
    clients.emplace_back([&, i] {
      int fd = Connect(port);
      std::string buffer;
      std::vector<double>& mine = latencies[static_cast<size_t>(i)];
      while (!stop && fd >= 0) {
        const Clock::time_point start = Clock::now();
        int status = 0;
        const bool sent = write(fd, request.data(), request.size()) ==
                          static_cast<ssize_t>(request.size());
        const Read read = sent ? ReadAnswer(fd, &buffer, &status) : Read::kClosed;
        if (read == Read::kClosed) {  // the keep-alive limit: again
          close(fd);
          buffer.clear();
          fd = Connect(port);
          continue;
        }
        if (read == Read::kCut || status != 200) {
          ++failures;
          break;
        }
        mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start)
                           .count());
      }
      if (fd < 0) {
        ++failures;
      } else {
        close(fd);
      }
    });
  }
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (std::thread& client : clients) client.join();
  const double elapsed =
      std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> all;
  for (const std::vector<double>& mine : latencies) {
    all.insert(all.end(), mine.begin(), mine.end());
  }
  std::sort(all.begin(), all.end());
  auto percentile = [&](double p) {
    return all.empty() ? 0.0 : all[static_cast<size_t>(p * static_cast<double>(all.size() - 1))];
  };
  std::printf("%zu requests in %.2f s: %.0f requests/s; latency p50 %.0f us, "
              "p99 %.0f us, max %.0f us; %ld failed\n",
              all.size(), elapsed, static_cast<double>(all.size()) / elapsed,
              percentile(0.5), percentile(0.99), all.empty() ? 0.0 : all.back(),
              failures.load());
  return failures == 0 ? 0 : 1;
}
