#include "shell/view/screen_looks.h"

#include <algorithm>
#include <cmath>

namespace vantorra::shell {
namespace {

// The rectangle with each edge divided by the factor and moved outwards to a whole pixel.
QRect scaledOutwards(const QRect& r, double factor) {
  if (r.isEmpty()) return {};
  const int left = static_cast<int>(std::floor(r.left() / factor));
  const int top = static_cast<int>(std::floor(r.top() / factor));
  const int right = static_cast<int>(std::ceil((r.left() + r.width()) / factor));
  const int bottom = static_cast<int>(std::ceil((r.top() + r.height()) / factor));
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace

QRegion changedArea(const std::vector<ObjectLook>& before, const std::vector<ObjectLook>& after) {
  QRegion area;
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (before[i] == after[i]) continue;
    area += before[i].reach;
    area += after[i].reach;
  }
  // Objects on one side only (never on one screen; kept safe all the same).
  for (std::size_t i = common; i < before.size(); ++i) area += before[i].reach;
  for (std::size_t i = common; i < after.size(); ++i) area += after[i].reach;
  return area;
}

QRect logicalCover(const QRect& device, double ratio) { return scaledOutwards(device, ratio); }

QRect deviceCover(const QRect& logical, double ratio) { return scaledOutwards(logical, 1.0 / ratio); }

}  // namespace vantorra::shell
