#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/input/game_pads.h"
#include "shell/input/input_state.h"
#include "shell/input/key_relay.h"

namespace vantorra::shell {

// Where keys come from: the text box of the fight window and the game
// controllers, both feeding one InputState. Tells when something new may be
// waiting for the game.
class InputPath {
 public:
  // receiver: the text box that keeps the keyboard, or null; clock: real
  // time, for repeats and releases held back; holdBackReleases: whether key
  // releases may be halves of auto-repeat pairs (false where the window
  // system reports repeats as presses alone).
  InputPath(QLineEdit* receiver, const QElapsedTimer& clock, bool holdBackReleases, RepeatTiming timing,
            std::function<void()> onInput);

  // Game controllers play beside the keyboard, through the same state.
  void usePads(std::unique_ptr<GamePads> pads) { pads_ = std::move(pads); }
  // Releases no repeat followed, the controllers' changes and the repeats due now.
  void poll();

  InputState& state() { return state_; }

 private:
  void heard(const KeyAction& action);

  const QElapsedTimer& clock_;
  InputState state_;
  std::function<void()> onInput_;
  std::unique_ptr<KeyRelay> keyboard_;
  std::unique_ptr<GamePads> pads_;
  std::int64_t padsPolledMs_ = -1'000'000;  // when the controllers were last asked
};

}  // namespace vantorra::shell
