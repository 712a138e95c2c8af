// Draws every picture of both screens into <root>/assets (one size and double
// size), writes the resource file and the contact sheet <root>/docs/artwork.png,
// and draws the application icon at each size into <root>/assets/icons.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "tools/artgen/catalogue.h"
#include "tools/artgen/icon.h"
#include "tools/artgen/output.h"
#include "tools/artgen/sheet.h"

namespace {

using namespace vantorra::artgen;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

// Pictures whose object is gone from the layouts must not linger in the resources.
void removeStalePictures(QDir assets, const QSet<QString>& keep) {
  for (const QString& file : assets.entryList({"*.png"}, QDir::Files)) {
    if (!keep.contains(file)) assets.remove(file);
  }
}

int generate(const QString& root) {
  QDir dir(root);
  if (!dir.exists()) throw std::runtime_error("no such directory: " + root.toStdString());
  dir.mkpath("assets");
  dir.mkpath("docs");
  const QDir assets(dir.filePath("assets"));

  const std::vector<PictureSpec> pictures = pictureList();
  std::vector<SheetEntry> sheet;
  QSet<QString> written;
  for (const PictureSpec& spec : pictures) {
    for (int scale : {1, 2}) {
      const QImage image = drawPicture(spec, scale);
      writeFile(assets.filePath(fileName(spec, scale)), encodePng(image));
      written.insert(fileName(spec, scale));
      if (scale == 2) sheet.push_back({QString::fromStdString(spec.name), image});
    }
  }
  removeStalePictures(assets, written);
  // Small pictures first, so the rows of the sheet stay even.
  std::stable_sort(sheet.begin(), sheet.end(),
                   [](const SheetEntry& a, const SheetEntry& b) { return a.picture.height() < b.picture.height(); });
  writeFile(assets.filePath("assets.qrc"), resourceFile(pictures));
  writeFile(dir.filePath("docs/artwork.png"), encodePng(contactSheet(sheet)));
  dir.mkpath("assets/icons");
  for (int size : kIconSizes) {
    writeFile(dir.filePath("assets/icons/" + iconFileName(size)), encodePng(drawIcon(size), true));
  }
  std::printf("artgen: %zu pictures written to %s\n", pictures.size(), qPrintable(assets.path()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <source root>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    return generate(QString::fromLocal8Bit(argv[1]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
}
