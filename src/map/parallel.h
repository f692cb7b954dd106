// The map's own share of the work over a pool of threads: the grid's far
// ends, the cells' geometry and each hour's classes are worked out point by
// point, each point into its own slots, so the result never depends on the
// number of threads.
#ifndef MAP_PARALLEL_H_
#define MAP_PARALLEL_H_

#include <cstddef>
#include <functional>

namespace hfpath {

// Calls work(begin, end) for runs [begin, end) that together cover
// [0, count) once, on up to `jobs` threads (the calling one included, at
// least one).  Each run is at most `run` long.  What escapes `work` (only
// running out of memory should) is thrown here once every thread stopped.
void ForEachRun(std::size_t count, std::size_t run, int jobs,
                const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace hfpath

#endif  // MAP_PARALLEL_H_
