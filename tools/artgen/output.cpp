/*
 * Turns drawn pictures into what gets committed: a file name for each scale, PNG bytes, and the Qt
 * resource listing. resourceFile builds its entries with fileName at scales 1 and 2, so the
 * listing matches the names of the written files. encodePng writes into an in-memory buffer and
 * throws if encoding fails.
 */
#include "tools/artgen/output.h"

#include <QBuffer>
#include <QImageWriter>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace vantorra::artgen {

QString fileName(const PictureSpec& spec, int scale) {
  const QString name = QString::fromStdString(spec.name);
  return scale == 1 ? name + ".png" : QString("%1@%2x.png").arg(name).arg(scale);
}

QByteArray encodePng(const QImage& image, bool keepAlpha) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Format_RGB888 has no alpha channel, so a PNG written with keepAlpha false carries none.
  QImage rgb = image.convertToFormat(keepAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  // The resolution would otherwise follow the screen, if there is one.
  constexpr int kDotsPerMeterAt96Dpi = 3780;
  // Both axes are fixed, so the stored resolution is the same on every run.
  rgb.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
  rgb.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(rgb)) {
    throw std::runtime_error("cannot encode PNG: " + writer.errorString().toStdString());
  }
  return bytes;
}

QByteArray resourceFile(const std::vector<PictureSpec>& pictures) {
  QStringList files;
  for (const PictureSpec& spec : pictures) files << fileName(spec, 1) << fileName(spec, 2);
  std::sort(files.begin(), files.end());
  QByteArray text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/assets\">\n";
  for (const QString& file : files) text += "  <file>" + file.toUtf8() + "</file>\n";
  text += "</qresource>\n</RCC>\n";
  return text;
}

}  // namespace vantorra::artgen
