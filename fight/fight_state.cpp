/*
 * Lists every fight variable by name and member pointer, and compares two fight states through
 * that list to report the first variable in which they differ.
 */
#include "fight/fight_state.h"

namespace vantorra::fight {

// The stringizing operator makes each row's name the member's own identifier, so a name can never
// drift from the member it points to.
#define VANTORRA_VARIABLE(name) \
  VariableRow { #name, &FightState::name }

const std::vector<VariableRow>& variables() {
  // A function-local static, built once on the first call; the order of the rows fixes which
  // difference is reported when several variables differ.
  static const std::vector<VariableRow> rows{
      VANTORRA_VARIABLE(Player1healthInt),   VANTORRA_VARIABLE(Player2healthInt),   VANTORRA_VARIABLE(TimeLimit),
      VANTORRA_VARIABLE(Player1fatalityInt), VANTORRA_VARIABLE(Player2fatalityInt), VANTORRA_VARIABLE(Player1energyInt),
      VANTORRA_VARIABLE(Player2energyInt),   VANTORRA_VARIABLE(ComboInt1),          VANTORRA_VARIABLE(ComboInt2),
      VANTORRA_VARIABLE(TornadoInt1),        VANTORRA_VARIABLE(TornadoInt2),        VANTORRA_VARIABLE(Player1Super1),
      VANTORRA_VARIABLE(Player2Super1),      VANTORRA_VARIABLE(Player1Key),         VANTORRA_VARIABLE(Player2Key),
      VANTORRA_VARIABLE(SlashInt1),          VANTORRA_VARIABLE(SlashInt2),          VANTORRA_VARIABLE(SpinKickInt1),
      VANTORRA_VARIABLE(SpinKickInt2),       VANTORRA_VARIABLE(ShockInt1),          VANTORRA_VARIABLE(ShockInt2),
      VANTORRA_VARIABLE(FloatInt1),          VANTORRA_VARIABLE(FloatInt2),          VANTORRA_VARIABLE(ThrowKeyInt1),
      VANTORRA_VARIABLE(ThrowKeyInt2),
  };
  return rows;
}

#undef VANTORRA_VARIABLE

std::string firstDifference(const FightState& a, const FightState& b) {
  for (const VariableRow& row : variables()) {
    // The pointer-to-member reads the same field from both states.
    if (a.*row.member != b.*row.member) {
      return std::string(row.name) + ": " + std::to_string(a.*row.member) + " / " + std::to_string(b.*row.member);
    }
  }
  return "";
}

}  // namespace vantorra::fight
