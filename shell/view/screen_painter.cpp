#include "shell/view/screen_painter.h"

#include "stage/controls.h"

namespace vantorra::shell {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

// A rectangle's border lies inside its box, so a frame never grows the box.
void paintShape(QPainter& painter, const stage::Shape& shape, const PixelGrid& grid) {
  const QRect box = grid.rect(shape.bounds());
  if (box.isEmpty()) return;
  const stage::ShapeStyle& style = shape.style();
  painter.fillRect(box, toQColor(style.fillColor));
  if (!style.bordered || style.borderWidthPx <= 0) return;
  const int b = std::min({grid.scaled(style.borderWidthPx), box.width(), box.height()});
  const QColor border = toQColor(style.borderColor);
  painter.fillRect(QRect(box.left(), box.top(), box.width(), b), border);
  painter.fillRect(QRect(box.left(), box.bottom() - b + 1, box.width(), b), border);
  painter.fillRect(QRect(box.left(), box.top(), b, box.height()), border);
  painter.fillRect(QRect(box.right() - b + 1, box.top(), b, box.height()), border);
}

void paintLine(QPainter& painter, const stage::Line& line, const PixelGrid& grid) {
  QPen pen(toQColor(line.color()));
  pen.setWidth(std::max(1, grid.scaled(line.widthPx())));
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(QPointF(grid.px(line.x1()), grid.px(line.y1())), QPointF(grid.px(line.x2()), grid.px(line.y2())));
}

void paintLabel(QPainter& painter, const stage::Label& label, const PixelGrid& grid) {
  const QRect box = grid.rect(label.bounds());
  if (box.isEmpty()) return;
  const stage::LabelStyle& style = label.style();
  if (style.opaque) painter.fillRect(box, toQColor(style.backColor));
  if (!label.caption().empty()) {
    painter.setFont(labelFont(style.font, grid));
    painter.setPen(toQColor(style.textColor));
    // A transparent label's last line may reach a few pixels below its box (a
    // two-line "Player 1 Wins!" in Arial 27.75 pt); it is shown whole.
    const int flags = Qt::TextWordWrap | Qt::AlignTop | (style.centred ? Qt::AlignHCenter : Qt::AlignLeft) |
                      (style.opaque ? 0 : Qt::TextDontClip);
    const QString text = QString::fromStdString(label.caption());
    QRect textBox = box;
    if (style.centred) {
      // A word wider than the label (the clock's two digits in a substitute
      // font) stays whole and centred instead of being cut on one side.
      const int overflow = painter.fontMetrics().boundingRect(box, flags, text).width() - box.width();
      if (overflow > 0) textBox.adjust(-(overflow + 1) / 2, 0, (overflow + 1) / 2, 0);
    }
    painter.drawText(textBox, flags, text);
  }
  if (style.bordered) {
    const int b = std::max(1, grid.scaled(1));
    const QColor black = Qt::black;
    painter.fillRect(QRect(box.left(), box.top(), box.width(), b), black);
    painter.fillRect(QRect(box.left(), box.bottom() - b + 1, box.width(), b), black);
    painter.fillRect(QRect(box.left(), box.top(), b, box.height()), black);
    painter.fillRect(QRect(box.right() - b + 1, box.top(), b, box.height()), black);
  }
}

}  // namespace

QColor toQColor(stage::Color color) { return QColor(stage::redOf(color), stage::greenOf(color), stage::blueOf(color)); }

QFont labelFont(const stage::Font& font, const PixelGrid& grid) {
  QFont qfont(font.face.empty() ? QStringLiteral("sans-serif") : QString::fromStdString(font.face));
  qfont.setStyleHint(QFont::SansSerif);
  qfont.setPixelSize(std::max(1, grid.scaled(font.points * kPixelsPerPoint)));
  qfont.setBold(font.bold);
  return qfont;
}

QSize ScreenPainter::deviceSize(const stage::Screen& screen, const PixelGrid& grid) {
  return QSize(grid.px(screen.width()), grid.px(screen.height()));
}

// A stretched picture fills the image's box whatever its own proportions;
// any other image is exactly as large as its picture.
void ScreenPainter::paintImage(QPainter& painter, const stage::Image& image, const PixelGrid& grid) {
  const stage::Picture* picture = image.picture();
  if (picture == nullptr) return;
  const QRect box = image.stretch() ? grid.rect(image.bounds())
                                    : grid.rect(image.left(), image.top(), picture->widthPx * PixelGrid::kTwipsPerPixel,
                                                picture->heightPx * PixelGrid::kTwipsPerPixel);
  if (box.isEmpty()) return;
  const QPixmap& pixmap = pictures_.pixmap(*picture, image.stretch(), grid.ratio());
  if (pixmap.size() == box.size()) {
    painter.drawPixmap(box.topLeft(), pixmap);
  } else {
    painter.drawPixmap(box, pixmap);
  }
}

void ScreenPainter::paint(QPainter& painter, const stage::Screen& screen, const PixelGrid& grid) {
  painter.fillRect(QRect(QPoint(0, 0), deviceSize(screen, grid)), toQColor(screen.backColor()));
  // Back to front. (Reverse iterators rather than std::views::reverse, which
  // clang 14 cannot compile with libstdc++ 12.)
  const auto& order = screen.drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const stage::Object* object = *it;
    if (!object->visible()) continue;
    switch (object->kind()) {
      case stage::Kind::Image: paintImage(painter, static_cast<const stage::Image&>(*object), grid); break;
      case stage::Kind::Shape: paintShape(painter, static_cast<const stage::Shape&>(*object), grid); break;
      case stage::Kind::Line: paintLine(painter, static_cast<const stage::Line&>(*object), grid); break;
      case stage::Kind::Label: paintLabel(painter, static_cast<const stage::Label&>(*object), grid); break;
      case stage::Kind::CommandButton:
      case stage::Kind::TextBox:
      case stage::Kind::Timer: break;  // widgets of their own, or invisible
    }
  }
}

}  // namespace vantorra::shell
