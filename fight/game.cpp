/*
 * Builds a stage and a fight and installs only the fight screen's Load and meter handlers.
 */
#include "fight/game.h"

#include "fight/handlers.h"

namespace vantorra::fight {

Game::Game(stage::Platform& platform) : stage_(platform), fight_(stage_) {
  installLoad(fight_);
  installMeters(fight_);
}

}  // namespace vantorra::fight
