// WorkerPool: every index once, whatever the threads and runs; what escapes
// a run reaches the caller and leaves the pool usable; callers take turns.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "hfpath/hfpath.h"

namespace hfpath {
namespace {

// How often each index of [0, count) was handed out.
std::vector<int> Coverage(WorkerPool& pool, std::size_t count, std::size_t run) {
  std::vector<std::atomic<int>> seen(count);
  pool.ForEachRun(count, run, [&](std::size_t begin, std::size_t end) {
    EXPECT_LT(begin, end);
    EXPECT_LE(end - begin, std::max<std::size_t>(run, 1));
    for (std::size_t i = begin; i < end; ++i) ++seen[i];
  });
  std::vector<int> out;
  for (const auto& s : seen) out.push_back(s.load());
  return out;
}

TEST(WorkerPool, HandsOutEveryIndexOnce) {
  struct Case {
    int threads;
    std::size_t count, run;
  };
  for (const Case c : {Case{1, 10, 3}, Case{2, 0, 4}, Case{2, 1, 1},
                       Case{3, 1000, 7}, Case{8, 5, 100}, Case{4, 64, 0},
                       Case{0, 9, 2}}) {
    WorkerPool pool(c.threads);
    EXPECT_EQ(pool.threads(), std::max(c.threads, 1));
    // The same pool for call after call.
    for (int call = 0; call < 3; ++call) {
      EXPECT_EQ(Coverage(pool, c.count, c.run), std::vector<int>(c.count, 1))
          << c.threads << " threads, " << c.count << " in runs of " << c.run;
    }
  }
}

TEST(WorkerPool, WhatEscapesARunReachesTheCallerAndThePoolGoesOn) {
  for (const int threads : {1, 4}) {
    WorkerPool pool(threads);
    std::atomic<int> runs{0};
    EXPECT_THROW(pool.ForEachRun(10000, 1,
                                 [&](std::size_t begin, std::size_t) {
                                   ++runs;
                                   if (begin == 5) throw std::bad_alloc();
                                 }),
                 std::bad_alloc);
    // On the calling thread alone the runs are taken in order, so those
    // after the one that threw are left out (with more threads, how many
    // others began meanwhile depends on the machine).
    if (threads == 1) {
      EXPECT_EQ(runs.load(), 6);
    }
    EXPECT_EQ(Coverage(pool, 500, 3), std::vector<int>(500, 1)) << threads;
  }
}

TEST(WorkerPool, CallersOnSeveralThreadsTakeTurns) {
  WorkerPool pool(3);
  std::vector<std::vector<int>> got(4);
  std::vector<std::thread> callers;
  for (std::size_t t = 0; t < got.size(); ++t) {
    callers.emplace_back([&, t] {
      for (int call = 0; call < 20; ++call) got[t] = Coverage(pool, 300 + t, 5);
    });
  }
  for (std::thread& c : callers) c.join();
  for (std::size_t t = 0; t < got.size(); ++t) {
    EXPECT_EQ(got[t], std::vector<int>(300 + t, 1)) << t;
  }
}

}  // namespace
}  // namespace hfpath
