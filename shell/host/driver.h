#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stage/controls.h"

namespace vantorra::shell {

// How an online match ended, for the program that ran it.
struct MatchOutcome {
  int exitStatus = 0;
  std::string message;                  // for the player; empty: none
  bool shownInWindow = false;           // the match had started: the message goes in a box
  bool backToLocalGame = false;         // the program goes on with a game on this machine
  std::vector<std::string> savedFiles;  // the recording and dumps written after a desync
};

// The window's sound as a driver reaches it: the fight is listened to step by step.
struct FightSounds {
  std::function<void()> heard;           // a step was played: the fight's sounds of it
  std::function<void()> listenFromHere;  // the game jumped or launched: no blow nor fall in that
};

// A way of playing in the window: a local game, a replay, a match. The window
// keeps its comforts (its keys, the zoom, the sound, the move list, the
// recording) and asks its driver how the game moves.
class Driver {
 public:
  virtual ~Driver() = default;

  // The game launches, or a match starts waiting or joining: an outcome at once when it cannot.
  virtual std::optional<MatchOutcome> start() = 0;
  // One turn of the window's loop: the frames due, then the windows drawn.
  virtual void frame() = 0;
  // The input path holds keys for the game.
  virtual void keysArrived() = 0;
  // A click on a button of the game's screens.
  virtual void click(stage::CommandButton& button) = 0;
  // Whether the fight may pause or go on now; a refusal is the driver's to tell.
  virtual bool pauseAllowed(bool paused) = 0;
  // The window's close box or a signal.
  virtual void close() = 0;
};

}  // namespace vantorra::shell
