/*
 * Catches the zoom shortcuts for the whole application: a press that zoomStepFor maps calls onStep
 * and is recorded in held_, and releases of recorded keys are swallowed until a release not marked
 * as auto-repeat.
 */
#include "shell/input/zoom_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace vantorra::shell {

std::optional<ZoomStep> zoomStepFor(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Ctrl must be down and Alt up; Shift does not matter.
  if (!modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier)) return std::nullopt;
  switch (qtKey) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return ZoomStep::In;
    case Qt::Key_Minus: return ZoomStep::Out;
    case Qt::Key_0: return ZoomStep::Reset;
    default: return std::nullopt;
  }
}

ZoomKeys::ZoomKeys(std::function<void(ZoomStep)> onStep) : onStep_(std::move(onStep)) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ZoomKeys::~ZoomKeys() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool ZoomKeys::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<ZoomStep> step = zoomStepFor(key->key(), key->modifiers());
    if (!step) return false;
    held_.insert(key->key());
    // Auto-repeat presses are not told apart, so holding the keys zooms step after step.
    onStep_(*step);
    return true;
  }
  if (event->type() == QEvent::KeyRelease) {
    // Ctrl may already be up: the key's own press decides.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!held_.contains(key->key())) return false;
    // An auto-repeat release keeps the entry for the press that follows it.
    if (!key->isAutoRepeat()) held_.remove(key->key());
    return true;
  }
  return false;
}

}  // namespace vantorra::shell
