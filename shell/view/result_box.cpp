#include "shell/view/result_box.h"

#include <QGridLayout>
#include <algorithm>

namespace vantorra::shell {
namespace {

// A window manager's title bar: its icon and buttons beside the title, and room around them.
constexpr int kTitleBarExtrasPx = 150;

// A window manager writes the box's title beside its own buttons, often in a
// larger, bold font; a box only as wide as a short result would cut "Vantorra" to "V...".
void widenForTitle(QMessageBox& box) {
  QFont titleFont = box.font();
  titleFont.setBold(true);
  if (titleFont.pointSizeF() > 0) titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtrasPx;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
}

}  // namespace

ResultBox::ResultBox(const std::string& text, QWidget* parent, int zoom)
    : QMessageBox(QMessageBox::NoIcon, QStringLiteral("Vantorra"), QString::fromStdString(text), QMessageBox::Ok,
                  parent) {
  setWindowModality(Qt::NonModal);
  QFont zoomed = font();
  if (zoomed.pointSizeF() > 0) {
    zoomed.setPointSizeF(zoomed.pointSizeF() * zoom);
  } else {
    zoomed.setPixelSize(zoomed.pixelSize() * zoom);
  }
  setFont(zoomed);
  // The room around and between the text and the button grows with it.
  if (QLayout* grid = layout()) {
    grid->setContentsMargins(grid->contentsMargins() * zoom);
    if (auto* spaced = qobject_cast<QGridLayout*>(grid)) {
      spaced->setHorizontalSpacing(std::max(0, spaced->horizontalSpacing()) * zoom);
      spaced->setVerticalSpacing(std::max(0, spaced->verticalSpacing()) * zoom);
    }
  }
  widenForTitle(*this);
  if (parent != nullptr) {
    // Below the result label and above the fighters, so the announcement stays in view.
    adjustSize();
    const QRect area = parent->geometry();
    move(area.center().x() - width() / 2, area.top() + area.height() * 2 / 5);
  }
}

}  // namespace vantorra::shell
