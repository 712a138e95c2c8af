#include <string>
#include <string_view>
#include <vector>

#include "fight/handlers.h"

namespace vantorra::fight {
namespace {

// A decided round: what the fight screen announces and the box says.
struct Outcome {
  RoundResult result;
  std::string_view winLabel;
  std::vector<std::pair<Side*, stage::Image*>> poses;  // shown in this order
  Side* emptiedBar;                                    // the knocked-out side's green bar
  std::string message;
};

// The objects the judge shows, hides and stops, found when the game is built.
struct JudgeObjects {
  stage::Label& winLabel;
  stage::Timer* meters[4];   // the judge's own timer and the meters' timers
  stage::Image* effects[4];  // both explosions and both tornadoes, hidden by the reset
};

// A knock-out is announced caption first, then the fallen pose and the empty
// bar; a result on time shows the winning pose or poses before the caption.
void announce(const JudgeObjects& objects, const Outcome& outcome) {
  stage::Label& winLabel = objects.winLabel;
  const bool knockOut = outcome.emptiedBar != nullptr;
  if (knockOut) winLabel.setCaption(outcome.winLabel);
  for (const auto& [side, pose] : outcome.poses) side->show(*pose);
  if (knockOut) {
    outcome.emptiedBar->healthBar.setWidth(0);
  } else {
    winLabel.setCaption(outcome.winLabel);
  }
}

constexpr std::int16_t kSlashAfterReset = 2;  // the next super slash of each side is two frames shorter

// The whole fight back to the start of a round. The back-forward states, the
// spin-kick and shock counters and the clock label are left as they are. The
// catalogue says which move and player timers the reset stops.
void resetRound(Fight& fight, const JudgeObjects& objects) {
  for (stage::Timer* meter : objects.meters) meter->setEnabled(false);
  for (Side* side : fight.sides()) {
    for (const catalogue::MoveRow& row : catalogue::kMoves) {
      if (row.resetStops) side->timer(row.move).setEnabled(false);
    }
    for (const catalogue::PlayerTimerRow& row : catalogue::kPlayerTimers) {
      if (row.resetStops) side->timer(row.timer).setEnabled(false);
    }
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
    side->cpuButton.setCaption(side->toComputerCaption);
  }
  fight.state.TimeLimit = 99;
  for (stage::Image* effect : objects.effects) effect->setVisible(false);
  fight.screen.setBackColor(stage::colors::kWhite);
  objects.winLabel.setCaption("");
  for (stage::Timer* meter : objects.meters) meter->setEnabled(true);
}

// The announcement stays visible behind the box; the clock stands still until
// the players acknowledge the box, and the round's reset comes after that.
void decide(Fight& fight, const JudgeObjects& objects, const Outcome& outcome) {
  announce(objects, outcome);
  fight.verdict.waiting = static_cast<std::int16_t>(outcome.result);
  fight.stage.announce(outcome.message);
}

}  // namespace

void installJudge(Fight& fight) {
  Side* p1 = &fight.left;
  Side* p2 = &fight.right;
  stage::Image* fallen1 = &p1->pose("Fall2");
  stage::Image* fallen2 = &p2->pose("Fall2");
  stage::Image* winner1 = &p1->pose("Win");
  stage::Image* winner2 = &p2->pose("Win");
  const Outcome p2KnockOut{RoundResult::Player2KnockOut, "Player 2 Wins!", {{p1, fallen1}}, p1, "Player 2 Wins"};
  const Outcome p1KnockOut{RoundResult::Player1KnockOut, "Player 1 Wins!", {{p2, fallen2}}, p2, "Player 1 WINS!"};
  const Outcome p1OnTime{
      RoundResult::Player1OnTime, "Player 1 Wins!", {{p1, winner1}}, nullptr, "Time's Up. Player 1 WINS!"};
  const Outcome p2OnTime{
      RoundResult::Player2OnTime, "Player 2 Wins!", {{p2, winner2}}, nullptr, "Time's Up. Player 2 WINS!"};
  const Outcome draw{RoundResult::Draw, "Draw", {{p2, winner2}, {p1, winner1}}, nullptr, "Time's Up. DRAW"};
  stage::Timer& death = fight.timer("DeathTimer");
  const JudgeObjects objects{
      fight.label("WinLabel"),
      {&death, &fight.timer("HealthUpdateTimer"), &fight.timer("FatalityUpdateTimer"), &fight.timer("TimeLimitTimer")},
      {&fight.image("LeftExplode"), &fight.image("RightExplode"), &fight.image("Tornado1"), &fight.image("Tornado2")}};

  fight.stage.onAcknowledge = [&fight, objects] {
    fight.verdict = {};
    resetRound(fight, objects);
  };
  // The reset that follows each outcome refills both healths and the clock,
  // so one tick decides at most one round; when both healths are gone at
  // once, Player 2 wins.
  death.onTick = [&fight, objects, p2KnockOut, p1KnockOut, p1OnTime, p2OnTime, draw] {
    FightState& s = fight.state;
    if (s.Player1healthInt < 1) {
      decide(fight, objects, p2KnockOut);
    } else if (s.Player2healthInt < 1) {
      decide(fight, objects, p1KnockOut);
    } else if (s.TimeLimit < 1) {
      if (s.Player1healthInt > s.Player2healthInt) {
        decide(fight, objects, p1OnTime);
      } else if (s.Player1healthInt < s.Player2healthInt) {
        decide(fight, objects, p2OnTime);
      } else {
        decide(fight, objects, draw);
      }
    }
  };
}

}  // namespace vantorra::fight
