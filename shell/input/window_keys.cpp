/*
 * Watches every key of the application for the window's own keys. A press is mapped by
 * windowKeyFor and offered to onKey; once onKey takes it, its code goes into taken_, and its
 * repeats and its release are swallowed until a release not marked as auto-repeat clears it.
 */
#include "shell/input/window_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace vantorra::shell {

std::optional<WindowKey> windowKeyFor(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier)) return std::nullopt;
  switch (qtKey) {
    case Qt::Key_Pause: return WindowKey::Pause;
    case Qt::Key_Escape: return WindowKey::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return WindowKey::Confirm;
    case Qt::Key_F1: return WindowKey::MoveList;
    case Qt::Key_M: return WindowKey::Mute;
    default: return std::nullopt;
  }
}

WindowKeys::WindowKeys(OnKey onKey) : onKey_(std::move(onKey)) {
  // Without an application instance no filter is installed and no key is watched.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

WindowKeys::~WindowKeys() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool WindowKeys::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (event->type() == QEvent::KeyRelease) {
    if (!taken_.contains(key->key())) return false;
    // An auto-repeat release keeps the key taken, so the repeat press after it is swallowed too.
    if (!key->isAutoRepeat()) taken_.remove(key->key());
    return true;
  }
  // A key whose press was taken keeps going to the window while held.
  if (taken_.contains(key->key())) return true;
  const std::optional<WindowKey> windowKey = windowKeyFor(key->key(), key->modifiers());
  if (!windowKey || !onKey_(*windowKey, key->isAutoRepeat())) return false;
  taken_.insert(key->key());
  return true;
}

}  // namespace vantorra::shell
