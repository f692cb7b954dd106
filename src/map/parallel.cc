#include "map/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace hfpath {

void ForEachRun(std::size_t count, std::size_t run, int jobs,
                const std::function<void(std::size_t begin, std::size_t end)>& work) {
  run = std::max<std::size_t>(run, 1);
  const std::size_t runs = (count + run - 1) / run;
  const std::size_t threads = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(jobs, 1)), 1, std::max<std::size_t>(runs, 1));
  // Each thread takes the next run until none is left.
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> escaped(threads);
  auto take = [&](std::size_t t) {
    try {
      for (;;) {
        const std::size_t begin = next.fetch_add(run);
        if (begin >= count) return;
        work(begin, std::min(count, begin + run));
      }
    } catch (...) {
      escaped[t] = std::current_exception();
      next.store(count);  // the others stop at their next run
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      workers.emplace_back(take, t);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running do the work
    }
  }
  take(0);
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& e : escaped) {
    if (e) std::rethrow_exception(e);
  }
}

}  // namespace hfpath
