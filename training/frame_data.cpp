#include "training/frame_data.h"

#include <algorithm>

#include "control/keys.h"
#include "game/game.h"
#include "training/fighter_state.h"
#include "training/framed_moves.h"
#include "training/player_keys.h"

namespace vantorra::training {
namespace {

using control::KeyRole;

enum class Guard { Stand, Duck, Block };

constexpr int kMostFrames = 600;     // ten seconds: the slowest move has played out long before
constexpr int kQuietFrames = 30;     // half a second of both fighters free ends a bout early
constexpr int kAttackerLeft = 3000;  // where a round starts Player 1
constexpr int kFarthestGap = 5000;   // Player 2 at its edge behind
constexpr int kAway = 20000;         // out of every blow's and flyer's reach
constexpr int kNeverArrives = kMostFrames + 1;

// One frame of a bout as it stood at the frame's end.
struct FrameRecord {
  bool healthFell = false;  // during this frame
  bool attackerFree = false;
  bool attackerThreatens = false;
  bool defenderFree = false;
  bool defenderBlocks = false;
};

struct Bout {
  std::vector<FrameRecord> frames;  // frames[0] is frame 1

  const FrameRecord& at(int frame) const { return frames[static_cast<std::size_t>(frame - 1)]; }
  int length() const { return static_cast<int>(frames.size()); }
  std::optional<int> firstHit() const {
    for (int f = 1; f <= length(); ++f) {
      if (at(f).healthFell) return f;
    }
    return std::nullopt;
  }
  std::optional<int> lastHit() const {
    for (int f = length(); f >= 1; --f) {
      if (at(f).healthFell) return f;
    }
    return std::nullopt;
  }
  // The first frame from `from` on at whose start the fighter can act.
  template <class Free>
  int actsFrom(int from, Free free) const {
    for (int f = from; f <= length(); ++f) {
      if (free(at(f))) return f + 1;
    }
    return length() + 1;
  }
};

// The game at a standing start, played again from its snapshot for every bout.
class Bench {
 public:
  Bench() : game_(platform_) {
    game_.launch();
    game_.stage().save(start_);
  }

  // Plays a move from frame 1; the defender stands away from the fight until
  // the start of frame `arrivesAt`, then at `gap` in front of the attacker.
  // Ends after `lastFrame`, or early once the hit is in (`untilHit`) or both
  // fighters have been free a while.
  Bout play(const FramedMove& move, int gap, Guard guard, int arrivesAt = 1, int lastFrame = kMostFrames,
            bool untilHit = false) {
    stage::Stage& stage = game_.stage();
    fight::Fight& fight = game_.fight();
    const fight::Side& attacker = fight.left;
    const fight::Side& defender = fight.right;
    stage.restore(start_);
    const int place = kAttackerLeft + gap;
    attacker.fighter.setLeft(kAttackerLeft);
    defender.fighter.setLeft(arrivesAt <= 1 ? place : kAttackerLeft + kAway);
    if (guard == Guard::Duck) stage.keyDown(keyFor(control::kPlayer2Keys, KeyRole::Duck));
    for (KeyRole role : move.keys) {
      const int code = keyFor(control::kPlayer1Keys, role);
      stage.keyDown(code);
      // The duck key stays down through a low strike.
      if (!(move.ducked && role == KeyRole::Duck)) stage.keyUp(code);
    }
    Bout bout;
    bool attackerWasBusy = false;
    int quiet = 0;
    for (int frame = 1; frame <= lastFrame; ++frame) {
      if (frame == arrivesAt && arrivesAt > 1) defender.fighter.setLeft(place);
      if (guard == Guard::Block && canAct(defender) && threatens(attacker)) {
        const int block = keyFor(control::kPlayer2Keys, KeyRole::Block);
        stage.keyDown(block);
        stage.keyUp(block);
      }
      const std::int16_t health = defender.health;
      stage.advance(stage::kUnitsPerFrame);
      while (stage.messageWaiting()) stage.acknowledge();
      FrameRecord record{defender.health < health, canAct(attacker), threatens(attacker), canAct(defender),
                         defender.shows(defender.block)};
      bout.frames.push_back(record);
      if (untilHit && record.healthFell) break;
      attackerWasBusy = attackerWasBusy || !record.attackerFree;
      const bool calm = attackerWasBusy && record.attackerFree && !hasFlyer(attacker) && record.defenderFree;
      quiet = calm ? quiet + 1 : 0;
      if (quiet >= kQuietFrames) break;
    }
    return bout;
  }

