#pragma once

#include <QColor>
#include <QPen>

namespace vantorra::artgen {

// The two colours of a side's energy effects.
struct Palette {
  QColor primary;
  QColor secondary;
};

inline const Palette kPlayer1Colors{QColor(0, 60, 255), QColor(0, 210, 255)};   // blue and cyan
inline const Palette kPlayer2Colors{QColor(230, 20, 20), QColor(255, 210, 0)};  // red and yellow

inline const QColor kInk(0, 0, 0);
inline const QColor kMotionGrey(150, 150, 150);
inline const QColor kSparkYellow(255, 200, 0);
inline const QColor kSparkOrange(255, 130, 0);
inline const QColor kFlameRed(225, 25, 0);
inline const QColor kFlameOrange(255, 140, 0);
inline const QColor kFlameYellow(255, 230, 40);

// What a pose shows besides the figure.
enum class Effect {
  None,
  AuraSmall,     // power-up, first frame
  AuraLarge,     // power-up, second frame
  CloudA,        // float: the cloud's colours one way
  CloudB,        // ... and swapped, so alternating frames flicker
  BoltsA,        // shock, first frame
  BoltsB,        // shock, second frame
  ChargeSmall,   // fireball throw: a small ball between the hands
  ChargeLarge,   // ... grown
  Blast,         // ... released from the hands
  GlowingBlade,  // super slash wind-up
  SlashArc,      // super slash strike
  SparksFront,   // throw: yellow sparks in front
  SparksAround,  // throw: yellow sparks all around
  KickTrail,     // grey arc behind a high kick
  MotionLines,   // grey lines behind the kicking foot
  SpinArcs,      // grey arcs of a whirl
};

// A round-capped solid pen.
inline QPen roundPen(const QColor& color, double width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace vantorra::artgen
