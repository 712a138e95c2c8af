/*
 * Routes the text box's keys through KeyRelay, and the controllers' changes, into one InputState
 * stamped with the shared clock, then calls onInput. poll lets expired keyboard releases out
 * first, then reads the controllers, then collects due repeats.
 */
#include "shell/input/input_path.h"

namespace vantorra::shell {
namespace {

constexpr std::int64_t kPadLookoutMs = 125;

}  // namespace

InputPath::InputPath(QLineEdit* receiver, const QElapsedTimer& clock, bool holdBackReleases, RepeatTiming timing,
                     std::function<void()> onInput)
    : clock_(clock), state_(timing), onInput_(std::move(onInput)) {
  if (receiver == nullptr) return;
  keyboard_ = std::make_unique<KeyRelay>(
      *receiver, clock_, holdBackReleases, [this](const KeyAction& action) { heard(action); },
      [this] {
        // The state's own record of held keys decides which keys go up.
        state_.releaseAll();
        onInput_();
      });
}

void InputPath::heard(const KeyAction& action) {
  if (action.down) {
    state_.press(action.keyCode, action.shift, clock_.elapsed());
  } else {
    state_.release(action.keyCode, action.shift);
  }
  onInput_();
}

void InputPath::poll() {
  if (keyboard_) keyboard_->expire();
  // While no controller plays, one plugged in is looked for eight times a second rather than every frame.
  const std::int64_t nowMs = clock_.elapsed();
  // The starting padsPolledMs_ lies far in the past, so the first poll asks at once.
  if (pads_ && (pads_->playing() > 0 || nowMs - padsPolledMs_ >= kPadLookoutMs)) {
    padsPolledMs_ = nowMs;
    for (const KeyAction& action : pads_->poll()) heard(action);
  }
  state_.poll(clock_.elapsed());
  onInput_();
}

}  // namespace vantorra::shell
