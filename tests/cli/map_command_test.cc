// The default number of threads of hfpath map: the processors this process
// may run on, as taskset sets them, not the whole machine.
#include "cli/map_command.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

TEST(AvailableProcessors, CountsTheAffinityMaskNotTheMachine) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(AvailableProcessors(), CPU_COUNT(&all));

  // In a child, so that this process keeps its processors: one, then the
  // first two this process has (as taskset -c 0,1 would give).
  for (int wanted : {1, 2}) {
    if (CPU_COUNT(&all) < wanted) continue;
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      cpu_set_t some;
      CPU_ZERO(&some);
      int taken = 0;
      for (int cpu = 0; cpu < CPU_SETSIZE && taken < wanted; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
          CPU_SET(cpu, &some);
          ++taken;
        }
      }
      if (sched_setaffinity(0, sizeof some, &some) != 0) _exit(100);
      _exit(AvailableProcessors());
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), wanted);
  }
}

}  // namespace
}  // namespace hfpath
