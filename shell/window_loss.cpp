/*
 * Watches X11 events for the destruction of any listed window and calls onLoss the first time one
 * goes; lost_ then makes the filter ignore every later event. The filter never consumes an event,
 * and without X11 it does nothing.
 */
#include "shell/window_loss.h"

#ifdef VANTORRA_WITH_X11
#include <xcb/xcb.h>
#endif

namespace vantorra::shell {

WindowLossWatch::WindowLossWatch(std::vector<const QWidget*> windows, std::function<void()> onLoss)
    : windows_(std::move(windows)), onLoss_(std::move(onLoss)) {}

bool WindowLossWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef VANTORRA_WITH_X11
  if (lost_ || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit of response_type only marks an event sent by another client, so it is masked off
  // and such events count as well.
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  const auto destroyed = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
  for (const QWidget* window : windows_) {
    // A window Qt has not made yet has no id; nothing can destroy it.
    if (window->internalWinId() != 0 && window->internalWinId() == destroyed) {
      lost_ = true;
      onLoss_();
      break;
    }
  }
#else
  (void)eventType;
  (void)message;
#endif
  // Qt still gets every event, including the destroy notice that was matched.
  return false;
}

}  // namespace vantorra::shell
