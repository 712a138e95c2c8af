/*
 * Puts one game screen into a top-level window: painted objects go through ScreenPainter, and
 * command buttons and the text box become real child widgets. The constructor builds the widgets,
 * places them, copies their captions and visibility, and records how every object looks. sync is
 * the per-frame entry: when the screen's revision or repaint count has moved, it refreshes the
 * widgets, compares the new looks with the stored ones, and repaints only the logical area that
 * differs. A zoom change places the widgets again before syncing them, because caption wrapping
 * reads their new widths.
 */
#include "shell/view/screen_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <algorithm>

#include "shell/platform/window_system.h"

namespace vantorra::shell {
namespace {

// Per side, in unzoomed pixels; syncWidgets multiplies it by the zoom.
constexpr int kButtonTextMarginPx = 4;

}  // namespace

// The grid's ratio is 1.0 because widget fonts and geometry are in logical pixels, not device
// pixels.
QFont controlFont(int zoom) { return labelFont(stage::Font{"Arial", 8.0, false}, PixelGrid(1.0, zoom)); }

// Greedy wrapping: each word joins the current line while the joined text fits, otherwise it
// starts a new line. For example, "Play again" with room for "Play" but not "Play again" gives
// "Play\nagain". A single word wider than the width keeps a line of its own and is never split.
// Runs of spaces collapse, and empty text gives an empty string.
QString wrapToWidth(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // The first word of a line is always taken, so no empty line is ever emitted.
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines.append(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines.append(line);
  return lines.join(QLatin1Char('\n'));
}

ScreenWindow::ScreenWindow(stage::Screen& screen) : screen_(screen) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromStdString(screen.caption()));
  setAttribute(Qt::WA_OpaquePaintEvent);  // the background colour covers every pixel
  setFocusPolicy(Qt::NoFocus);

  for (stage::Object* object : screen.drawOrder()) {
    if (auto* button = stage::as<stage::CommandButton>(object)) {
      auto* widget = new QPushButton(this);
      widget->setObjectName(QString::fromStdString(button->name()));
      widget->setFocusPolicy(Qt::NoFocus);
      QObject::connect(widget, &QPushButton::clicked, this, [this, button] {
        if (onClick) onClick(*button);
      });
      // A width of -1 matches no real width, so the first syncWidgets wraps every caption.
      buttons_.push_back({button, widget, {}, -1});
    } else if (auto* textBox = stage::as<stage::TextBox>(object)) {
      textBox_ = textBox;
      keyReceiver_ = new QLineEdit(this);
      keyReceiver_->setObjectName(QString::fromStdString(textBox->name()));
      keyReceiver_->setFrame(false);
      keyReceiver_->setAlignment(Qt::AlignCenter);
      keyReceiver_->setFocusPolicy(Qt::StrongFocus);
      QPalette palette = keyReceiver_->palette();
      palette.setColor(QPalette::Base, Qt::white);
      palette.setColor(QPalette::Text, Qt::black);
      keyReceiver_->setPalette(palette);
    }
  }
  // Widgets stack in the layout's order: the first listed is on top.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) it->widget->raise();
  if (keyReceiver_ != nullptr) keyReceiver_->raise();
  veil_ = new Veil(*this);
  // Geometry comes first because syncWidgets wraps to the widgets' widths; lookAgain then records
  // the starting looks that the first sync compares against.
  placeWidgets();
  syncWidgets();
  lookAgain();
}

void ScreenWindow::placeWidgets() {
  const PixelGrid grid(1.0, zoom_);
  // Fixed to the screen's logical size at this zoom, so the user cannot resize the window.
  setFixedSize(ScreenPainter::deviceSize(screen_, grid));
  for (const ButtonWidget& b : buttons_) {
    b.widget->setFont(controlFont(zoom_));
    b.widget->setGeometry(grid.rect(b.button->bounds()));
  }
  if (keyReceiver_ != nullptr) {
    keyReceiver_->setFont(controlFont(zoom_));
    keyReceiver_->setGeometry(grid.rect(textBox_->bounds()));
  }
  if (hint_ != nullptr) {
    hint_->setFont(controlFont(zoom_));
    hint_->setGeometry(grid.rect(hintBounds_));
  }
  // The veil follows the window's size so that it covers it whole at any zoom.
  veil_->setGeometry(rect());
}

