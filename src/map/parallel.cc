/*
 * Splits a count into runs for a pool or a plain loop.
 */
#include "map/parallel.h"

#include <algorithm>

namespace hfpath {

void ForEachRun(WorkerPool* pool, std::size_t count, std::size_t run,
                const std::function<void(std::size_t begin, std::size_t end)>& work) {
  if (pool != nullptr) {
    pool->ForEachRun(count, run, work);
    return;
  }
  // With a run of 0, begin would stand still and the loop would not end.
  run = std::max<std::size_t>(run, 1);
  for (std::size_t begin = 0; begin < count; begin += run) {
    work(begin, std::min(count, begin + run));
  }
}

}  // namespace hfpath
