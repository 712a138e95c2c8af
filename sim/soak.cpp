/*
 * Runs computer-against-computer rounds on one game in fixed clock steps and tallies how they end,
 * while a PoseWatch looks for fighters kept out of their stand pose too long. soak builds the game
 * on a SoakPlatform and hands both sides to the computer. Each step it advances the stage, closes
 * any waiting result at once and passes the new time to the watch. On a result it counts it,
 * clicks the title's HumanHuman button and hands both sides over again. PoseWatch keeps one record
 * per side: when its spell out of the stand pose began, and whether that spell was reported held
 * or stuck.
 */
#include "sim/soak.h"

#include <algorithm>
#include <iomanip>
#include <limits>
#include <string_view>

#include "game/game.h"

namespace vantorra::sim {
namespace {

// A round still without a result this long after its start stops the soak with a failure.
constexpr stage::VirtualTime kLongestRound = stage::milliseconds(600'000);  // a round ends on time after 138.6 s
// printPoses lists at most this many entries of one list and only counts the rest.
constexpr std::size_t kListedAtMost = 20;

// Every result the judge gives, as the report names it.
constexpr std::pair<fight::RoundResult, std::string_view> kResultNames[] = {
    {fight::RoundResult::Player1KnockOut, "Player 1 by knock-out"},
    {fight::RoundResult::Player2KnockOut, "Player 2 by knock-out"},
    {fight::RoundResult::Player1OnTime, "Player 1 on time"},
    {fight::RoundResult::Player2OnTime, "Player 2 on time"},
    {fight::RoundResult::Draw, "draw"},
};

// SplitMix64: a whole sequence from one 64-bit seed, the same on every machine.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
  double next() {
    // Each draw moves the state on by a fixed step and mixes the new state, so the whole sequence
    // depends only on the seed.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    // The top 53 bits, scaled by 2^-53, give a double in [0, 1).
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_;
};

// Draws the soak's own sequence, if seeded, and notes the game's end.
class SoakPlatform : public stage::Platform {
 public:
  explicit SoakPlatform(std::optional<std::uint64_t> seed) {
    // Without a seed, seeded_ stays empty, so scriptedRandom returns nullopt and the game keeps
    // its own draws.
    if (seed) seeded_.emplace(*seed);
  }
  // A seed replaces the game's fixed sequence for the whole soak.
  std::optional<double> scriptedRandom() override {
    if (seeded_) return seeded_->next();
    return std::nullopt;
  }
  // soak reads ended after each step and stops with a failure once it is set.
  void endProgram() override { ended = true; }

  bool ended = false;

 private:
  std::optional<SeededRandom> seeded_;
};

// True only when every side's Computer timer is enabled; soak checks this before each step as the
// sign that the CPU buttons took effect.
bool bothControllersOn(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    if (!side->timer(catalogue::PlayerTimer::Computer).enabled()) return false;
  }
  return true;
}

// Clicks go through the stage as a person's would, so each button's own handler does the
// hand-over.
void handBothToTheComputer(game::Game& game) {
  for (const fight::Side* side : game.fight().sides()) {
    game.stage().click(side->cpuButton);
  }
}

// One second is milliseconds(1000) = 60 000 units, so 90 000 units give 1.5.
double seconds(stage::VirtualTime time) { return static_cast<double>(time) / stage::milliseconds(1000); }

// With 25 poses this prints the count, 20 lines and then "and 5 more".
void printPoses(std::ostream& out, const char* heading, const std::vector<LongPose>& poses, const char* why) {
  out << heading << ": " << poses.size() << '\n';
  for (std::size_t i = 0; i < poses.size() && i < kListedAtMost; ++i) {
    const LongPose& pose = poses[i];
    out << "  round " << pose.round << ": Player " << pose.player << " showing " << pose.pose << " from "
        << pose.sinceSeconds << " s into the round, " << why << '\n';
  }
  if (poses.size() > kListedAtMost) out << "  and " << poses.size() - kListedAtMost << " more\n";
}

}  // namespace

// Each side is watched through pointers found once here: its fighter image, its stand pose image
// and the timers named with its prefix.
PoseWatch::PoseWatch(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    Watched watched{side, &side->fighter, &side->stand, {}, {}};
    // Every timer named after the side, but for its tornado follower, which never stops.
    const std::string follower = std::string(side->prefix) + "TornadoTimer";
    for (const stage::Timer* timer : fight.screen.timers()) {
      if (timer->name().starts_with(side->prefix) && timer->name() != follower) watched.timers.push_back(timer);
    }
    watched_.push_back(std::move(watched));
  }
}

std::vector<PoseWatch::Finding> PoseWatch::look(stage::VirtualTime now) {
  std::vector<Finding> found;
  look(now, found);
  return found;
}

