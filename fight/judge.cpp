#include <string_view>
#include <vector>

#include "fight/handlers.h"

namespace vantorra::fight {
namespace {

// A decided round: what the fight screen announces and the box says.
struct Outcome {
  RoundResult result;
  std::string_view winLabel;
  std::vector<std::pair<Side*, std::string_view>> poses;  // shown in this order
  Side* emptiedBar;                                       // the knocked-out side's green bar
  std::string_view message;
};

// A knock-out is announced caption first, then the fallen pose and the empty
// bar; a result on time shows the winning pose or poses before the caption.
void announce(Fight& fight, const Outcome& outcome) {
  stage::Label& winLabel = fight.label("WinLabel");
  const bool knockOut = outcome.emptiedBar != nullptr;
  if (knockOut) winLabel.setCaption(std::string(outcome.winLabel));
  for (const auto& [side, pose] : outcome.poses) side->show(side->pose(pose));
  if (knockOut) {
    outcome.emptiedBar->healthBar.setWidth(0);
  } else {
    winLabel.setCaption(std::string(outcome.winLabel));
  }
}

// Every move and reaction timer of a side; the reset stops them all. The spin
// kick and the shock are left running: they stop themselves at their next
// tick, finding the fighter standing.
constexpr std::string_view kStoppedMoveTimers[] = {
    "PunchTimer",      "KickTimer",         "CutTimer",           "WeakKickTimer",  "LowCutTimer",     "LowKickTimer",
    "HurtTimer",       "FallTimer",         "BlockTimer",         "PowerTimer",     "GrabTimer",       "ThrowTimer",
    "KickThrowTimer",  "FloatForwardTimer", "FloatBackwardTimer", "FlipTimer",      "MultiKickTimer",  "FireBallTimer",
    "ProjectileTimer", "BallTimer",         "SuperSlashTimer",    "SuperSpinTimer", "SuperComboTimer",
};
// The key-sequence timers the reset stops; the third super-sequence timer runs on.
constexpr std::string_view kStoppedPlayerTimers[] = {
    "CPU#Timer", "Player#KeyTimer1", "Player#KeyTimer2", "Player#KeyDown1", "Player#KeyDown2", "Player#ThrowKey1",
};
constexpr std::string_view kMeterTimers[] = {"DeathTimer", "HealthUpdateTimer", "FatalityUpdateTimer",
                                             "TimeLimitTimer"};
constexpr std::int16_t kSlashAfterReset = 2;  // the next super slash of each side is two frames shorter

// The whole fight back to the start of a round. The back-forward states, the
// spin-kick and shock counters and the clock label are left as they are.
void resetRound(Fight& fight) {
  for (std::string_view name : kMeterTimers) fight.timer(name).setEnabled(false);
  for (Side* side : fight.sides()) {
    for (std::string_view name : kStoppedMoveTimers) side->timer(name).setEnabled(false);
    for (std::string_view name : kStoppedPlayerTimers) side->playerObject<stage::Timer>(name).setEnabled(false);
  }
  fight.stage.show(fight.stage.title());
  fight.stage.hide(fight.screen);
  for (Side* side : fight.sides()) {
    side->show(side->stand);
    side->fighter.setLeft(side->startLeft);
    side->fillMeters();
    side->combo = 0;
    side->tornado = 0;
    side->floatSteps = 0;
    side->slash = kSlashAfterReset;
    side->superState = 0;
    side->forwardFlag = 0;
    side->ball.setLeft(side->parkedBall);  // its visibility stays as it is
    side->fireBall.setLeft(side->parkedFireBall);
    side->fireBall.setVisible(false);
    side->playerObject<stage::CommandButton>("Player#CPUButton").setCaption(side->player("Player # CPU"));
  }
  fight.state.TimeLimit = 99;
  for (std::string_view name : {"LeftExplode", "RightExplode", "Tornado1", "Tornado2"}) {
    fight.image(name).setVisible(false);
  }
  fight.screen.setBackColor(stage::colors::kWhite);
  fight.label("WinLabel").setCaption("");
  for (std::string_view name : kMeterTimers) fight.timer(name).setEnabled(true);
}

// The announcement stays visible behind the box; the clock stands still until
// the players acknowledge the box, and the round's reset comes after that.
void decide(Fight& fight, const Outcome& outcome) {
  announce(fight, outcome);
  fight.verdict.waiting = static_cast<std::int16_t>(outcome.result);
  fight.stage.announce(std::string(outcome.message));
}

}  // namespace

void installJudge(Fight& fight) {
  Side* p1 = &fight.left;
  Side* p2 = &fight.right;
  const Outcome p2KnockOut{RoundResult::Player2KnockOut, "Player 2 Wins!", {{p1, "Fall2"}}, p1, "Player 2 Wins"};
  const Outcome p1KnockOut{RoundResult::Player1KnockOut, "Player 1 Wins!", {{p2, "Fall2"}}, p2, "Player 1 WINS!"};
  const Outcome p1OnTime{
      RoundResult::Player1OnTime, "Player 1 Wins!", {{p1, "Win"}}, nullptr, "Time's Up. Player 1 WINS!"};
  const Outcome p2OnTime{
      RoundResult::Player2OnTime, "Player 2 Wins!", {{p2, "Win"}}, nullptr, "Time's Up. Player 2 WINS!"};
  const Outcome draw{RoundResult::Draw, "Draw", {{p2, "Win"}, {p1, "Win"}}, nullptr, "Time's Up. DRAW"};

  fight.stage.onAcknowledge = [&fight] {
    fight.verdict = {};
    resetRound(fight);
  };
  // The reset that follows each outcome refills both healths and the clock,
  // so one tick decides at most one round; when both healths are gone at
  // once, Player 2 wins.
  fight.timer("DeathTimer").onTick = [&fight, p2KnockOut, p1KnockOut, p1OnTime, p2OnTime, draw] {
    FightState& s = fight.state;
    if (s.Player1healthInt < 1) {
      decide(fight, p2KnockOut);
    } else if (s.Player2healthInt < 1) {
      decide(fight, p1KnockOut);
    } else if (s.TimeLimit < 1) {
      if (s.Player1healthInt > s.Player2healthInt) {
        decide(fight, p1OnTime);
      } else if (s.Player1healthInt < s.Player2healthInt) {
        decide(fight, p2OnTime);
      } else {
        decide(fight, draw);
      }
    }
  };
}

}  // namespace vantorra::fight
