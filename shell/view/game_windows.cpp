/*
 * Builds one ScreenWindow for each of the stage's two screens (fight and title) and keeps them
 * zoomed, titled and synced together, forwarding either window's clicks and close box to one pair
 * of callbacks. showResult syncs first, then opens a non-modal result box over whichever window
 * shows; when the box finishes, its handler clears result_ before calling onClosed. close sets a
 * flag that stops later syncs, and deletes any open box after disconnecting it, so its onClosed
 * never runs.
 */
#include "shell/view/game_windows.h"

#include <QGuiApplication>
#include <QScreen>

#include "shell/options/zoom_setting.h"

namespace vantorra::shell {
GameWindows::GameWindows(stage::Stage& stage)
    : fight_(std::make_unique<ScreenWindow>(stage.fight())), title_(std::make_unique<ScreenWindow>(stage.title())) {
  for (ScreenWindow* window : {fight_.get(), title_.get()}) {
    // The callbacks are read at click time, so onClick and onClose may be set after construction.
    window->onClick = [this](stage::CommandButton& button) {
      if (onClick) onClick(button);
    };
    window->onClose = [this] {
      if (onClose) onClose();
    };
  }
}

int GameWindows::zoomThatFits(int wanted) const {
  QSize area;
  if (room) {
    area = room();
  } else if (const QScreen* display =
                 fight_->isVisible() ? fight_->QWidget::screen() : QGuiApplication::primaryScreen()) {
    area = display->availableGeometry().size();
  } else {
    return wanted;  // no display to measure: the zoom asked for
  }
  // Each dimension's larger value: a 640x480 fight screen and a 700x400 title screen give 700x480.
  const QSize largest = fight_->sizeAt(1).expandedTo(title_->sizeAt(1));
  return shell::zoomThatFits(wanted, largest, area, fight_->frameMargins());
}

void GameWindows::setZoom(int zoom) {
  zoom_ = zoom;
  fight_->setZoom(zoom);
  title_->setZoom(zoom);
}

void GameWindows::setTitleNote(const QString& note) {
  for (ScreenWindow* window : {fight_.get(), title_.get()}) {
    const QString caption = QString::fromStdString(window->screen().caption());
    const QString title = note.isEmpty() ? caption : caption + QStringLiteral(" - ") + note;
    if (window->windowTitle() != title) window->setWindowTitle(title);
  }
}

void GameWindows::sync(Paint when) {
  if (closed_) return;
  fight_->sync(when);
  title_->sync(when);
}

void GameWindows::close() {
  closed_ = true;
  if (result_) {
    result_->disconnect();
    delete result_;
  }
  fight_->hide();
  title_->hide();
}

void GameWindows::showResult(const std::string& text, std::function<void()> onClosed) {
  // What the logic changed before the result is visible behind the box.
  sync();
  // Without a visible window the box has no parent, and ResultBox then leaves it where it opens.
  QWidget* parent = fight_->isVisible() ? fight_.get() : title_->isVisible() ? title_.get() : nullptr;
  result_ = new ResultBox(text, parent, zoom_);
  // The box is deleted later, not inside its own finished signal; result_ is null before onClosed
  // runs, so resultBox() already reports no box.
  QObject::connect(result_, &QDialog::finished, [this, onClosed = std::move(onClosed)] {
    result_->hide();
    result_->deleteLater();
    result_ = nullptr;
    onClosed();
  });
  result_->show();
  result_->raise();
  result_->activateWindow();
}

}  // namespace vantorra::shell
