#pragma once

#include <sstream>
#include <string>

#include "sim/runner.h"

namespace vantorra::testing {

// What one run of a script gave: its exit status and both output streams.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// A runner with its streams, at launch; scripts may be played on it one after another.
struct RunnerRig {
  std::ostringstream out;
  std::ostringstream err;
  sim::Runner runner{out, err};

  Outcome play(const std::string& script) {
    out.str("");
    err.str("");
    std::istringstream in(script);
    const int status = runner.run(in);
    return {status, out.str(), err.str()};
  }
  stage::Stage& stage() { return runner.game().stage(); }
};

}  // namespace vantorra::testing
