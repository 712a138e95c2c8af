/*
 * A translucent child that covers its whole parent: hidden until cover gets a non-empty text, then
 * sized to the parent, raised above its siblings, and painted as a white wash under bold centred
 * text. Clicks on it go to onClick.
 */
#include "shell/view/veil.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vantorra::shell {
namespace {

constexpr int kDimAlpha = 150;        // of white over the screen: the fight still shows through
constexpr double kTextHeight = 0.12;  // of the window's height

}  // namespace

Veil::Veil(QWidget& window) : QWidget(&window) { hide(); }

void Veil::cover(const QString& text) {
  text_ = text;
  if (text.isEmpty()) {
    hide();
    return;
  }
  setGeometry(parentWidget()->rect());
  raise();
  show();
  update();
}

void Veil::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(255, 255, 255, kDimAlpha));
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  // The text is 12% of the veil's height, at least 1 pixel: 480 pixels tall gives 57.
  font.setPixelSize(std::max(1, static_cast<int>(height() * kTextHeight)));
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

void Veil::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (onClick) onClick();
}

}  // namespace vantorra::shell
