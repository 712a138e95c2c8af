#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stage/clock.h"
#include "tape/tape.h"

namespace vantorra::shell {

// Keeps every key and click the game received since launch, each at the
// virtual time it arrived, and writes them as a script for the headless
// runner. The random source is never seeded, so the same input from launch
// draws the same numbers: played from launch, the script brings the game to
// the same state, whatever rounds came before the one worth keeping.
class SessionRecorder {
 public:
  void keyDown(stage::VirtualTime at, int keyCode);
  void keyUp(stage::VirtualTime at, int keyCode);
  void click(stage::VirtualTime at, std::string_view button);
  // A round starts: at launch and at every click on FIGHT.
  void roundStarted(stage::VirtualTime at);

  int rounds() const { return rounds_; }
  // The whole session up to end (the result of the round started last).
  std::string script(stage::VirtualTime end) const;

 private:
  struct Kept {
    stage::VirtualTime at;
    tape::Entry entry;
    std::string note;  // a comment instead of the entry
  };

  std::vector<Kept> kept_;
  int rounds_ = 0;
};

}  // namespace vantorra::shell
