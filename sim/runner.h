#pragma once

#include <deque>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "game/game.h"
#include "game/readable.h"
#include "script/command.h"
#include "training/room.h"

namespace vantorra::sim {

// Plays a script of key presses, clicks and waits against the game on the
// virtual clock, and checks or prints its state. Exit status: 0 when every
// expect held, 1 when one did not, 2 at once for a malformed script.
class Runner {
 public:
  Runner(std::ostream& out, std::ostream& err);
  ~Runner();

  // Plays one script on the game as it stands; the status and line numbers are this script's own.
  int run(std::istream& script);
  game::Game& game() { return *game_; }

 private:
  class SimPlatform;
  struct ScriptError {
    std::string message;
  };

  void execute(const script::Command& command);
  bool trainingLine(const std::string& text);
  void keyDown(int code);
  void keyUp(int code);
  void advance(long long ms);
  void takeStep(stage::VirtualTime step);
  void click(const std::string& name);
  void acknowledge(const script::Acknowledge& acknowledge);
  void expect(const script::Expect& expect);
  std::string readOrFail(const std::string& name) const;
  template <class T>
  T& object(const std::string& name, const char* kind) const;

  std::ostream& out_;
  std::ostream& err_;
  game::PlatformLog log_;
  std::unique_ptr<SimPlatform> platform_;
  std::unique_ptr<game::Game> game_;
  game::Readable readable_;
  std::map<std::string, std::string, std::less<>> atMessageBox_;
  std::map<std::string, stage::Snapshot, std::less<>> snapshots_;
  std::unique_ptr<training::Room> training_;  // after `training on`: keys and frames pass through the room
  stage::VirtualTime step_ = stage::kUnitsPerMs;
  bool acknowledgeLater_ = false;  // results wait for the script's acknowledge lines
  int lineNumber_ = 0;
  bool failed_ = false;
};

}  // namespace vantorra::sim
