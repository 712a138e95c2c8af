#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace vantorra::artgen {

struct SheetEntry {
  QString name;
  QImage picture;
};

// All pictures on one page, in rows, each framed and with its name under it.
// Needs a QGuiApplication for the font.
QImage contactSheet(const std::vector<SheetEntry>& entries);

}  // namespace vantorra::artgen
