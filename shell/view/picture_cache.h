#pragma once

#include <QPixmap>
#include <unordered_map>

#include "stage/picture.h"

namespace vantorra::shell {

// One pixmap per picture object, loaded from the embedded artwork on first
// use: NAME.png, or NAME@2x.png on a screen of twice the density. Until the
// artwork exists each picture is a plain box of its size, and a fighter's a
// stick figure in it, so the game is playable without it.
class PictureCache {
 public:
  // The pixmap at the given device pixel ratio (its own ratio is 1: it is
  // drawn in device pixels). Changing the ratio empties the cache.
  const QPixmap& pixmap(const stage::Picture& picture, bool fighter, double devicePixelRatio);

  // Where the artwork lives, e.g. ":/assets/" for the embedded resources.
  static QString artworkPath(const stage::Picture& picture, bool doubleSize);

 private:
  QPixmap load(const stage::Picture& picture, bool fighter) const;

  double ratio_ = 0;
  std::unordered_map<const stage::Picture*, QPixmap> pixmaps_;
};

}  // namespace vantorra::shell
