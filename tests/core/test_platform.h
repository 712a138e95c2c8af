#pragma once

#include <string>
#include <vector>

#include "stage/platform.h"

namespace vantorra::testing {

// A platform that remembers what the game told it: the texts of the results
// announced and how often the program was ended.
class RecordingPlatform : public stage::Platform {
 public:
  void announced(const std::string& text) override { messages.push_back(text); }
  void endProgram() override { ++endCalls; }

  std::vector<std::string> messages;
  int endCalls = 0;
};

}  // namespace vantorra::testing
