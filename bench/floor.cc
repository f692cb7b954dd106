// One line printed with <iostream>, linked as a C++ program usually is:
// bench/ratio.sh shows it beside the two floors (/bin/true and floor.c) for
// comparison with what a plain C++ program costs here.
#include <iostream>

int main() {
  std::cout << "hfpath floor\n";
  return 0;
}
