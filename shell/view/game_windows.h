#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/view/screen_window.h"
#include "stage/stage.h"

namespace vantorra::shell {

// The game's two windows, one per screen, zoomed together, and the result box over them.
class GameWindows {
 public:
  explicit GameWindows(stage::Stage& stage);

  ScreenWindow& fight() { return *fight_; }
  ScreenWindow& title() { return *title_; }

  // Both screens drawn the given whole number of times larger (1 to 4).
  void setZoom(int zoom);
  int zoom() const { return zoom_; }

  // Both windows brought in line with their screens; nothing once closed.
  void sync();
  // Both windows hidden for good.
  void close();

  // A click on a button of either window.
  std::function<void(stage::CommandButton&)> onClick;
  // The close box of either window.
  std::function<void()> onClose;

  // The box titled "Vantorra" with the text and one OK button, over the
  // window that shows; returns when it is closed. The windows keep painting meanwhile.
  void showResult(const std::string& text);

 private:
  std::unique_ptr<ScreenWindow> fight_;
  std::unique_ptr<ScreenWindow> title_;
  int zoom_ = 1;
  bool closed_ = false;
};

}  // namespace vantorra::shell
