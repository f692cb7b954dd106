#include "console/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace hfpath {

int OpenNullOntoClosedStandardDescriptors() {
  int closed = 0;
  // open(2) returns the lowest free descriptor, so going up from 0 puts
  // each /dev/null exactly on the closed one.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed |= 1 << fd;
    // Without /dev/null the descriptor stays closed; nothing better is
    // left to do.
    (void)open("/dev/null", O_RDWR);
  }
  return closed;
}

}  // namespace hfpath
