#pragma once

#include "fight/fight.h"
#include "game/acknowledgements.h"
#include "stage/platform.h"
#include "stage/stage.h"

namespace vantorra::game {

// The whole game: the Stage with both screens and every handler installed.
// The window shell and the headless runner each make one and launch it.
class Game {
 public:
  explicit Game(stage::Platform& platform);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The fight screen loads (its Load runs) and is shown: the first round starts.
  void launch() { stage_.launch(); }

  stage::Stage& stage() { return stage_; }
  fight::Fight& fight() { return fight_; }
  // Which players have acknowledged the waiting result, in a match (see Acknowledgements).
  Acknowledgements& acknowledgements() { return acknowledgements_; }
  const Acknowledgements& acknowledgements() const { return acknowledgements_; }

 private:
  stage::Stage stage_;
  fight::Fight fight_;
  Acknowledgements acknowledgements_;
};

}  // namespace vantorra::game
