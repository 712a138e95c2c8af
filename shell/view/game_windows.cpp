#include "shell/view/game_windows.h"

#include <QTimer>

#include "shell/view/result_box.h"

namespace vantorra::shell {
namespace {

constexpr int kPaintMs = 16;

}  // namespace

GameWindows::GameWindows(stage::Stage& stage)
    : fight_(std::make_unique<ScreenWindow>(stage.fight())), title_(std::make_unique<ScreenWindow>(stage.title())) {
  for (ScreenWindow* window : {fight_.get(), title_.get()}) {
    window->onClick = [this](stage::CommandButton& button) {
      if (onClick) onClick(button);
    };
    window->onClose = [this] {
      if (onClose) onClose();
    };
  }
}

void GameWindows::setZoom(int zoom) {
  zoom_ = zoom;
  fight_->setZoom(zoom);
  title_->setZoom(zoom);
}

void GameWindows::sync() {
  if (closed_) return;
  fight_->sync();
  title_->sync();
}

void GameWindows::close() {
  closed_ = true;
  fight_->hide();
  title_->hide();
}

void GameWindows::showResult(const std::string& text) {
  // What the logic changed before the call is visible behind the box, and
  // the screens keep painting while it is open.
  sync();
  QTimer painting;
  painting.setInterval(kPaintMs);
  painting.callOnTimeout([this] { sync(); });
  painting.start();
  QWidget* parent = fight_->isVisible() ? fight_.get() : title_->isVisible() ? title_.get() : nullptr;
  ResultBox box(text, parent);
  box.exec();
}

}  // namespace vantorra::shell
