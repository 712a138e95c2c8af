#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorra::fight {

// The 25 numbers that hold a fight, each a 16-bit signed integer. Health,
// trailing health and energy are twips of bar width, 3500 being a full bar.
struct FightState {
  std::int16_t Player1healthInt = 3500;
  std::int16_t Player2healthInt = 3500;
  std::int16_t TimeLimit = 99;
  std::int16_t Player1fatalityInt = 3500;
  std::int16_t Player2fatalityInt = 3500;
  std::int16_t Player1energyInt = 3500;
  std::int16_t Player2energyInt = 3500;
  std::int16_t ComboInt1 = 0;
  std::int16_t ComboInt2 = 0;
  std::int16_t TornadoInt1 = 0;
  std::int16_t TornadoInt2 = 0;
  std::int16_t Player1Super1 = 0;
  std::int16_t Player2Super1 = 0;
  std::int16_t Player1Key = 0;
  std::int16_t Player2Key = 0;
  std::int16_t SlashInt1 = 0;
  std::int16_t SlashInt2 = 0;
  std::int16_t SpinKickInt1 = 0;
  std::int16_t SpinKickInt2 = 0;
  std::int16_t ShockInt1 = 0;
  std::int16_t ShockInt2 = 0;
  std::int16_t FloatInt1 = 0;
  std::int16_t FloatInt2 = 0;
  std::int16_t ThrowKeyInt1 = 0;
  std::int16_t ThrowKeyInt2 = 0;
};

struct VariableRow {
  std::string_view name;
  std::int16_t FightState::*member;
};
// Every variable by its name, in the order above.
const std::vector<VariableRow>& variables();

// The first variable in which two fight states differ, with both values
// ("Player1healthInt: 3500 / 3450"); empty when they are equal.
std::string firstDifference(const FightState& a, const FightState& b);

inline constexpr std::int16_t kFull = 3500;

// 16-bit signed arithmetic: the sum wraps as the fight state's integers do.
inline std::int16_t add16(std::int16_t value, int delta) { return static_cast<std::int16_t>(value + delta); }

}  // namespace vantorra::fight
