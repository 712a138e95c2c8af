#pragma once

#include <QColor>
#include <QPainter>
#include <QSizeF>
#include <string_view>

#include "tools/artgen/style.h"

namespace vantorra::artgen {

// A picture that is not a fighter: fireball, ball, explosions, tornado.
struct Prop {
  QColor background;
  void (*draw)(QPainter& painter, QSizeF size, const Palette& palette);
};

// Props by the name after the side ("FireBall1") or their full name ("Boom1").
// Null when there is no such prop.
const Prop* findProp(std::string_view name);

}  // namespace vantorra::artgen
