#include <cstring>
#include <fstream>
#include <iostream>

#include "sim/runner.h"

// vantorra-sim [FILE]: plays a script against the game on a virtual clock.
int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: vantorra-sim [FILE]\n";
    return 2;
  }
  vantorra::sim::Runner runner(std::cout, std::cerr);
  if (argc == 1) return runner.run(std::cin);
  std::ifstream file(argv[1]);
  if (!file) {
    std::cerr << "line 0: cannot read " << argv[1] << ": " << std::strerror(errno) << '\n';
    return 2;
  }
  return runner.run(file);
}
