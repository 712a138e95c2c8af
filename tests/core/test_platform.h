#pragma once

#include <string>
#include <vector>

#include "stage/platform.h"

namespace vantorra::testing {

// A platform that remembers what the game asked of it: the texts of the
// message boxes and how often the program was ended.
class RecordingPlatform : public stage::Platform {
 public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void endProgram() override { ++endCalls; }

  std::vector<std::string> messages;
  int endCalls = 0;
};

}  // namespace vantorra::testing
