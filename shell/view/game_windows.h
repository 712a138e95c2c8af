#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "shell/view/result_box.h"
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
  // The largest zoom, up to the wanted one, at which both windows with their
  // frames fit in the room.
  int zoomThatFits(int wanted) const;
  // The room the windows have: the fight window's display's available area
  // (the primary display's before it shows), or what a test sets.
  std::function<QSize()> room;

  // Both windows' titles say more after their screens' captions ("replay of
  // round 2"); an empty note leaves the captions alone.
  void setTitleNote(const QString& note);

  // Both windows brought in line with their screens; nothing once closed.
  void sync(Paint when = Paint::Soon);
  // Both windows hidden for good.
  void close();

  // A click on a button of either window.
  std::function<void(stage::CommandButton&)> onClick;
  // The close box of either window.
  std::function<void()> onClose;

  // Opens the result box with the text over the window that shows and
  // returns at once; onClosed is called when the player closes it.
  void showResult(const std::string& text, std::function<void()> onClosed);
  // The result box while it is open, or null.
  ResultBox* resultBox() const { return result_; }

 private:
  std::unique_ptr<ScreenWindow> fight_;
  std::unique_ptr<ScreenWindow> title_;
  QPointer<ResultBox> result_;
  int zoom_ = 1;
  bool closed_ = false;
};

}  // namespace vantorra::shell