void ScreenWindow::setHint(const QString& text, const stage::Bounds& bounds) {
  // The hint label is created on first use; it lets the mouse through to what lies below it.
  if (hint_ == nullptr) {
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("Hint"));
    hint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  hintBounds_ = bounds;
  hint_->setText(text);
  hint_->setVisible(!text.isEmpty());
  placeWidgets();
}

void ScreenWindow::setZoom(int zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  placeWidgets();
  // The font grew with the zoom, so every caption must be wrapped again even where a button's
  // width is unchanged.
  for (ButtonWidget& b : buttons_) b.wrappedWidth = -1;  // wrapped anew in the new font
  syncWidgets();
  // Zooming in and back out returns the window to where it opened.
  if (shownBefore_) placeAround(home_);
  // The returned region is ignored: every look changes with the zoom, and update() repaints the
  // whole window.
  lookAgain();
  update();
}

QSize ScreenWindow::sizeAt(int zoom) const { return ScreenPainter::deviceSize(screen_, PixelGrid(1.0, zoom)); }

QMargins ScreenWindow::frameMargins() const {
  // Before the window manager has framed the window: a title bar and a thin border.
  static constexpr QMargins kUsualFrame(4, 32, 4, 4);
  const QRect frame = frameGeometry(), client = geometry();
  // Any side is computed as the gap between frame and client geometry, valid only once the frame
  // exists.
  if (!isVisible() || frame == client) return kUsualFrame;
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Each axis is clamped as max(start, min(pos, end+1-size)). For example, a 2000-pixel-wide window
// on a room spanning 0–1919 gets min(left, -80), then max(0, -80) = 0. A window too big keeps its
// left and top edges, and so its title bar, on the display. The room is shrunk by the frame
// margins so the frame fits as well.
void ScreenWindow::placeAround(QPoint centre) {
  QRect area(QPoint(0, 0), size());
  area.moveCenter(centre);
  // Before the first show the window has no display of its own, so the primary one is used.
  if (const QScreen* display = shownBefore_ ? QWidget::screen() : QGuiApplication::primaryScreen()) {
    // On the display as far as it fits, the title bar first.
    const QRect room = display->availableGeometry() - frameMargins();
    area.moveLeft(std::max(room.left(), std::min(area.left(), room.right() + 1 - area.width())));
    area.moveTop(std::max(room.top(), std::min(area.top(), room.bottom() + 1 - area.height())));
  }
  setGeometry(area);
}

QPushButton* ScreenWindow::button(std::string_view name) const {
  for (const ButtonWidget& b : buttons_) {
    // With duplicate names the first button in draw order wins; null is returned when none
    // matches.
    if (b.button->name() == name) return b.widget;
  }
  return nullptr;
}

void ScreenWindow::syncWidgets() {
  for (ButtonWidget& b : buttons_) {
    // Measuring the words takes as long as laying them out: only a new caption or width wraps again.
    if (b.wrappedCaption != b.button->caption() || b.wrappedWidth != b.widget->width()) {
      b.wrappedCaption = b.button->caption();
      b.wrappedWidth = b.widget->width();
      const QString shown = wrapToWidth(QString::fromStdString(b.wrappedCaption), b.widget->fontMetrics(),
                                        b.widget->width() - 2 * kButtonTextMarginPx * zoom_);
      // The text is set only when it differs, sparing the button a relayout.
      if (b.widget->text() != shown) b.widget->setText(shown);
    }
    // isHidden() equal to visible() means the widget and its object disagree; only then is the
    // visibility set.
    if (b.widget->isHidden() == b.button->visible()) b.widget->setVisible(b.button->visible());
  }
  if (keyReceiver_ != nullptr && keyReceiver_->isHidden() == textBox_->visible()) {
    keyReceiver_->setVisible(textBox_->visible());
  }
}

void ScreenWindow::showCentred() {
  // Only the first show centres the window on the primary display and records that centre as home;
  // later shows keep it where it was.
  if (!shownBefore_) {
    if (const QScreen* display = QGuiApplication::primaryScreen()) {
      home_ = display->availableGeometry().center();
      placeAround(home_);
    }
    shownBefore_ = true;
    window_system::keepInPlace(*this);
  }
  show();
  activateWindow();
  if (keyReceiver_ != nullptr) keyReceiver_->setFocus(Qt::ActiveWindowFocusReason);
}

void ScreenWindow::sync(Paint when) {
  // The repaint-request counter moving means a refresh was asked for even if nothing changed; it
  // also forces a synchronous repaint below.
  const bool refreshAsked = screen_.repaintRequests() != syncedRepaints_;
  const bool changed = screen_.revision() != syncedRevision_ || refreshAsked;
  QRegion dirty;
  if (changed) {
    syncedRevision_ = screen_.revision();
    syncedRepaints_ = screen_.repaintRequests();
    syncWidgets();
    dirty = lookAgain();
  }
  if (screen_.visible() && !isVisible()) {
    showCentred();
  } else if (!screen_.visible() && isVisible()) {
    hide();
  }
  // A frame larger than the usual one may push the title bar off the display: once known, it is placed again.
  if (!framePlaced_ && isVisible() && frameGeometry() != geometry()) {
    framePlaced_ = true;
    if (const QScreen* display = QWidget::screen();
        display && !display->availableGeometry().contains(frameGeometry())) {
      placeAround(home_);
    }
  }
  // Only what looks different is painted again: at once for a refresh, otherwise at the next paint.
  if (changed && isVisible() && !dirty.isEmpty()) {
    if (refreshAsked || when == Paint::Now) {
      repaint(dirty);
    } else {
      update(dirty);
    }
  }
}

QRegion ScreenWindow::lookAgain() {
  // Unlike placeWidgets, this uses the real device ratio, because looks are kept in device pixels.
  const PixelGrid grid(devicePixelRatioF(), zoom_);
  const double ratio = devicePixelRatioF();
  std::vector<ObjectLook> now;
  now.reserve(screen_.drawOrder().size());
  for (const stage::Object* object : screen_.drawOrder()) now.push_back(painter_.look(*object, grid));
  QRegion dirty;
  // On the first call looks_ is empty and lookedRatio_ is 0, so the whole window is dirty. A new
  // background colour, display scale or object count also repaints everything.
  if (screen_.backColor() != lookedBackColor_ || ratio != lookedRatio_ || looks_.size() != now.size()) {
    dirty = rect();
  } else {
    for (const QRect& device : changedArea(looks_, now)) dirty += logicalCover(device, ratio);
  }
  looks_ = std::move(now);
  lookedBackColor_ = screen_.backColor();
  lookedRatio_ = ratio;
  return dirty;
}

// grab() includes child widgets, so buttons, the text box, hint and veil show in the image.
QImage ScreenWindow::snapshot() { return grab().toImage().convertToFormat(QImage::Format_RGB32); }

void ScreenWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const double ratio = devicePixelRatioF();
  // Scaling by 1/ratio lets ScreenPainter draw in device pixels: at a ratio of 1.5, a 10×10
  // logical rect covers 15×15 device pixels.
  painter.scale(1.0 / ratio, 1.0 / ratio);
  const PixelGrid grid(ratio, zoom_);
  if (warmedRatio_ != grid.ratio()) {
    // The first painting of large letters (over 64 pixels) at a new size shades
    // their edges a few levels apart from every later one: painted once aside,
    // the screen looks the same in every paint, whole or in part.
    QImage aside(ScreenPainter::deviceSize(screen_, grid), QImage::Format_RGB32);
    QPainter asidePainter(&aside);
    // Painted into an image that is then discarded, once for each new ratio.
    painter_.paint(asidePainter, screen_, grid);
    warmedRatio_ = grid.ratio();
  }
  QRegion area;
  // The logical region is turned into the device pixels it covers before it is passed to
  // ScreenPainter.
  for (const QRect& logical : event->region()) area += deviceCover(logical, ratio);
  painter_.paint(painter, screen_, grid, area);
}

void ScreenWindow::closeEvent(QCloseEvent* event) {
  // The close is always accepted; the owner is told only if onClose is set.
  event->accept();
  if (onClose) onClose();
}

}  // namespace vantorra::shell
