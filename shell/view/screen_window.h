#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/view/screen_painter.h"
#include "shell/view/veil.h"
#include "stage/stage.h"

namespace vantorra::shell {

enum class Paint { Soon, Now };

// One screen of the game in a top-level window of the screen's size: the
// caption as title, a fixed size, only a close box, centred when first shown.
// It paints the screen's objects and holds real widgets for its push buttons
// and its text box. The buttons never take the keyboard focus, so the text box
// keeps it.
class ScreenWindow : public QWidget {
 public:
  explicit ScreenWindow(stage::Screen& screen);

  // Draws the screen the given whole number of times larger: the window,
  // every object, caption, button and the text box grow together. A shown
  // window keeps its centre where it was.
  void setZoom(int zoom);
  int zoom() const { return zoom_; }
  // The window's size at a zoom.
  QSize sizeAt(int zoom) const;
  // The window manager's frame around the window: as it is once the window
  // is shown framed, before that a usual title bar and border.
  QMargins frameMargins() const;

  // Brings the window in line with its screen: shown or hidden as the screen
  // is, widgets updated and one repaint when something visible changed:
  // before returning (Now), or when the event loop next gets to it (Soon).
  void sync(Paint when = Paint::Soon);

  stage::Screen& screen() const { return screen_; }
  // The text box's widget, or null on a screen without one.
  QLineEdit* keyReceiver() const { return keyReceiver_; }
  QPushButton* button(std::string_view name) const;
  // The window as it looks now, buttons and text box included.
  QImage snapshot();

  // A word over the whole window ("Paused"), or none for an empty text.
  Veil& veil() { return *veil_; }
  // A line of small print of the window's own at the bounds (in twips of the
  // screen), zoomed with it; none for an empty text.
  void setHint(const QString& text, const stage::Bounds& bounds);
  QLabel* hint() const { return hint_; }

  std::function<void(stage::CommandButton&)> onClick;
  std::function<void()> onClose;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct ButtonWidget {
    stage::CommandButton* button;
    QPushButton* widget;
    std::string wrappedCaption;  // the caption and width its text was last wrapped for
    int wrappedWidth = -1;
  };
  void syncWidgets();
  void placeWidgets();
  void showCentred();
  // The window centred on the point as far as it fits on its display, title bar first.
  void placeAround(QPoint centre);
  // Notes how every object looks now; returns the window's pixels (logical)
  // where that differs from how they looked before.
  QRegion lookAgain();

  stage::Screen& screen_;
  ScreenPainter painter_;
  std::vector<ButtonWidget> buttons_;
  stage::TextBox* textBox_ = nullptr;
  QLineEdit* keyReceiver_ = nullptr;
  Veil* veil_ = nullptr;
  QLabel* hint_ = nullptr;
  stage::Bounds hintBounds_{};
  int zoom_ = 1;
  bool shownBefore_ = false;
  bool framePlaced_ = false;  // placed again once the window manager's frame was known
  QPoint home_;               // the centre it opened at: every zoom centres there as far as it fits
  std::uint64_t syncedRevision_ = 0;
  std::uint64_t syncedRepaints_ = 0;
  // How the objects looked at the last sync, in draw order: a change repaints only where they differ.
  std::vector<ObjectLook> looks_;
  stage::Color lookedBackColor_ = 0;
  double lookedRatio_ = 0;
  double warmedRatio_ = 0;  // the scale it was first painted at, aside
};

// Splits a caption into lines that fit the width, as a button shows it.
QString wrapToWidth(const QString& text, const QFontMetrics& metrics, int width);

// The font of push buttons and the text box: a narrow sans-serif at 8 points, so
// two-line captions fit the small buttons; zoomed like everything else.
QFont controlFont(int zoom = 1);

}  // namespace vantorra::shell
