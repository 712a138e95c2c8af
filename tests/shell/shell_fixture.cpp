/*
 * Helpers that scan test snapshots pixel by pixel, comparing only red, green and blue, so alpha
 * never counts.
 */
#include "shell_fixture.h"

namespace vantorra::shell::testing {

int countPixels(const QImage& image, Area area, QRgb color, bool matching) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      // qRgb rebuilds the pixel with full alpha, so the colour must be opaque to match.
      if ((qRgb(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)), qBlue(image.pixel(x, y))) == color) == matching) {
        ++count;
      }
    }
  }
  return count;
}

std::optional<QRect> differenceBox(const QImage& a, const QImage& b) {
  // Images of two sizes differ everywhere: the box spans the larger of each dimension, from the
  // origin.
  if (a.size() != b.size()) return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
  QRect box;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    }
  }
  // No differing pixel leaves the box null, hence nullopt.
  if (box.isNull()) return std::nullopt;
  return box;
}

int countDarkPixels(const QImage& image, Area area) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100) ++count;
    }
  }
  return count;
}

}  // namespace vantorra::shell::testing
