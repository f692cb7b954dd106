// WorkerPool (hfpath/hfpath.h): threads started once, woken for each call.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "hfpath/hfpath.h"

namespace hfpath {

namespace {

// Linux starts a new thread on its creator's processor.  There it waits
// for the creator's time slice to end and then shares the processor until
// the balancer moves it, milliseconds later: measured on two idle
// processors, the second thread of a one-hour map began 3 to 17 ms after
// the first, and the map took 2 to 4 % longer.  So each worker starts on
// the other processors of those the process may use (StartElsewhere, by
// its creator) and takes all of them back as it begins (TakeAllBack); from
// then on the kernel places it as it places any thread.  Elsewhere, and
// when the process has one processor, nothing is done.
class Placement {
 public:
#ifdef __linux__
  Placement() {
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof allowed_, &allowed_) != 0) return;
    others_ = allowed_;
    CPU_CLR(here, &others_);
    narrow_ = CPU_COUNT(&others_) > 0;
  }
  void StartElsewhere(std::thread& worker) const {
    if (narrow_) {
      pthread_setaffinity_np(worker.native_handle(), sizeof others_, &others_);
    }
  }
  void TakeAllBack() const {
    if (narrow_) sched_setaffinity(0, sizeof allowed_, &allowed_);
  }

 private:
  cpu_set_t allowed_{};
  cpu_set_t others_{};
  bool narrow_ = false;
#else
  void StartElsewhere(std::thread&) const {}
  void TakeAllBack() const {}
#endif
};

}  // namespace

// What the calling thread and the workers share.  One call at a time is
// posted: `work`, `count` and `run` are its task, `next` the first run not
// yet taken, `generation` tells a worker that a new call was posted.
struct WorkerPool::Shared {
  std::mutex turn;  // held by the calling thread for the whole of a call

  std::mutex mutex;  // guards everything below but `next`
  std::condition_variable posted;    // a call was posted, or stopping
  std::condition_variable finished;  // `active` fell to 0
  const std::function<void(std::size_t, std::size_t)>* work = nullptr;
  std::size_t count = 0;
  std::size_t run = 1;
  std::atomic<std::size_t> next{0};
  std::uint64_t generation = 0;
  int active = 0;  // workers inside the current call
  bool stopping = false;
  std::exception_ptr escaped;  // the first thing that escaped `work`

  std::vector<std::thread> workers;
  Placement placement;

  // Takes the next run until none is left.  What escapes `work` is kept
  // and ends the call: the runs not begun are left out.
  void TakeRuns() {
    try {
      for (;;) {
        const std::size_t begin = next.fetch_add(run);
        if (begin >= count) return;
        (*work)(begin, std::min(count, begin + run));
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!escaped) escaped = std::current_exception();
      next.store(count);
    }
  }

  // A worker's life: join each call posted while runs are left to take.
  // One that wakes after every run was handed out stays out of the call,
  // so the calling thread never waits for a worker the machine had no time
  // to wake.
  void Serve() {
    std::uint64_t seen = 0;
    // The creator holds the mutex until every worker is placed.
    std::unique_lock<std::mutex> lock(mutex);
    placement.TakeAllBack();
    for (;;) {
      posted.wait(lock, [&] { return stopping || generation != seen; });
      if (stopping) return;
      seen = generation;
      if (next.load() >= count) continue;
      ++active;
      lock.unlock();
      TakeRuns();
      lock.lock();
      if (--active == 0) finished.notify_one();
    }
  }
};

WorkerPool::WorkerPool(int threads) : shared_(std::make_unique<Shared>()) {
  const int wanted = std::max(threads, 1);
  shared_->workers.reserve(static_cast<std::size_t>(wanted - 1));
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  for (int t = 1; t < wanted; ++t) {
    try {
      shared_->workers.emplace_back([shared = shared_.get()] { shared->Serve(); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running do the work
    }
    shared_->placement.StartElsewhere(shared_->workers.back());
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->posted.notify_all();
  for (std::thread& worker : shared_->workers) worker.join();
}

int WorkerPool::threads() const {
  return static_cast<int>(shared_->workers.size()) + 1;
}

void WorkerPool::ForEachRun(
    std::size_t count, std::size_t run,
    const std::function<void(std::size_t begin, std::size_t end)>& work) {
  Shared& s = *shared_;
  const std::lock_guard<std::mutex> turn(s.turn);
  {
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.work = &work;
    s.count = count;
    s.run = std::max<std::size_t>(run, 1);
    s.next.store(0);
    s.escaped = nullptr;
    ++s.generation;
  }
  s.posted.notify_all();
  s.TakeRuns();
  // Every run is handed out now, so no worker joins any more: wait for
  // those inside.
  std::unique_lock<std::mutex> lock(s.mutex);
  s.finished.wait(lock, [&] { return s.active == 0; });
  s.work = nullptr;
  if (s.escaped) std::rethrow_exception(std::exchange(s.escaped, nullptr));
}

}  // namespace hfpath
