#pragma once

#include <QPainter>

#include "tools/artgen/figure.h"
#include "tools/artgen/style.h"

namespace vantorra::artgen {

// The parts of a pose's effect that lie behind the figure (auras, clouds,
// trails) and those drawn over it (bolts, energy balls, sparks).
void drawEffectBehind(QPainter& painter, Effect effect, const Joints& joints, const Palette& palette);
void drawEffectInFront(QPainter& painter, Effect effect, const Joints& joints, const Palette& palette);

}  // namespace vantorra::artgen
