#pragma once

#include <string>
#include <vector>

#include "stage/platform.h"

namespace vantorra::testing {

// A platform that remembers what the game asked of it: the texts of the
// message boxes, how often the program was ended; its random source is the
// game's own fixed sequence.
class RecordingPlatform : public stage::Platform {
 public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  double nextRandom() override { return random_.next(); }
  void endProgram() override { ++endCalls; }

  std::vector<std::string> messages;
  int endCalls = 0;

 private:
  stage::FixedSequenceRandom random_;
};

}  // namespace vantorra::testing
