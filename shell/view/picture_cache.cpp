/*
 * Maps each Picture's address to a pixmap made for the current device pixel ratio, and empties the
 * map whenever a different ratio is asked for. load tries the @2x artwork above a ratio of 1.5 and
 * then the plain artwork, scaling whichever loads to the picture's size in device pixels. When
 * neither file exists or loads, standIn draws a white box with a grey border and the image name,
 * adding a stick figure for fighters.
 */
#include "shell/view/picture_cache.h"

#include <QFile>
#include <QPainter>

#include "shell/view/pixel_grid.h"

namespace vantorra::shell {
namespace {

QPixmap standIn(const stage::Picture& picture, bool fighter, const PixelGrid& grid) {
  const int w = grid.scaled(picture.widthPx);
  const int h = grid.scaled(picture.heightPx);
  // A zero width or height would give a null pixmap.
  QPixmap pixmap(std::max(1, w), std::max(1, h));
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setPen(QPen(QColor(160, 160, 160), grid.scaled(1)));
  painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  // The name tells the stand-ins apart, as the drawings will be.
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(std::max(1, grid.scaled(7)));
  painter.setFont(font);
  painter.drawText(QRect(grid.scaled(2), grid.scaled(1), w - grid.scaled(4), h), Qt::AlignLeft | Qt::TextWrapAnywhere,
                   QString::fromStdString(picture.imageName));
  if (fighter) {
    // A stick figure: head, body, arms and legs, in a box of any proportions.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, grid.scaled(2)));
    const double cx = w / 2.0;
    painter.drawEllipse(QPointF(cx, h * 0.15), w * 0.12, h * 0.1);
    painter.drawLine(QPointF(cx, h * 0.25), QPointF(cx, h * 0.62));
    painter.drawLine(QPointF(w * 0.25, h * 0.4), QPointF(w * 0.75, h * 0.4));
    painter.drawLine(QPointF(cx, h * 0.62), QPointF(w * 0.3, h * 0.95));
    painter.drawLine(QPointF(cx, h * 0.62), QPointF(w * 0.7, h * 0.95));
  }
  return pixmap;
}

}  // namespace

QString PictureCache::artworkPath(const stage::Picture& picture, bool doubleSize) {
  return QStringLiteral(":/assets/") + QString::fromStdString(picture.imageName) +
         (doubleSize ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

QPixmap PictureCache::load(const stage::Picture& picture, bool fighter) const {
  const PixelGrid grid(ratio_);
  // At ratio 2 the @2x file is tried first, then the plain one.
  const bool doubleSize = ratio_ > 1.5;
  for (bool twice : {doubleSize, false}) {
    const QString path = artworkPath(picture, twice);
    if (!QFile::exists(path)) continue;
    QPixmap pixmap(path);
    if (pixmap.isNull()) continue;
    pixmap.setDevicePixelRatio(1.0);
    // Made as large as the screen shows it: a whole factor keeps hard pixel
    // edges, any other (double size at three times) is smoothed once here.
    const QSize shown(grid.scaled(picture.widthPx), grid.scaled(picture.heightPx));
    // With an empty shown size the artwork is returned at its own size.
    if (pixmap.size() == shown || shown.isEmpty()) return pixmap;
    // Ratio 2, widthPx 40: shown 80, so a 40-wide plain file scales by 2 without smoothing; at
    // ratio 3, shown 120 against an 80-wide @2x file leaves a remainder, so it is smoothed.
    const bool whole = shown.width() % pixmap.width() == 0 && shown.height() % pixmap.height() == 0;
    return pixmap.scaled(shown, Qt::IgnoreAspectRatio, whole ? Qt::FastTransformation : Qt::SmoothTransformation);
  }
  return standIn(picture, fighter, grid);
}

const QPixmap& PictureCache::pixmap(const stage::Picture& picture, bool fighter, double devicePixelRatio) {
  if (devicePixelRatio != ratio_) {
    pixmaps_.clear();
    ratio_ = devicePixelRatio;
  }
  auto it = pixmaps_.find(&picture);
  // Entries are never dropped while the ratio holds, so the cache grows with each distinct Picture
  // drawn.
  if (it == pixmaps_.end()) it = pixmaps_.emplace(&picture, load(picture, fighter)).first;
  return it->second;
}

}  // namespace vantorra::shell