// A fighter back in its stand pose closes its spell, so both reports can come again when it next
// leaves. The limit is strict: for a fighter that left at t, a look at t + kLimit reports nothing
// and one unit later reports it. A spell reported stuck is skipped until the fighter stands.
void PoseWatch::look(stage::VirtualTime now, std::vector<Finding>& found) {
  found.clear();
  for (Watched& w : watched_) {
    if (w.fighter->shows(*w.stand)) {
      w.outSince.reset();
      w.reportedHeld = w.reportedStuck = false;
      continue;
    }
    if (!w.outSince) w.outSince = now;
    if (now - *w.outSince <= kLimit || w.reportedStuck) continue;
    reportOverTheLimit(w, found);
  }
}

// A side counts as running while any of its timers is enabled. A running side already reported
// held adds nothing, but once all its timers stop, the same spell is reported again as stuck. The
// pose is the name of the fighter's current picture, or empty when it has none.
void PoseWatch::reportOverTheLimit(Watched& w, std::vector<Finding>& found) {
  bool running = false;
  for (const stage::Timer* timer : w.timers) running = running || timer->enabled();
  if (running && w.reportedHeld) return;
  const stage::Image& fighter = *w.fighter;
  found.push_back({w.side->number, fighter.picture() ? fighter.picture()->imageName : "", *w.outSince, !running});
  (running ? w.reportedHeld : w.reportedStuck) = true;
}

// Sides in their stand pose and spells already reported stuck set no bound; with none left the
// result is the largest VirtualTime. A held report does not remove the bound, since that spell may
// still become stuck.
stage::VirtualTime PoseWatch::quietUntil() const {
  stage::VirtualTime until = std::numeric_limits<stage::VirtualTime>::max();
  for (const Watched& w : watched_) {
    if (w.outSince && !w.reportedStuck) until = std::min(until, *w.outSince + kLimit);
  }
  return until;
}

void PoseWatch::forget() {
  for (Watched& w : watched_) {
    w.outSince.reset();
    w.reportedHeld = w.reportedStuck = false;
  }
}

SoakReport soak(const SoakOptions& options) {
  SoakReport report;
  SoakPlatform platform(options.seed);
  game::Game game(platform);
  game.launch();
  stage::Stage& stage = game.stage();
  PoseWatch watch(game.fight());

  handBothToTheComputer(game);
  // Round times, for the report and for the time limit, are measured from here and reset after
  // each result.
  stage::VirtualTime roundStart = stage.clock().now();
  while (report.rounds < options.rounds) {
    // Checked before each step, so a round whose hand-over failed stops before any of it is
    // played.
    if (!bothControllersOn(game.fight())) {
      report.failure =
          "the CPU buttons did not hand both fighters to the computer in round " + std::to_string(report.rounds + 1);
      break;
    }
    stage.advance(options.step);
    // The box is closed at once: the round's reset shows the title screen.
    const std::optional<fight::RoundResult> result = game.fight().waitingResult();
    if (result) stage.acknowledge();
    const stage::VirtualTime now = stage.clock().now();
    // Each finding's start time is made relative to the current round's start and filed by its
    // stuck flag.
    for (const PoseWatch::Finding& finding : watch.look(now)) {
      LongPose pose{report.rounds + 1, finding.player, finding.pose, seconds(finding.leftStandAt - roundStart)};
      (finding.stuck ? report.stuck : report.held).push_back(pose);
    }
    // Checked after the findings are filed, so poses seen in the step that ended the game are
    // still reported.
    if (platform.ended) {
      report.failure = "the game ended in round " + std::to_string(report.rounds + 1);
      break;
    }
    if (result) {
      ++report.outcomes[*result];
      ++report.rounds;
      report.gameSeconds += seconds(now - roundStart);
      // After the last round the loop stops before another round is started.
      if (report.rounds == options.rounds) break;
      stage.click(stage.title().get<stage::CommandButton>("HumanHuman"));
      handBothToTheComputer(game);
      roundStart = now;
    } else if (now - roundStart > kLongestRound) {
      report.failure = "round " + std::to_string(report.rounds + 1) + " has not ended after " +
                       std::to_string(seconds(kLongestRound)) + " s of game time";
      break;
    }
  }
  return report;
}

void printReport(const SoakReport& report, std::ostream& out) {
  // Every floating value below prints with one decimal.
  out << std::fixed << std::setprecision(1);
  out << "rounds played: " << report.rounds << '\n';
  out << "game time: " << report.gameSeconds << " s";
  // The average is left out when no round was played, which avoids a division by zero.
  if (report.rounds > 0) out << ", " << report.gameSeconds / static_cast<double>(report.rounds) << " s a round";
  out << '\n';
  out << "outcomes:\n";
  // Results print in kResultNames order, and a result that never occurred prints 0.
  for (const auto& [result, name] : kResultNames) {
    const auto it = report.outcomes.find(result);
    out << "  " << name << ": " << (it == report.outcomes.end() ? 0 : it->second) << '\n';
  }
  printPoses(out, "stuck fighters", report.stuck, "no timer of its side running");
  printPoses(out, "fighters held over 30 s", report.held, "a timer of its side still running");
  if (!report.failure.empty()) out << "failure: " << report.failure << '\n';
}

}  // namespace vantorra::sim
