#include "tools/artgen/icon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "tools/artgen/style.h"

namespace vantorra::artgen {
namespace {

constexpr double kUnits = 100;  // the icon is designed on a 100 x 100 grid
const QColor kTitleYellow(255, 255, 0);
const QColor kGloveRed(230, 20, 20);

// Strokes stay at least this many pixels wide, so the 16-pixel icon still reads.
double strokeWidth(double units, int size) { return std::max(units, 1.3 * kUnits / size); }

}  // namespace

QImage drawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kUnits, size / kUnits);

  // The plate: a rounded square with a black rim.
  const double rim = strokeWidth(5, size);
  painter.setPen(QPen(kInk, rim));
  painter.setBrush(kTitleYellow);
  painter.drawRoundedRect(QRectF(rim / 2 + 1, rim / 2 + 1, kUnits - rim - 2, kUnits - rim - 2), 18, 18);

  // The fighter: a round head on a neck, shoulders and the punching arm.
  const double line = strokeWidth(8, size);
  painter.setPen(roundPen(kInk, line));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(34, 36), 17, 17);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(34, 53), QPointF(34, 90));  // neck and body
  painter.drawLine(QPointF(34, 64), QPointF(64, 61));  // the punching arm
  painter.drawLine(QPointF(34, 64), QPointF(20, 80));  // the other arm

  // The fist: a red glove with a black outline and a knuckle line.
  painter.setPen(QPen(kInk, strokeWidth(5, size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(kGloveRed);
  painter.drawRoundedRect(QRectF(62, 48, 26, 26), 9, 9);
  if (size >= 32) painter.drawLine(QPointF(80, 52), QPointF(80, 70));

  // Speed lines behind the fist, where there is room for them.
  if (size >= 48) {
    painter.setPen(roundPen(kMotionGrey, 3));
    for (double y : {47.0, 54.0}) painter.drawLine(QPointF(50, y), QPointF(58, y));
  }
  return image;
}

QString iconFileName(int size) { return QStringLiteral("vantorra-%1.png").arg(size); }

}  // namespace vantorra::artgen
