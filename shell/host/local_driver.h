#pragma once

#include <functional>

#include "game/game.h"
#include "shell/host/driver.h"
#include "shell/host/host_loop.h"
#include "shell/input/input_path.h"
#include "shell/session/tape_deck.h"
#include "shell/training/training_driver.h"
#include "shell/view/game_windows.h"

namespace vantorra::shell {

// The window's parts a game on this machine plays in.
struct LocalPlay {
  game::Game& game;
  GameWindows& windows;
  HostLoop& loop;
  InputPath& input;
  TapeDeck& deck;
  TrainingDriver& training;  // hands the keys and frames through the training room once it is on
  FightSounds sounds;
  std::function<bool()> paused;  // the fight is paused
  std::function<void()> endProgram;
};

// A game on this machine: the keyboard, the controllers and the mouse play
// both fighters, one fixed step per frame real time asks for. A decided
// round's step is held while its result box shows; every round is recorded.
class LocalDriver : public Driver {
 public:
  explicit LocalDriver(LocalPlay play) : play_(std::move(play)) {}

  std::optional<MatchOutcome> start() override;
  void frame() override;
  void keysArrived() override;
  void click(stage::CommandButton& button) override;
  bool pauseAllowed(bool) override { return true; }
  void close() override;

 protected:
  // Keys and clicks wait while a handler runs (they never overlap) and while a result waits.
  bool gameListening() { return !play_.game.stage().clock().inTick() && !play_.game.stage().messageWaiting(); }
  // One step of the game, heard and recorded.
  void step();
  // The player closed the result box: the game goes on.
  virtual void acknowledge();

  // Where a replay plays into the game. The game launched: the rounds before the one shown play at once.
  virtual void launched() {}
  // The frames real time asks for.
  virtual int framesDue() { return play_.loop.stepsDue(); }
  // Before each step of a frame: false when the game stays where it is.
  virtual bool stepsOn() { return true; }
  // After the frame's steps.
  virtual void stepped() {}
  // Whether the keyboard plays at all, and whether it plays the fighter the key is for.
  virtual bool keysPlay() { return true; }
  virtual bool keyboardPlays(int /*keyCode*/) { return true; }
  // A result held for its recorded acknowledge: the game plays on under its box.
  virtual bool resultsWaitForRecording() { return false; }

  LocalPlay play_;

 private:
  // The step that decided a round is held: its recording is saved and the result shown.
  void resultWaits();
};

}  // namespace vantorra::shell
