// The map's own share of the work over the engine's worker threads: the
// grid's far ends, the cells' geometry and each hour's classes are worked
// out point by point, each point into its own slots, so the result never
// depends on the number of threads.
#ifndef MAP_PARALLEL_H_
#define MAP_PARALLEL_H_

#include <cstddef>
#include <functional>

#include "hfpath/hfpath.h"

namespace hfpath {

// Calls work(begin, end) for runs [begin, end), each at most `run` long,
// that together cover [0, count) once: on the threads of `pool`, or on the
// calling thread alone when there is none.
void ForEachRun(WorkerPool* pool, std::size_t count, std::size_t run,
                const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace hfpath

#endif  // MAP_PARALLEL_H_
