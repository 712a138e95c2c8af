/*
 * Makes each side's CPU button toggle that side's Computer timer. The button shows toHumanCaption
 * while the timer runs and toComputerCaption otherwise.
 */
#include "cpu/cpu.h"

namespace vantorra::cpu {

void installButtons(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    stage::CommandButton& button = side->cpuButton;
    stage::Timer& controller = side->timer(catalogue::PlayerTimer::Computer);
    button.onClick = [side, &button, &controller] {
      const bool on = !controller.enabled();
      controller.setEnabled(on);
      button.setCaption(on ? side->toHumanCaption : side->toComputerCaption);
    };
  }
}

}  // namespace vantorra::cpu
