#include "shell/view/screen_painter.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>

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

// The pixels the text's letters cover, found by drawing them aside, with a
// margin for shading that differs on another surface.
QRect inkOf(const LabelLayout& layout, const QString& text, const QFontMetrics& metrics) {
  constexpr int kMargin = 2;
  const int room = layout.font.pixelSize() / 2 + kMargin;
  const QRect frame = metrics.boundingRect(layout.textBox, layout.flags, text).adjusted(-room, -room, room, room);
  QImage aside(frame.size(), QImage::Format_ARGB32_Premultiplied);
  aside.fill(Qt::transparent);
  {
    QPainter painter(&aside);
    painter.setFont(layout.font);
    painter.translate(-frame.topLeft());
    painter.drawText(layout.textBox, layout.flags, text);
  }
  int left = aside.width(), top = aside.height(), right = -1, bottom = -1;
  for (int y = 0; y < aside.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(aside.constScanLine(y));
    for (int x = 0; x < aside.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  const QRect ink = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-kMargin, -kMargin, kMargin, kMargin);
  // Letters that reach the edge of the room may go on beyond it: the room is no bound then.
  if (!aside.rect().contains(ink)) return frame.adjusted(-room, -room, room, room);
  return ink.translated(frame.topLeft());
}

// Where a label's text goes and how, and the pixels its box and text may
// touch: its box only where it paints one (opaque or bordered), and the
// pixels its letters cover.
// A transparent label's last line may reach a few pixels below its box (a
// two-line "Player 1 Wins!" in Arial 27.75 pt); it is shown whole.
LabelLayout layOutLabel(const stage::Label& label, const PixelGrid& grid) {
  const stage::LabelStyle& style = label.style();
  LabelLayout layout{labelFont(style.font, grid),
                     Qt::TextWordWrap | Qt::AlignTop | (style.centred ? Qt::AlignHCenter : Qt::AlignLeft) |
                         (style.opaque ? 0 : Qt::TextDontClip),
                     grid.rect(label.bounds()),
                     {}};
  if (style.opaque || style.bordered) layout.reach = layout.textBox;
  if (layout.textBox.isEmpty() || label.caption().empty()) return layout;
  const QFontMetrics metrics(layout.font);
  const QString text = QString::fromStdString(label.caption());
  if (style.centred) {
    // A word wider than the label (the clock's two digits in a substitute
    // font) stays whole and centred instead of being cut on one side.
    const int overflow = metrics.boundingRect(layout.textBox, layout.flags, text).width() - layout.textBox.width();
    if (overflow > 0) layout.textBox.adjust(-(overflow + 1) / 2, 0, (overflow + 1) / 2, 0);
  }
  layout.reach = layout.reach.united(inkOf(layout, text, metrics));
  return layout;
}

void paintLabel(QPainter& painter, const stage::Label& label, const LabelLayout& layout, const PixelGrid& grid) {
  const QRect box = grid.rect(label.bounds());
  if (box.isEmpty()) return;
  const stage::LabelStyle& style = label.style();
  if (style.opaque) painter.fillRect(box, toQColor(style.backColor));
  if (!label.caption().empty()) {
    painter.setFont(layout.font);
    painter.setPen(toQColor(style.textColor));
    painter.drawText(layout.textBox, layout.flags, QString::fromStdString(label.caption()));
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

QRect lineReach(const stage::Line& line, const PixelGrid& grid) {
  const QRect ends =
      QRect(QPoint(grid.px(line.x1()), grid.px(line.y1())), QPoint(grid.px(line.x2()), grid.px(line.y2())))
          .normalized();
  const int half = std::max(1, grid.scaled(line.widthPx())) / 2 + 2;
  return ends.adjusted(-half, -half, half, half);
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
static QRect imageBox(const stage::Image& image, const stage::Picture& picture, const PixelGrid& grid) {
  return image.stretch() ? grid.rect(image.bounds())
                         : grid.rect(image.left(), image.top(), picture.widthPx * PixelGrid::kTwipsPerPixel,
                                     picture.heightPx * PixelGrid::kTwipsPerPixel);
}

void ScreenPainter::paintImage(QPainter& painter, const stage::Image& image, const PixelGrid& grid) {
  const stage::Picture* picture = image.picture();
  if (picture == nullptr) return;
  const QRect box = imageBox(image, *picture, grid);
  if (box.isEmpty()) return;
  const QPixmap& pixmap = pictures_.pixmap(*picture, image.stretch(), grid.ratio());
  if (pixmap.size() == box.size()) {
    painter.drawPixmap(box.topLeft(), pixmap);
  } else {
    painter.drawPixmap(box, pixmap);
  }
}

// Measuring text takes as long as laying it out: a label's layout is kept until it changes.
const LabelLayout& ScreenPainter::layOut(const stage::Label& label, const PixelGrid& grid) {
  KeptLayout& kept = labelLayouts_[&label];
  const stage::Bounds& b = label.bounds();
  if (kept.ratio != grid.ratio() || kept.caption != label.caption() || kept.bounds.left != b.left ||
      kept.bounds.top != b.top || kept.bounds.width != b.width || kept.bounds.height != b.height) {
    kept = {grid.ratio(), b, label.caption(), layOutLabel(label, grid)};
  }
  return kept.layout;
}

QRect ScreenPainter::reach(const stage::Object& object, const PixelGrid& grid) {
  if (!object.visible()) return {};
  switch (object.kind()) {
    case stage::Kind::Image: {
      const auto& image = static_cast<const stage::Image&>(object);
      return image.picture() == nullptr ? QRect() : imageBox(image, *image.picture(), grid);
    }
    case stage::Kind::Shape: return grid.rect(object.bounds());
    case stage::Kind::Line: return lineReach(static_cast<const stage::Line&>(object), grid);
    case stage::Kind::Label: return layOut(static_cast<const stage::Label&>(object), grid).reach;
    case stage::Kind::CommandButton:
    case stage::Kind::TextBox:
    case stage::Kind::Timer: break;  // widgets of their own, or invisible
  }
  return {};
}

ObjectLook ScreenPainter::look(const stage::Object& object, const PixelGrid& grid) {
  ObjectLook look{object.visible(), reach(object, grid)};
  if (object.kind() == stage::Kind::Image) {
    look.picture = static_cast<const stage::Image&>(object).picture();
  } else if (object.kind() == stage::Kind::Label) {
    look.caption = static_cast<const stage::Label&>(object).caption();
  }
  return look;
}

void ScreenPainter::paint(QPainter& painter, const stage::Screen& screen, const PixelGrid& grid) {
  const QRect whole(QPoint(0, 0), deviceSize(screen, grid));
  paint(painter, screen, grid, QRegion(whole));
}

void ScreenPainter::paint(QPainter& painter, const stage::Screen& screen, const PixelGrid& grid, const QRegion& area) {
  painter.fillRect(QRect(QPoint(0, 0), deviceSize(screen, grid)), toQColor(screen.backColor()));
  // Back to front. (Reverse iterators rather than std::views::reverse, which
  // clang 14 cannot compile with libstdc++ 12.)
  const auto& order = screen.drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const stage::Object* object = *it;
    if (!object->visible() || !area.intersects(reach(*object, grid))) continue;
    switch (object->kind()) {
      case stage::Kind::Image: paintImage(painter, static_cast<const stage::Image&>(*object), grid); break;
      case stage::Kind::Shape: paintShape(painter, static_cast<const stage::Shape&>(*object), grid); break;
      case stage::Kind::Line: paintLine(painter, static_cast<const stage::Line&>(*object), grid); break;
      case stage::Kind::Label: {
        const auto& label = static_cast<const stage::Label&>(*object);
        paintLabel(painter, label, layOut(label, grid), grid);
        break;
      }
      case stage::Kind::CommandButton:
      case stage::Kind::TextBox:
      case stage::Kind::Timer: break;
    }
  }
}

}  // namespace vantorra::shell
