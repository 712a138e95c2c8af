/*
 * Implements the screen's setters, its pictures, its lookup by name and its load. Each setter
 * bumps the revision only on a real change. Load happens once: it starts the timers, then runs the
 * load handler.
 */
#include "stage/screen.h"

namespace vantorra::stage {

Screen::Screen(std::string_view name, std::string_view caption, Color backColor, int widthTwips, int heightTwips)
    : name_(name), caption_(caption), backColor_(backColor), width_(widthTwips), height_(heightTwips) {}

void Screen::setBackColor(Color color) {
  if (color == backColor_) return;
  backColor_ = color;
  markChanged();
}

const Picture* Screen::makePicture(std::string imageName, int widthPx, int heightPx) {
  // The serial is the picture's index in pictures_, so picture(serial) finds it again: the third
  // picture made gets serial 2.
  const int serial = static_cast<int>(pictures_.size());
  pictures_.push_back(std::make_unique<Picture>(Picture{std::move(imageName), widthPx, heightPx, serial}));
  return pictures_.back().get();
}

Object* Screen::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

void Screen::load() {
  // A second load does nothing, so timers are never started twice.
  if (loaded_) return;
  loaded_ = true;
  // Timers start before onLoad runs, so a handler that stops a timer has the last word.
  for (Timer* timer : timers_) timer->startWithScreen();
  if (onLoad) onLoad();
}

void Screen::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  markChanged();
}

}  // namespace vantorra::stage
