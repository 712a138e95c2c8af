/*
 * Builds both screens and their timers from the layouts, then handles the outside events: showing
 * screens, random draws, ending, and a waiting result that holds the clock until it is
 * acknowledged. Keys and clicks pass only while takesInput holds and the target screen shows.
 */
#include "stage/stage.h"

#include "stage/layouts/build.h"
#include "stage/layouts/layouts.h"

namespace vantorra::stage {

Stage::Stage(Platform& platform)
    : platform_(platform),
      fight_(layouts::kFightScreen.name, layouts::kFightScreen.caption, layouts::kFightScreen.backColor,
             layouts::kFightScreen.width, layouts::kFightScreen.height),
      title_(layouts::kTitleScreen.name, layouts::kTitleScreen.caption, layouts::kTitleScreen.backColor,
             layouts::kTitleScreen.width, layouts::kTitleScreen.height) {
  // The fight screen's build returns where the stacking order stopped, and the title screen's
  // build carries on from there.
  int order = layouts::build(fight_, layouts::fightObjects(), layouts::fightTimers(), clock_, 0);
  layouts::build(title_, layouts::titleObjects(), layouts::titleTimers(), clock_, order);
  keyReceiver_ = &fight_.get<TextBox>("KeyEnterText");
}

void Stage::show(Screen& screen) {
  if (ended()) return;
  screen.load();
  screen.setVisible(true);
}

void Stage::hide(Screen& screen) { screen.setVisible(false); }

double Stage::random() {
  // A scripted value replaces the fixed sequence's draw and leaves the sequence's position where
  // it was.
  if (const auto scripted = platform_.scriptedRandom()) return *scripted;
  return random_.next();
}

void Stage::end() {
  if (ended()) return;
  clock_.halt();
  platform_.endProgram();
}

void Stage::announce(const std::string& text) {
  waitingMessage_ = text;
  clock_.hold();
  platform_.announced(text);
}

void Stage::acknowledge() {
  if (!messageWaiting()) return;
  waitingMessage_.clear();
  // onAcknowledge runs before resume, so the announcing handler's remaining work comes before the
  // rest of the held step.
  if (onAcknowledge) onAcknowledge();
  clock_.resume();
}

void Stage::keyDown(int keyCode, int shift) {
  if (!takesInput() || !fight_.visible() || !keyReceiver_->onKeyDown) return;
  keyReceiver_->onKeyDown(keyCode, shift);
}

void Stage::keyUp(int keyCode, int shift) {
  if (!takesInput() || !fight_.visible() || !keyReceiver_->onKeyUp) return;
  keyReceiver_->onKeyUp(keyCode, shift);
}

void Stage::click(CommandButton& button) {
  if (!takesInput() || !button.screen().visible() || !button.onClick) return;
  button.onClick();
}

}  // namespace vantorra::stage
