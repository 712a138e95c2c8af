/*
 * Draws the effects that go with a pose, placed from the pose's Joints in one-times pixels.
 * drawEffectBehind and drawEffectInFront each send one Effect value to a helper. An effect named
 * in one switch falls to the default case of the other, so it is drawn once when both are called
 * around the figure. Each call wraps its helper in save and restore, so the pens and brushes a
 * helper sets do not reach the figure drawn next. Angles follow direction: 0 points down, 90
 * forward, 180 up.
 */
#include "tools/artgen/effects.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>
#include <vector>

namespace vantorra::artgen {
namespace {

// t = 0 gives a and t = 1 gives b; 0.35 is a point a third of the way along.
QPointF lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }
double length(QPointF v) { return std::hypot(v.x(), v.y()); }
// Divides by the length, so the vector must not be zero.
QPointF unit(QPointF v) { return v / length(v); }
// A quarter turn: forward (1, 0) becomes down (0, 1) in these y-down coordinates.
QPointF across(QPointF v) { return {-v.y(), v.x()}; }

// Flame tongues standing out of an ellipse, mostly upwards, as energy rises.
void aura(QPainter& p, const Joints& j, const Palette& pal, double grow) {
  // The centre sits 35% of the way from hip to neck, raised 2 pixels; the radii are 13 by 21 for
  // the small aura and 16 by 24 for the large.
  const QPointF centre = lerp(j.hip, j.neck, 0.35) + QPointF(0, -2);
  const double rx = 13 + 3 * grow;
  const double ry = 21 + 3 * grow;
  p.setPen(Qt::NoPen);
  p.setBrush(pal.secondary);
  p.drawEllipse(centre, rx, ry);
  // 9 tongues for the small aura and 13 for the large; at least two are needed for the division
  // below.
  const int tongues = 9 + 4 * static_cast<int>(grow);
  for (int i = 0; i < tongues; ++i) {
    // Spread from one side over the top to the other, not underneath.
    const double a = -115 + 230.0 * i / (tongues - 1);
    // a = 0 gives direction 180, straight up; a = ±115 gives 65 and 295, 25 degrees below level on
    // each side, so the lowest 130 degrees stay bare.
    const QPointF out = direction(180 - a);
    // Scaling the unit direction by rx and ry puts the base on the ellipse's edge.
    const QPointF base = centre + QPointF(out.x() * rx, out.y() * ry);
    // Odd tongues are shorter (3.5) and in the secondary colour, even ones 6 long in the primary;
    // the large aura adds 1.5 to each.
    const double height = (i % 2 ? 3.5 : 6.0) + 1.5 * grow;
    const QPointF side = across(out) * 3.2;
    p.setBrush(i % 2 ? pal.secondary : pal.primary);
    // The two base corners sit 3.2 either side and 1 pixel inside the edge, so each triangle
    // overlaps the ellipse with no gap.
    p.drawPolygon(QPolygonF({base - side - out, base + out * height, base + side - out}));
  }
  p.setBrush(pal.primary);
  p.setPen(Qt::NoPen);
  p.setPen(QPen(pal.primary, 1.4));
  p.setBrush(Qt::NoBrush);
  // The aura ends with an unfilled primary ring 0.7 inside the ellipse's edge.
  p.drawEllipse(centre, rx - 0.7, ry - 0.7);
}

// Puffs under the feet in the side's two colours, alternating.
void cloud(QPainter& p, const Joints& j, const Palette& pal, bool swapped) {
  // y grows downwards, so the larger toe y is the lower foot.
  const double floor = std::max(j.backToe.y(), j.frontToe.y());
  const double mid = (j.backAnkle.x() + j.frontAnkle.x()) / 2;
  struct Puff {
    double dx, dy, r;
  };
  // Five puffs in a row across the feet and two lower ones in the middle; each is 0.8 times as
  // tall as wide.
  const Puff puffs[] = {{-17, 3, 4.5}, {-9, 1, 6}, {0, 2.5, 6.5}, {9, 1, 6}, {17, 3, 4.5}, {-5, 5, 4.5}, {6, 5, 4.5}};
  p.setPen(Qt::NoPen);
  int i = 0;
  for (const Puff& puff : puffs) {
    // Colours alternate by index, and swapped inverts them, so CloudA and CloudB are the same
    // cloud with its colours exchanged.
    p.setBrush((i++ % 2 == 0) != swapped ? pal.primary : pal.secondary);
    p.drawEllipse(QPointF(mid + puff.dx, floor + puff.dy), puff.r, puff.r * 0.8);
  }
}

// A zigzag from a to b: a broad light stroke under a thin dark core.
void bolt(QPainter& p, QPointF a, QPointF b, const Palette& pal, int kinks, double swing) {
  // Kink k sits k / (kinks + 1) of the way from a to b and is pushed sideways by swing,
  // alternately to each side: with 3 kinks, at 1/4, 1/2 and 3/4, pushed +, -, +. The path is
  // stroked twice, the narrow primary line over the wide secondary one.
  QPainterPath path(a);
  const QPointF side = across(unit(b - a));
  for (int k = 1; k <= kinks; ++k) {
    const double sign = (k % 2) ? 1 : -1;
    path.lineTo(lerp(a, b, static_cast<double>(k) / (kinks + 1)) + side * swing * sign);
  }
  path.lineTo(b);
  p.setBrush(Qt::NoBrush);
  p.setPen(roundPen(pal.secondary, 2.6));
  p.drawPath(path);
  p.setPen(roundPen(pal.primary, 1.1));
  p.drawPath(path);
}

void bolts(QPainter& p, const Joints& j, const Palette& pal, bool second) {
  // s flips the zigzags and the vertical offsets, so BoltsA and BoltsB are mirror-wise frames of
  // one crackle. Hand bolts run 8 pixels on along each forearm, two short bolts rise above the
  // head and two leave the waist sideways.
  const double s = second ? -1 : 1;
  const QPointF outFront = unit(j.frontHand - j.frontElbow);
  const QPointF outBack = unit(j.backHand - j.backElbow);
  bolt(p, j.frontHand, j.frontHand + outFront * 8 + QPointF(0, 4 * s), pal, 3, 2.2 * s);
  bolt(p, j.backHand, j.backHand + outBack * 8 - QPointF(0, 4 * s), pal, 3, -2.2 * s);
  bolt(p, j.head + QPointF(-3 * s, -5), j.head + QPointF(-5 * s, -9), pal, 1, 1.4);
  bolt(p, j.head + QPointF(4 * s, -5), j.head + QPointF(6 * s, -9), pal, 1, -1.4);
  const QPointF waist = lerp(j.hip, j.neck, 0.3);
  bolt(p, waist + QPointF(-4, 0), waist + QPointF(-13, 8 * s), pal, 2, 2.0 * s);
  bolt(p, waist + QPointF(4, 0), waist + QPointF(13, -8 * s), pal, 2, 2.0 * s);
}

// The highlight is 0.55 of the ball's radius, shifted up and forward by 0.15 of it.
void energyBall(QPainter& p, QPointF centre, double r, const Palette& pal) {
  p.setPen(Qt::NoPen);
  p.setBrush(pal.primary);
  p.drawEllipse(centre, r, r);
  p.setBrush(pal.secondary);
  p.drawEllipse(centre + QPointF(r * 0.15, -r * 0.15), r * 0.55, r * 0.55);
}

void charge(QPainter& p, const Joints& j, const Palette& pal, bool large) {
  // The small charge is a 3.6 ball with no rays; the large one is 6.0, raised 1 pixel, with eight
  // rays from 7.5 to 10 out.
  const QPointF centre = lerp(j.backHand, j.frontHand, 0.5) + QPointF(0, large ? -1.0 : 0.0);
  energyBall(p, centre, large ? 6.0 : 3.6, pal);
  if (!large) return;
  p.setPen(roundPen(pal.primary, 1.1));
  for (int i = 0; i < 8; ++i) {
    // Starting at 22.5 and stepping 45 keeps every ray off the straight up, down, forward and back
    // lines.
    const QPointF out = direction(22.5 + 45 * i);
    p.drawLine(centre + out * 7.5, centre + out * 10);
  }
}

// Energy leaving the hands: a ball ahead of them and streaks back to the palms.
void blast(QPainter& p, const Joints& j, const Palette& pal) {
  const QPointF palms = lerp(j.backHand, j.frontHand, 0.5);
  // The ball sits 7.5 ahead of the palms. Streaks start at 0.6 of their offset near the palms and
  // end at the full offset 4 short of the centre, so they fan out into the ball drawn over their
  // ends.
  const QPointF centre = palms + QPointF(7.5, 0);
  p.setPen(roundPen(pal.secondary, 1.4));
  for (double dy : {-5.0, 0.0, 5.0}) p.drawLine(palms + QPointF(-2, dy * 0.6), centre + QPointF(-4, dy));
  energyBall(p, centre, 6.5, pal);
}

// A wide secondary stroke under a narrow primary one. Being behind, the glow lies under the
// figure's own blade line when the figure holds the sword.
void glowingBlade(QPainter& p, const Joints& j, const Palette& pal) {
  p.setBrush(Qt::NoBrush);
  p.setPen(roundPen(pal.secondary, 6.0));
  p.drawLine(j.hilt, j.swordTip);
  p.setPen(roundPen(pal.primary, 3.2));
  p.drawLine(j.hilt, j.swordTip);
}

// The sweep of the blade: a crescent from low behind to high in front of the fighter.
void slashArc(QPainter& p, const Joints& j, const Palette& pal) {
  // The centre is 9 pixels below the neck and 2 back.
  const QPointF centre = j.neck + QPointF(-2, 9);
  // Outer edge along the arc, inner edge bulging in at the middle and meeting it at both tips.
  auto crescent = [&](double outer, double inner, double from, double to) {
    const int steps = 24;
    auto angle = [&](int i) { return from + (to - from) * i / steps; };
    QPainterPath path(centre + direction(from) * outer);
    for (int i = 1; i <= steps; ++i) path.lineTo(centre + direction(angle(i)) * outer);
    for (int i = steps; i >= 0; --i) {
      // sin is 0 at both ends and 1 at the middle, so the inner edge meets the outer at the tips
      // and reaches inner at i = 12; for crescent(25, 18, ...) the band is 7 pixels thick at its
      // middle.
      const double r = outer - (outer - inner) * std::sin(std::numbers::pi * i / steps);
      path.lineTo(centre + direction(angle(i)) * r);
    }
    path.closeSubpath();
    return path;
  };
  p.setPen(Qt::NoPen);
  p.setBrush(pal.primary);
  p.drawPath(crescent(25, 18, 20, 165));
  p.setBrush(pal.secondary);
  // A thinner secondary band over a shorter angle range, drawn inside the primary one.
  p.drawPath(crescent(23.5, 20.5, 35, 150));
}

void spark(QPainter& p, QPointF c, double r) {
  p.setPen(Qt::NoPen);
  p.setBrush(kSparkYellow);
  // Eight corners: four tips r out on the axes and four inner corners 0.28 r out diagonally,
  // making a four-pointed star with an orange centre.
  const double s = r * 0.28;
  p.drawPolygon(QPolygonF({c + QPointF(0, -r), c + QPointF(s, -s), c + QPointF(r, 0), c + QPointF(s, s),
                           c + QPointF(0, r), c + QPointF(-s, s), c + QPointF(-r, 0), c + QPointF(-s, -s)}));
  p.setBrush(kSparkOrange);
  p.drawEllipse(c, r * 0.22, r * 0.22);
}

void sparks(QPainter& p, const Joints& j, bool around) {
  // Front sparks cluster ahead of the hands, at positive x.
  if (!around) {
    const QPointF hands = lerp(j.backHand, j.frontHand, 0.5);
    spark(p, hands + QPointF(6, -3), 4.5);
    spark(p, hands + QPointF(8, 4), 3.2);
    spark(p, hands + QPointF(4, 7), 3.0);
    spark(p, hands + QPointF(10, -8), 2.6);
    return;
  }
  const QPointF centre = lerp(j.hip, j.neck, 0.4);
  const double radii[] = {4.0, 3.0, 3.6, 2.8, 4.2, 3.0, 3.4};
  for (int i = 0; i < 7; ++i) {
    // 51.4 is about 360 / 7, so the seven sparks spread evenly round an ellipse 22 by 27 about the
    // chest, 40% of the way from hip to neck.
    const QPointF out = direction(20 + 51.4 * i);
    spark(p, centre + QPointF(out.x() * 22, out.y() * 27), radii[i]);
  }
}

// Grey arcs along the path the foot swept up to the kick.
void kickTrail(QPainter& p, const Joints& j) {
  const QPointF reach = j.frontAnkle - j.hip;
  // atan2(x, y) gives the angle in direction's own convention, so kick is the leg's angle from the
  // hip; an ankle straight ahead of the hip gives 90.
  const double kick = std::atan2(reach.x(), reach.y()) * 180 / std::numbers::pi;
  const double r = length(reach);
  p.setBrush(Qt::NoBrush);
  const double fractions[] = {0.6, 0.8, 1.0};
  for (double f : fractions) {
    p.setPen(roundPen(kMotionGrey, 1.2));
    QPainterPath path(j.hip + direction(kick - 75) * r * f);
    // Each arc runs from kick - 75 to kick - 10 in 12 steps, at 0.6, 0.8 and 1.0 of the
    // hip-to-ankle distance, stopping short of the leg itself.
    for (int i = 1; i <= 12; ++i) path.lineTo(j.hip + direction(kick - 75 + 65.0 * i / 12) * r * f);
    p.drawPath(path);
  }
}

// Short strokes behind the foot, following it up and down.
void motionLines(QPainter& p, const Joints& j) {
  const QPointF along = unit(j.frontAnkle - j.frontKnee);
  const QPointF side = across(along);
  p.setPen(roundPen(kMotionGrey, 1.1));
  for (double offset : {-4.5, 0.0, 4.5}) {
    // Three strokes start 4 behind the ankle and run back along the shin, the middle one 8 long
    // and the outer ones 5.
    const QPointF start = j.frontAnkle + side * offset - along * 4;
    p.drawLine(start, start - along * (offset == 0 ? 8 : 5));
  }
  for (double offset : {-7.0, 7.0}) {
    // Two ticks 1.5 past the toe, one on each side, each pointing away from the foot.
    const QPointF mark = j.frontToe + side * offset * 0.8 + along * 1.5;
    p.drawLine(mark, mark + side * (offset > 0 ? 2.5 : -2.5));
  }
}

void spinArcs(QPainter& p, const Joints& j) {
  p.setBrush(Qt::NoBrush);
  p.setPen(roundPen(kMotionGrey, 1.2));
  const QPointF waist = lerp(j.hip, j.neck, 0.2);
  const QPointF chest = lerp(j.hip, j.neck, 0.85);
  // Elliptic arcs in sixteenths of a degree, as Qt measures them.
  p.drawArc(QRectF(waist.x() - 19, waist.y() - 4, 38, 8), 200 * 16, 140 * 16);
  p.drawArc(QRectF(chest.x() - 22, chest.y() - 5, 44, 10), 190 * 16, 160 * 16);
  p.drawArc(QRectF(chest.x() - 22, chest.y() - 5, 44, 10), 20 * 16, 50 * 16);
}

}  // namespace

