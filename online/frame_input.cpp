/*
 * Advances one match frame from both players' inputs in a fixed order, so both machines and a
 * replay reach the same game. An acknowledgement is remembered per player in the game's
 * Acknowledgements until both have given it; the waiting message is then acknowledged before any
 * key is applied. Clicks reach only a visible screen that holds the named button, and those that
 * find none are reported in the outcome.
 */
#include "online/frame_input.h"

#include <string_view>

namespace vantorra::online {

FrameOutcome applyFrameInput(game::Game& game, const Input& player1, const Input& player2) {
  stage::Stage& stage = game.stage();
  game::Acknowledgements& acknowledgements = game.acknowledgements();
  FrameOutcome outcome;
  // Acknowledgements add up across frames while a message waits, so players acknowledging on
  // different frames still count; with nothing waiting they are cleared so none carries over to
  // the next message.
  if (stage.messageWaiting()) {
    acknowledgements.given[0] = acknowledgements.given[0] || player1.acknowledged;
    acknowledgements.given[1] = acknowledgements.given[1] || player2.acknowledged;
    if (acknowledgements.given[0] && acknowledgements.given[1]) {
      acknowledgements = {};
      stage.acknowledge();
      outcome.acknowledged = true;
    }
  } else {
    acknowledgements = {};
  }
  for (int player = 0; player < 2; ++player) {
    const Input& input = player == 0 ? player1 : player2;
    for (int i = 0; i < input.count; ++i) {
      const Event& event = input.events[static_cast<std::size_t>(i)];
      switch (event.kind) {
        case Event::Kind::KeyDown: stage.keyDown(event.value); break;
        case Event::Kind::KeyUp: stage.keyUp(event.value); break;
        case Event::Kind::Click: {
          // The other player may have left the screen this click was meant for: it does nothing then.
          const std::string_view name = objectName(static_cast<Button>(event.value));
          bool heard = false;
          // Both the fight and the title screen are tried; the click is heard if any visible one
          // holds the button.
          for (stage::Screen* screen : {&stage.fight(), &stage.title()}) {
            auto* button = stage::as<stage::CommandButton>(screen->find(name));
            if (button == nullptr || !screen->visible()) continue;
            stage.click(*button);
            heard = true;
          }
          // Bit i marks the input's i-th event, the same bits without() removes in the input
          // timeline; count stays at most 16, so 16 bits hold them.
          if (!heard) outcome.unheardClicks[static_cast<std::size_t>(player)] |= static_cast<std::uint16_t>(1u << i);
          break;
        }
      }
    }
  }
  // The clock moves a frame even when neither player did anything.
  stage.advance(stage::kUnitsPerFrame);
  return outcome;
}

}  // namespace vantorra::online
