// The floor: the least a C++ program here can do, print one line with the
// standard library.  bench/ratio.sh measures the program against it.
#include <iostream>

int main() {
  std::cout << "hfpath floor\n";
  return 0;
}
