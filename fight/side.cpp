/*
 * Builds one Side by finding its screen objects by name and binding its variable references to
 * that player's fields of the fight state; it also finds pose images and fills per-player name
 * patterns on request.
 */
#include "fight/side.h"

#include "catalogue/sides.h"

namespace vantorra::fight {

Side describeSide(int number, stage::Screen& screen, FightState& s) {
  // Any number other than 1 gets Player 2's constants and names.
  const bool one = number == 1;
  const SideConstants& k = one ? kPlayer1 : kPlayer2;
  const std::string_view prefix = catalogue::sidePrefix(number);
  auto image = [&](std::string_view name) -> stage::Image& {
    return screen.get<stage::Image>(std::string(prefix) + std::string(name));
  };
  auto shape = [&](std::string_view name) -> stage::Shape& {
    // Bars are named Player1 or Player2 plus the bar's name, not with the side prefix the poses
    // use.
    return screen.get<stage::Shape>((one ? "Player1" : "Player2") + std::string(name));
  };
  // Aggregate order is the SideConstants base first, then Side's fields as declared; opponent
  // stays null until Fight links the two sides, and backForward and forwardFlag bind to the Key
  // and ThrowKeyInt variables.
  Side side{k,
            number,
            prefix,
            screen,
            screen.get<stage::Image>(one ? "Player1" : "Player2"),
            nullptr,
            one ? s.Player1healthInt : s.Player2healthInt,
            one ? s.Player1fatalityInt : s.Player2fatalityInt,
            one ? s.Player1energyInt : s.Player2energyInt,
            one ? s.Player1Super1 : s.Player2Super1,
            one ? s.Player1Key : s.Player2Key,
            one ? s.ThrowKeyInt1 : s.ThrowKeyInt2,
            one ? s.ComboInt1 : s.ComboInt2,
            one ? s.TornadoInt1 : s.TornadoInt2,
            one ? s.SlashInt1 : s.SlashInt2,
            one ? s.SpinKickInt1 : s.SpinKickInt2,
            one ? s.ShockInt1 : s.ShockInt2,
            one ? s.FloatInt1 : s.FloatInt2,
            shape("HealthBar"),
            shape("FatalityBar"),
            shape("EnergyBar"),
            screen.get<stage::Image>("Ball" + std::string(prefix)),
            screen.get<stage::Image>("FireBall" + std::string(prefix)),
            image("Stand"),
            image("Duck"),
            image("Hurt"),
            image("Block"),
            screen.get<stage::CommandButton>(catalogue::forPlayer("Player#CPUButton", number))};
  // Each timer goes into the slot indexOf gives, so Side::timer finds it; a slot whose move has no
  // row stays null.
  for (const catalogue::MoveRow& row : catalogue::kMoves) {
    side.moveTimers[catalogue::indexOf(row.move)] =
        &screen.get<stage::Timer>(catalogue::moveTimerName(prefix, row.move));
  }
  for (const catalogue::PlayerTimerRow& row : catalogue::kPlayerTimers) {
    side.playerTimers[catalogue::indexOf(row.timer)] =
        &screen.get<stage::Timer>(catalogue::forPlayer(row.name, number));
  }
  return side;
}

// Found by name on every call, unlike the objects describeSide finds once.
stage::Image& Side::pose(std::string_view move) const {
  return screen.get<stage::Image>(std::string(prefix) + std::string(move));
}

std::string Side::player(std::string_view pattern) const { return catalogue::forPlayer(pattern, number); }

}  // namespace vantorra::fight
