#include "fight/side.h"

namespace vantorra::fight {

Side describeSide(int number, stage::Screen& screen, FightState& s) {
  const bool one = number == 1;
  const SideConstants& k = one ? kPlayer1 : kPlayer2;
  const std::string_view prefix = one ? "Left" : "Right";
  auto image = [&](std::string_view name) -> stage::Image& {
    return screen.get<stage::Image>(std::string(prefix) + std::string(name));
  };
  auto shape = [&](std::string_view name) -> stage::Shape& {
    return screen.get<stage::Shape>((one ? "Player1" : "Player2") + std::string(name));
  };
  return Side{k,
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
              image("Block")};
}

stage::Image& Side::pose(std::string_view move) const {
  return screen.get<stage::Image>(std::string(prefix) + std::string(move));
}

stage::Timer& Side::timer(std::string_view move) const {
  return screen.get<stage::Timer>(std::string(prefix) + std::string(move));
}

std::string Side::player(std::string_view pattern) const {
  std::string name(pattern);
  for (char& c : name) {
    if (c == '#') c = static_cast<char>('0' + number);
  }
  return name;
}

}  // namespace vantorra::fight
