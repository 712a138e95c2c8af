/*
 * Places a Pose's joints by chaining limb vectors out from the hip, then strokes the stick figure
 * over them. placeJoints uses the pose's own hip position, or for kOnGround places the pose once
 * at hip y 0 to find its lowest foot point and again shifted so that point rests on floorY.
 * drawFigure strokes the back limbs first and the front arm last, so front parts cover back ones.
 * direction is the single angle convention that the effect drawing shares.
 */
#include "tools/artgen/figure.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantorra::artgen {
namespace {

constexpr double kFlatFootLimit = 60;  // a shin nearer than this to straight down stands on a flat foot

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Every segment angle is absolute, not relative to the segment before it. up = direction(180 -
// lean): lean 0 gives (0, -1), straight up, and a positive lean tilts it forward.
Joints placeAt(const Pose& pose, QPointF hip) {
  const Body& b = kBody;
  Joints j;
  j.hip = hip;
  const QPointF up = direction(180 - pose.lean);
  j.neck = hip + up * b.torso;
  // The head's centre is a neck length plus a radius beyond the neck, so the head circle just
  // meets the neck's tip.
  j.head = j.neck + up * (b.neck + b.headRadius);

  j.backElbow = j.neck + direction(pose.backArm.upper) * b.upperArm;
  j.backHand = j.backElbow + direction(pose.backArm.lower) * b.forearm;
  j.frontElbow = j.neck + direction(pose.frontArm.upper) * b.upperArm;
  j.frontHand = j.frontElbow + direction(pose.frontArm.lower) * b.forearm;

  // A shin within 60 degrees of straight down gets a flat foot pointing forward (90); otherwise
  // the foot is square to the shin, so a level shin at 90 gives a foot at 180, toes up.
  auto footDirection = [](double shin) { return std::abs(shin) < kFlatFootLimit ? 90.0 : shin + 90.0; };
  j.backKnee = hip + direction(pose.backLeg.upper) * b.thigh;
  j.backAnkle = j.backKnee + direction(pose.backLeg.lower) * b.shin;
  j.backToe = j.backAnkle + direction(footDirection(pose.backLeg.lower)) * b.foot;
  j.frontKnee = hip + direction(pose.frontLeg.upper) * b.thigh;
  j.frontAnkle = j.frontKnee + direction(pose.frontLeg.lower) * b.shin;
  j.frontToe = j.frontAnkle + direction(footDirection(pose.frontLeg.lower)) * b.foot;

  // The hilt and tip are placed for every pose; only holdsSword decides whether drawFigure draws a
  // sword.
  j.holdsSword = pose.grip == Grip::FrontHand;
  j.hilt = j.frontHand;
  j.swordTip = j.frontHand + direction(pose.sword) * b.sword;
  return j;
}

void polyline(QPainter& painter, std::initializer_list<QPointF> points) {
  // Needs at least one point, since it starts from the first and lines to the rest.
  QPainterPath path(*points.begin());
  for (auto it = points.begin() + 1; it != points.end(); ++it) path.lineTo(*it);
  painter.drawPath(path);
}

}  // namespace

// x is the sine and y the cosine: 0 gives (0, 1) down, 90 gives (1, 0) forward, 180 gives (0, -1)
// up.
QPointF direction(double degrees) { return {std::sin(radians(degrees)), std::cos(radians(degrees))}; }

Joints placeJoints(const Pose& pose, double floorY) {
  // Only a hipY equal to kOnGround is grounded; any other value places the hip exactly.
  if (pose.hipY != kOnGround) return placeAt(pose, {pose.hipX, pose.hipY});
  const Joints trial = placeAt(pose, {pose.hipX, 0});
  const double lowest = std::max({trial.backAnkle.y(), trial.backToe.y(), trial.frontAnkle.y(), trial.frontToe.y()});
  // Example: a lowest foot point at y 31.5 with the hip at 0 and floorY 58 puts the hip at 26.5.
  return placeAt(pose, {pose.hipX, floorY - lowest});
}

void drawFigure(QPainter& painter, const Joints& j) {
  const Body& b = kBody;
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(roundPen(kInk, b.lineWidth));

  polyline(painter, {j.neck, j.backElbow, j.backHand});
  polyline(painter, {j.hip, j.backKnee, j.backAnkle, j.backToe});
  // The head's offset divided by its known length gives the unit up vector; turning it a quarter
  // gives forward, so up (0, -1) becomes forward (1, 0).
  const QPointF up = (j.head - j.neck) / (b.neck + b.headRadius);
  polyline(painter, {j.hip, j.neck, j.neck + up * b.neck});
  painter.drawEllipse(j.head, b.headRadius, b.headRadius);
  polyline(painter, {j.hip, j.frontKnee, j.frontAnkle, j.frontToe});

  // The eye sits towards the front of the head, so the facing reads at once.
  const QPointF forward(-up.y(), up.x());
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  painter.drawEllipse(j.head + forward * 2.2 + up * 0.7, 0.9, 0.9);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(roundPen(kInk, b.lineWidth));

  if (j.holdsSword) {
    // The guard sits 2 pixels up the blade: a thin blade runs from it to the tip, a crossguard 5.2
    // wide crosses it, and a grip at body width reaches from 1.5 behind the hilt to it.
    const QPointF along = (j.swordTip - j.hilt) / b.sword;
    const QPointF across(-along.y(), along.x());
    const QPointF guard = j.hilt + along * 2.0;
    painter.setPen(roundPen(kInk, 1.3));
    painter.drawLine(guard, j.swordTip);
    painter.setPen(roundPen(kInk, 1.6));
    painter.drawLine(guard - across * 2.6, guard + across * 2.6);
    painter.setPen(roundPen(kInk, b.lineWidth));
    painter.drawLine(j.hilt - along * 1.5, guard);
  }
  // The front arm is drawn last, so the hand covers the sword's grip.
  polyline(painter, {j.neck, j.frontElbow, j.frontHand});
  painter.restore();
}

}  // namespace vantorra::artgen
