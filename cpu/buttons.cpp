#include "cpu/cpu.h"

namespace vantorra::cpu {

void installButtons(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    auto& button = side->playerObject<stage::CommandButton>("Player#CPUButton");
    auto& controller = side->playerObject<stage::Timer>("CPU#Timer");
    button.onClick = [side, &button, &controller] {
      const bool on = !controller.enabled();
      controller.setEnabled(on);
      button.setCaption(side->player(on ? "Player # Human" : "Player # CPU"));
    };
  }
}

}  // namespace vantorra::cpu
