#pragma once

#include <QPainter>
#include <QPointF>

#include "tools/artgen/style.h"

namespace vantorra::artgen {

// Directions of limb segments and of the sword, in degrees: 0 points straight
// down, 90 forward (the way the fighter faces), 180 up, -90 backward.
struct Limb {
  double upper;
  double lower;
};

enum class Grip { None, FrontHand };

// hipY: where the hip sits, or kOnGround to stand the lowest foot on the floor.
inline constexpr double kOnGround = -1;

// One stick-figure pose, facing right. Positions are in pixels of the
// one-times picture; drawing at double size scales the painter, not the pose.
struct Pose {
  double hipX;
  double hipY;
  double lean;  // the torso, degrees from upright, forward positive
  Limb backArm;
  Limb frontArm;
  Limb backLeg;
  Limb frontLeg;
  Grip grip = Grip::None;
  double sword = 0;  // blade direction
  Effect effect = Effect::None;
};

// Where the body parts of a pose land in the picture.
struct Joints {
  QPointF hip, neck, head;
  QPointF backElbow, backHand, frontElbow, frontHand;
  QPointF backKnee, backAnkle, backToe, frontKnee, frontAnkle, frontToe;
  bool holdsSword = false;
  QPointF hilt, swordTip;
};

struct Body {
  double headRadius = 4.8;
  double neck = 2.0;
  double torso = 17.0;
  double upperArm = 9.5;
  double forearm = 9.0;
  double thigh = 12.5;
  double shin = 12.5;
  double foot = 4.0;
  double sword = 16.0;
  double lineWidth = 2.0;
};
inline constexpr Body kBody{};

// A unit vector for a limb direction (x forward, y down).
QPointF direction(double degrees);

Joints placeJoints(const Pose& pose, double floorY);

// Black lines on the painter's current background: limbs, torso, head, sword.
void drawFigure(QPainter& painter, const Joints& joints);

}  // namespace vantorra::artgen
