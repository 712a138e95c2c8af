/*
 * Draws the replay strip and maps between frame numbers and x positions inside an inset track.
 * setSpan, setMarkers and show store what to draw and ask for a repaint, and fit sizes the widget
 * to the bottom edge of its parent at the zoom. paintEvent draws, in order, the state word, the
 * track line, the thick played part, the marker ticks and the position bar. A press or a
 * left-button drag turns its x into a frame through frameAt and hands it to onSeek. frameAt and
 * xOf both measure against track(), so a frame read from a point lands back on that point.
 */
#include "shell/viewer/timeline.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vantorra::shell {
namespace {

// The game's plain look: black lines on the window's grey, a colour only where it tells something.
QColor colourOf(playback::Marker::Kind kind) {
  // The four kinds each get their own colour; any other value of the enum falls through to black
  // below.
  switch (kind) {
    case playback::Marker::Kind::Blow: return QColor(0, 0, 0);
    case playback::Marker::Kind::KnockDown: return QColor(192, 0, 0);
    case playback::Marker::Kind::Super: return QColor(0, 0, 192);
    case playback::Marker::Kind::Result: return QColor(0, 128, 0);
  }
  return Qt::black;
}

// Every use multiplies it by zoom_, as with every other length in the strip.
constexpr int kStateWidth = 52;  // the word on how it plays, left of the track, at zoom 1

}  // namespace

Timeline::Timeline(QWidget& window) : QWidget(&window) {
  setCursor(Qt::PointingHandCursor);
  // paintEvent fills the whole rect first, so Qt need not clear the background before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Timeline::setSpan(std::int64_t first, std::int64_t last) {
  first_ = first;
  // last_ stays at least first + 1, so xOf never divides by zero; setSpan(100, 100) keeps a span
  // of 100 to 101.
  last_ = std::max(last, first + 1);
  update();
}

void Timeline::setMarkers(std::vector<playback::Marker> markers) {
  markers_ = std::move(markers);
  update();
}

void Timeline::show(std::int64_t frame, const QString& state) {
  // Nothing to redraw when neither the frame nor the word changed, which saves a repaint on
  // repeated calls.
  if (frame == frame_ && state == state_) return;
  frame_ = frame;
  state_ = state;
  update();
}

void Timeline::fit(int zoom) {
  zoom_ = zoom;
  const QWidget* window = parentWidget();
  // The strip spans the window's full width at its bottom edge; at zoom 2 in a window 480 high it
  // sits at y 444 and is 36 high.
  const QRect wanted(0, window->height() - kHeight * zoom, window->width(), kHeight * zoom);
  // setGeometry is called only when the rect differs, so an unchanged size and place cost no
  // resize.
  if (geometry() != wanted) setGeometry(wanted);
}

QRect Timeline::track() const {
  const int margin = 4 * zoom_;
  // The track starts right of the state word and keeps a margin of 4 * zoom on its top, bottom and
  // right.
  return QRect(kStateWidth * zoom_, margin, width() - kStateWidth * zoom_ - margin, height() - 2 * margin);
}

std::int64_t Timeline::frameAt(int x) const {
  const QRect area = track();
  // width - 1 makes the track's last pixel map to last_, and max(..., 1) avoids a zero divisor on
  // a very narrow strip; with the track at left 52 and width 401 and a span of 0 to 600, x 252
  // gives 200 / 400 = 0.5 and frame 300.
  const double along = std::clamp((x - area.left()) / static_cast<double>(std::max(area.width() - 1, 1)), 0.0, 1.0);
  // Adding 0.5 before truncating rounds to the nearest frame; points left or right of the track
  // clamp to first_ or last_.
  return first_ + static_cast<std::int64_t>(along * static_cast<double>(last_ - first_) + 0.5);
}

int Timeline::xOf(std::int64_t frame) const {
  const QRect area = track();
  // Frames outside the span clamp to the track's ends, so a marker beyond the round is drawn at an
  // edge.
  const double along = static_cast<double>(frame - first_) / static_cast<double>(last_ - first_);
  return area.left() + static_cast<int>(std::clamp(along, 0.0, 1.0) * (area.width() - 1) + 0.5);
}

void Timeline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(192, 192, 192));
  painter.setPen(Qt::black);
  painter.drawLine(0, 0, width(), 0);
  QFont font = painter.font();
  font.setPixelSize(10 * zoom_);
  painter.setFont(font);
  // The word is drawn in the strip's left part, inset by 2 * zoom on each side and centred
  // vertically.
  painter.drawText(QRect(2 * zoom_, 0, (kStateWidth - 4) * zoom_, height()), Qt::AlignVCenter | Qt::AlignLeft, state_);

  const QRect area = track();
  const int middle = area.center().y();
  painter.drawLine(area.left(), middle, area.right(), middle);
  // The played part of the round is drawn thick.
  painter.fillRect(QRect(QPoint(area.left(), middle - zoom_), QPoint(xOf(frame_), middle + zoom_)), Qt::black);
  for (const playback::Marker& marker : markers_) {
    const int x = xOf(marker.frame);
    painter.setPen(QPen(colourOf(marker.kind), zoom_));
    // Blow ticks reach a quarter of the track's height on each side of the middle, and every other
    // kind reaches half, so they stand out.
    const int reach = marker.kind == playback::Marker::Kind::Blow ? area.height() / 4 : area.height() / 2;
    painter.drawLine(x, middle - reach, x, middle + reach);
  }
  // Where the replay stands: a white bar with a black edge, over everything.
  const int x = xOf(frame_);
  // The bar is 4 * zoom + 1 wide, centred on the frame, and reaches 2 * zoom beyond the track
  // above and below.
  const QRect bar(x - 2 * zoom_, area.top() - 2 * zoom_, 4 * zoom_ + 1, area.height() + 4 * zoom_);
  painter.fillRect(bar, Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  // The rect is shrunk by one pixel on the right and bottom, so the outline lies on the filled
  // area's edge pixels.
  painter.drawRect(bar.adjusted(0, 0, -1, -1));
}

void Timeline::mousePressEvent(QMouseEvent* event) {
  // Only the left button seeks, and nothing happens while onSeek is empty.
  if (event->button() == Qt::LeftButton && onSeek) onSeek(frameAt(event->position().toPoint().x()));
}

void Timeline::mouseMoveEvent(QMouseEvent* event) {
  // buttons() gives the buttons held during the move, so the replay keeps seeking while the left
  // button stays down.
  if ((event->buttons() & Qt::LeftButton) && onSeek) onSeek(frameAt(event->position().toPoint().x()));
}

}  // namespace vantorra::shell
