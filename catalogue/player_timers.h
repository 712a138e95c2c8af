#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

// The timers of each player that belong to no move: the computer's controller
// and the key-sequence detectors' expiry timers.
namespace vantorra::catalogue {

// In the order of the timer table, after the moves.
enum class PlayerTimer {
  Computer,      // CPU#Timer: the computer picks an action at every tick
  BackForward1,  // Player#KeyTimer1: started by back
  BackForward2,  // Player#KeyTimer2: started by forward after back
  SuperForward,  // Player#KeyDown1..3: one per key of the super sequence forward, down, back
  SuperDown,
  SuperBack,
  ForwardFlag,  // Player#ThrowKey1: forward pressed within the last 100 ms
};

struct PlayerTimerRow {
  PlayerTimer timer;
  std::string_view name;  // '#' stands for the player's number
  int intervalMs;
  bool resetStops;  // the round's reset stops it; the third super-sequence timer runs on
};

// clang-format off
inline constexpr PlayerTimerRow kPlayerTimers[] = {
  // timer                       name                ms   reset
  {PlayerTimer::Computer,       "CPU#Timer",        200, true},
  {PlayerTimer::BackForward1,   "Player#KeyTimer1", 300, true},
  {PlayerTimer::BackForward2,   "Player#KeyTimer2", 300, true},
  {PlayerTimer::SuperForward,   "Player#KeyDown1",  400, true},
  {PlayerTimer::SuperDown,      "Player#KeyDown2",  400, true},
  {PlayerTimer::SuperBack,      "Player#KeyDown3",  400, false},
  {PlayerTimer::ForwardFlag,    "Player#ThrowKey1", 100, true},
};
// clang-format on
inline constexpr std::size_t kPlayerTimerCount = std::size(kPlayerTimers);

constexpr std::size_t indexOf(PlayerTimer timer) { return static_cast<std::size_t>(timer); }
constexpr const PlayerTimerRow& rowOf(PlayerTimer timer) { return kPlayerTimers[indexOf(timer)]; }

constexpr bool rowsInPlayerTimerOrder() {
  for (std::size_t i = 0; i < kPlayerTimerCount; ++i) {
    if (indexOf(kPlayerTimers[i].timer) != i) return false;
  }
  return true;
}
static_assert(rowsInPlayerTimerOrder() && kPlayerTimerCount == indexOf(PlayerTimer::ForwardFlag) + 1);

// A name of the catalogue for one player: "Player#KeyTimer1" for player 2 is Player2KeyTimer1.
inline std::string forPlayer(std::string_view pattern, int number) {
  std::string name(pattern);
  for (char& c : name) {
    if (c == '#') c = static_cast<char>('0' + number);
  }
  return name;
}

}  // namespace vantorra::catalogue