void drawEffectBehind(QPainter& p, Effect effect, const Joints& j, const Palette& pal) {
  p.save();
  switch (effect) {
    case Effect::AuraSmall: aura(p, j, pal, 0); break;
    case Effect::AuraLarge: aura(p, j, pal, 1); break;
    case Effect::CloudA: cloud(p, j, pal, false); break;
    case Effect::CloudB: cloud(p, j, pal, true); break;
    case Effect::GlowingBlade: glowingBlade(p, j, pal); break;
    case Effect::SlashArc: slashArc(p, j, pal); break;
    case Effect::KickTrail: kickTrail(p, j); break;
    case Effect::MotionLines: motionLines(p, j); break;
    case Effect::SpinArcs: spinArcs(p, j); break;
    // None and every effect drawn in front reach the default and draw nothing here.
    default: break;
  }
  p.restore();
}

void drawEffectInFront(QPainter& p, Effect effect, const Joints& j, const Palette& pal) {
  p.save();
  switch (effect) {
    case Effect::BoltsA: bolts(p, j, pal, false); break;
    case Effect::BoltsB: bolts(p, j, pal, true); break;
    case Effect::ChargeSmall: charge(p, j, pal, false); break;
    case Effect::ChargeLarge: charge(p, j, pal, true); break;
    case Effect::Blast: blast(p, j, pal); break;
    case Effect::SparksFront: sparks(p, j, false); break;
    case Effect::SparksAround: sparks(p, j, true); break;
    // None and every effect drawn behind reach the default and draw nothing here.
    default: break;
  }
  p.restore();
}

}  // namespace vantorra::artgen
