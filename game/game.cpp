/*
 * Builds the whole game: the stage, the fight, acknowledgements kept in snapshots, and the
 * handlers of both screens.
 */
#include "game/game.h"

#include "control/keyboard.h"
#include "cpu/cpu.h"
#include "fight/handlers.h"
#include "moves/moves.h"
#include "title/title.h"

namespace vantorra::game {

// fight_ is built from stage_, which works because stage_ is declared first and so constructed
// first.
Game::Game(stage::Platform& platform) : stage_(platform), fight_(stage_) {
  stage_.keepInSnapshots<Acknowledgements>(
      acknowledgements_, [](const Acknowledgements& a, const Acknowledgements& b) { return firstDifference(a, b); });
  fight::installLoad(fight_);
  fight::installMeters(fight_);
  // The judge sets the stage's onAcknowledge handler, which clears the verdict and resets the
  // round.
  fight::installJudge(fight_);
  control::Keyboard::install(fight_);
  moves::installBasicStrikes(fight_);
  moves::installReactions(fight_);
  moves::installGrabThrows(fight_);
  moves::installFloatDashes(fight_);
  moves::installAcrobatics(fight_);
  moves::installSuperMoves(fight_);
  moves::installTornadoFollowers(fight_);
  moves::installProjectiles(fight_);
  moves::installShock(fight_);
  cpu::installButtons(fight_);
  cpu::installControllers(fight_);
  title::install(stage_);
}

}  // namespace vantorra::game