 private:
  stage::QuietPlatform platform_;
  game::Game game_;
  stage::Snapshot start_;
};

FrameData measure(Bench& bench, const FramedMove& move) {
  FrameData row{move.name, rolesOf(move)};
  // The nearest distance at which it lands, on a standing defender or else a ducked one.
  // Fighters walk no nearer than the nearest gap; a move that needs them
  // nearer (a knock-back or a dash brings them so) is tried there last.
  std::vector<int> gaps;
  for (int gap = fight::kNearestGap; gap <= kFarthestGap; gap += fight::kStep) gaps.push_back(gap);
  for (int gap = fight::kNearestGap - fight::kStep; gap > 0; gap -= fight::kStep) gaps.push_back(gap);
  std::optional<Guard> guard;
  for (int gap : gaps) {
    for (Guard g : {Guard::Stand, Guard::Duck}) {
      if (bench.play(move, gap, g, 1, kMostFrames, true).firstHit()) {
        guard = g;
        row.gap = gap;
        break;
      }
    }
    if (guard) break;
  }
  if (!guard) return row;
  row.lands = true;

  const Bout hit = bench.play(move, row.gap, *guard);
  row.startup = hit.firstHit();

  // The frames in which it can land: the defender arrives at the start of
  // each frame in turn, having stood away before, and is struck in it or not.
  const Bout whiff = bench.play(move, row.gap, *guard, kNeverArrives);
  int threatensUntil = 1;
  for (int f = 1; f <= whiff.length(); ++f) {
    if (whiff.at(f).attackerThreatens) threatensUntil = f + 1;
  }
  int active = 0;
  int lastActive = *row.startup;
  for (int f = *row.startup; f <= threatensUntil; ++f) {
    const Bout late = bench.play(move, row.gap, *guard, f, f);
    if (late.length() == f && late.at(f).healthFell) {
      ++active;
      lastActive = f;
    }
  }
  // A hold decides whether it lands when it takes the opponent, and strikes
  // later: it has the one frame of its blow.
  if (active == 0) {
    active = 1;
    lastActive = *row.startup;
  }
  row.active = active;

  const int attackerActs = hit.actsFrom(lastActive, [](const FrameRecord& r) { return r.attackerFree; });
  row.recovery = attackerActs - lastActive - 1;
  const int lastHit = *hit.lastHit();
  row.onHit = hit.actsFrom(lastHit, [](const FrameRecord& r) { return r.defenderFree; }) -
              hit.actsFrom(lastHit, [](const FrameRecord& r) { return r.attackerFree; });

  const Bout blocked = bench.play(move, row.gap, Guard::Block);
  const std::optional<int> firstBlocked = blocked.firstHit();
  row.blockable = firstBlocked && blocked.at(*firstBlocked).defenderBlocks;
  if (row.blockable) {
    const int lastBlocked = *blocked.lastHit();
    row.onBlock = blocked.actsFrom(lastBlocked, [](const FrameRecord& r) { return r.defenderFree; }) -
                  blocked.actsFrom(lastBlocked, [](const FrameRecord& r) { return r.attackerFree; });
  }
  return row;
}

std::string number(std::optional<int> value, const FrameData& row) {
  if (!row.lands) return "does not land";
  return value ? std::to_string(*value) : "";
}

std::string signedNumber(int value) {
  std::string text = value > 0 ? "+" : "";
  return text.append(std::to_string(value));
}

// A CSV field: quoted when it holds a comma or a quote.
std::string field(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

}  // namespace

std::vector<FrameData> computeFrameData() {
  Bench bench;
  std::vector<FrameData> table;
  for (const FramedMove& move : framedMoves()) table.push_back(measure(bench, move));
  return table;
}

std::string startupText(const FrameData& row) { return number(row.startup, row); }
std::string activeText(const FrameData& row) { return number(row.active, row); }
std::string recoveryText(const FrameData& row) { return number(row.recovery, row); }
std::string onHitText(const FrameData& row) {
  if (!row.lands || !row.onHit) return number(row.onHit, row);
  return signedNumber(*row.onHit);
}
std::string onBlockText(const FrameData& row) {
  if (!row.lands) return number(row.onBlock, row);
  if (!row.blockable) return "unblockable";
  return signedNumber(*row.onBlock);
}

std::string frameDataCsv(const std::vector<FrameData>& table) {
  std::string csv = std::string(kFrameDataHeader) + '\n';
  for (const FrameData& row : table) {
    for (const std::string& cell : {field(row.move), field(row.keys), startupText(row), activeText(row),
                                    recoveryText(row), onHitText(row), onBlockText(row)}) {
      csv += cell + ',';
    }
    csv.back() = '\n';  // the last comma ends the line instead
  }
  return csv;
}

}  // namespace vantorra::training
