/*
 * Lays out pictures on one page in two passes. The first pass flows the entries left to right into
 * rows of a fixed page width, recording each cell and the page height. The second pass paints each
 * picture centred in its cell, with a grey frame and its name below it. The label font has hinting
 * and subpixel anti-aliasing turned off, so the text does not depend on those settings.
 */
#include "tools/artgen/sheet.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace vantorra::artgen {
namespace {

constexpr int kPageWidth = 1500;
constexpr int kGap = 12;
constexpr int kLabelHeight = 16;

QFont labelFont() {
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  return font;
}

struct Placed {
  const SheetEntry* entry;
  QPoint at;
  int cellWidth;
};

}  // namespace

QImage contactSheet(const std::vector<SheetEntry>& entries) {
  const QFont font = labelFont();
  const QFontMetrics metrics(font);
  std::vector<Placed> placed;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const SheetEntry& e : entries) {
    // A cell is as wide as the wider of its picture and its label.
    const int cellWidth = std::max(e.picture.width(), metrics.horizontalAdvance(e.name));
    // The row wraps only when the cell would pass the page edge and the row already holds
    // something. For example, at x=1400 a 90 px cell needs 1502 > 1500, so it wraps. An entry
    // wider than the page gets its own row and overflows rather than looping.
    if (x + cellWidth + kGap > kPageWidth && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    // This stores a pointer into entries, which stay alive for the whole call.
    placed.push_back({&e, QPoint(x, y), cellWidth});
    x += cellWidth + kGap;
    rowHeight = std::max(rowHeight, e.picture.height() + kLabelHeight);
  }
  // The height is known only after layout. With no entries it is 12+0+12=24.
  QImage sheet(kPageWidth, y + rowHeight + kGap, QImage::Format_RGB32);
  sheet.fill(QColor(228, 228, 228));
  QPainter painter(&sheet);
  painter.setFont(font);
  for (const Placed& p : placed) {
    const QImage& picture = p.entry->picture;
    // The integer division can leave the picture one pixel left of true centre.
    const QPoint corner = p.at + QPoint((p.cellWidth - picture.width()) / 2, 0);
    painter.drawImage(corner, picture);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(QRect(corner - QPoint(1, 1), picture.size() + QSize(1, 1)));
    painter.setPen(Qt::black);
    painter.drawText(QRect(p.at.x(), p.at.y() + picture.height() + 1, p.cellWidth, kLabelHeight),
                     Qt::AlignHCenter | Qt::AlignTop, p.entry->name);
  }
  // Painting must end before the image is returned.
  painter.end();
  return sheet;
}

}  // namespace vantorra::artgen
