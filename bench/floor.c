/* The floor: the least a process here can do besides nothing at all, print
   one line with the C library.  Linked statically, as hfpath is, so that
   bench/ratio.sh can say how far hfpath is from the cheapest program. */
#include <stdio.h>

int main(void) {
  puts("hfpath floor");
  return 0;
}
