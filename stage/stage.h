#pragma once

#include <string>

#include "stage/clock.h"
#include "stage/platform.h"
#include "stage/screen.h"

namespace vantorra::stage {

// The two screens, the clock and the platform services, and the one door
// through which outside events (keys, clicks, time) reach the game logic.
class Stage {
 public:
  explicit Stage(Platform& platform);
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Screen& fight() { return fight_; }
  Screen& title() { return title_; }
  const Screen& fight() const { return fight_; }
  const Screen& title() const { return title_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Launch: the fight screen is loaded (its Load runs) and shown.
  void launch() { show(fight_); }

  // Show loads a screen first if it has not been loaded yet.
  void show(Screen& screen);
  void hide(Screen& screen);
  void refresh(Screen& screen) { screen.requestRepaint(); }

  void messageBox(const std::string& text) { platform_.showMessage(text); }
  double random() { return platform_.nextRandom(); }
  void end();
  bool ended() const { return clock_.halted(); }

  // Outside events. Keys go to the fight screen's text box while that screen
  // is shown; nothing reaches the game once it has ended.
  void keyDown(int keyCode, int shift = kNoShift);
  void keyUp(int keyCode, int shift = kNoShift);
  void click(CommandButton& button);
  void advance(VirtualTime step) { clock_.advance(step); }

 private:
  Platform& platform_;
  Clock clock_;
  Screen fight_;
  Screen title_;
  TextBox* keyReceiver_ = nullptr;
};

}  // namespace vantorra::stage
