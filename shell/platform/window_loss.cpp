#include "shell/platform/window_loss.h"

#include "shell/platform/window_system.h"

namespace vantorra::shell {

WindowLossWatch::WindowLossWatch(std::vector<const QWidget*> windows, std::function<void()> onLoss)
    : windows_(std::move(windows)), onLoss_(std::move(onLoss)) {}

bool WindowLossWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (lost_) return false;
  const std::optional<WId> destroyed = window_system::destroyedWindow(eventType, message);
  if (!destroyed) return false;
  for (const QWidget* window : windows_) {
    // A window Qt has not made yet has no id; nothing can destroy it.
    if (window->internalWinId() != 0 && window->internalWinId() == *destroyed) {
      lost_ = true;
      onLoss_();
      break;
    }
  }
  return false;
}

}  // namespace vantorra::shell
