/*
 * Keeps the zoom the player chose in QSettings, and finds the largest zoom, no larger than the one
 * wanted, at which the window fits inside the screen room minus the frame.
 */
#include "shell/options/zoom_setting.h"

#include <algorithm>

#include "shell/options/command_line.h"

namespace vantorra::shell {
namespace {

const QString kZoomKey = QStringLiteral("window/scale");

}  // namespace

int rememberedZoom(const QSettings& settings) {
  bool number = false;
  const int zoom = settings.value(kZoomKey).toInt(&number);
  return number && zoom >= kSmallestZoom && zoom <= kLargestZoom ? zoom : kSmallestZoom;
}

void rememberZoom(QSettings& settings, int zoom) { settings.setValue(kZoomKey, zoom); }

int zoomThatFits(int wanted, QSize window, QSize room, QMargins frame) {
  const QSize inside = room.shrunkBy(frame);
  int zoom = std::clamp(wanted, kSmallestZoom, kLargestZoom);
  // For example, with a 640x480 window in a 1920x1080 room and no frame, zoom 3 is 1440 high and
  // fails, so 2 is returned; the loop never goes below 1.
  while (zoom > kSmallestZoom && (window.width() * zoom > inside.width() || window.height() * zoom > inside.height())) {
    --zoom;
  }
  return zoom;
}

}  // namespace vantorra::shell
