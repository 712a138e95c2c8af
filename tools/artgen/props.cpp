/*
 * Draws the pictures that are not fighters: fireballs, balls, a flame, a boom and a tornado. Each
 * is a free function that paints at a given size with a side's palette. kProps ties each name to a
 * background colour and one of these functions, and findProp returns a pointer into that table.
 * Frames that come in pairs share one routine with a `second` flag, and small wrappers bind the
 * flag so the functions fit Prop's function-pointer type. star shapes the flame and the boom;
 * funnelRings shapes both the coloured tornado and its grey sketch, so the two share one outline.
 */
#include "tools/artgen/props.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/artgen/figure.h"

namespace vantorra::artgen {
namespace {

// A closed star whose spikes reach the given radii in turn, starting at the top.
QPolygonF star(QPointF centre, const std::vector<double>& radii, double squashX = 1.0) {
  // Spikes are evenly spaced, so 18 radii put one every 20 degrees. An empty radii list leaves the
  // loop unrun and returns an empty polygon.
  QPolygonF polygon;
  const double step = 360.0 / radii.size();
  for (std::size_t i = 0; i < radii.size(); ++i) {
    const QPointF out = direction(180 + step * i);
    // squashX scales only the horizontal reach. At 0.98 the star is 2% narrower than it is tall.
    polygon << centre + QPointF(out.x() * radii[i] * squashX, out.y() * radii[i]);
  }
  return polygon;
}

// Flying right: the ball ahead, the flames streaming back.
void fireBall(QPainter& p, QSizeF size, const Palette& pal, bool second) {
  // The ball sits right of centre, at 64% across and 54% down, which leaves the left side for the
  // flames.
  const QPointF ball(size.width() * 0.64, size.height() * 0.54);
  const double r = 11;
  struct Tongue {
    double dy, tipX, tipDy, width;
  };
  // Each tongue's root is 4 px behind the ball's centre, at height dy. Its tip is at absolute x
  // tipX and height tipDy from the ball's centre. The second frame moves the tips, so alternating
  // the frames makes the flames flicker.
  const Tongue first[] = {{-7, 5, -14, 5}, {-2, 3, -4, 6}, {4, 6, 7, 6}, {8, 12, 17, 4}};
  const Tongue other[] = {{-7, 9, -18, 5}, {-2, 2, -8, 6}, {4, 4, 3, 6}, {8, 8, 13, 4}};
  p.setPen(Qt::NoPen);
  for (const Tongue& t : second ? other : first) {
    const QPointF root = ball + QPointF(-4, t.dy);
    const QPointF tip(t.tipX, ball.y() + t.tipDy);
    p.setBrush(pal.primary);
    p.drawPolygon(QPolygonF({root + QPointF(0, -t.width), tip, root + QPointF(0, t.width)}));
    p.setBrush(pal.secondary);
    // The inner triangle is 45% as wide as the outer one and reaches only halfway to the tip, so
    // the secondary colour shows as a core.
    p.drawPolygon(QPolygonF({root + QPointF(0, -t.width * 0.45), (root + tip) / 2, root + QPointF(0, t.width * 0.45)}));
  }
  p.setBrush(pal.primary);
  // The ball is painted after the tongues so that it covers their roots.
  p.drawEllipse(ball, r, r);
  p.setBrush(pal.secondary);
  p.drawEllipse(ball + QPointF(2, -1), r * 0.6, r * 0.6);
  p.setBrush(QColor(255, 255, 255));
  // The highlight is offset up and to the right of the centre for shine.
  p.drawEllipse(ball + QPointF(3.5, -2.5), r * 0.22, r * 0.22);
}

void ball(QPainter& p, QSizeF size, const Palette& pal, bool second) {
  const double mid = size.height() / 2;
  // The ball is 7 px from the right edge. The trail lines stop 4 px short of its centre, which is
  // inside the radius of 5, so their ends are hidden.
  const QPointF centre(size.width() - 7, mid);
  p.setPen(roundPen(pal.secondary, 2.2));
  // The second frame moves the starts of the upper and lower streaks by 3 px in opposite
  // directions. The upper one starts at 11 instead of 8 and the lower at 11 instead of 14, so the
  // streaks alternate.
  const double shift = second ? 3 : 0;
  p.drawLine(QPointF(8 + shift, mid - 2.5), QPointF(centre.x() - 4, mid - 2.5));
  p.drawLine(QPointF(14 - shift, mid + 2.5), QPointF(centre.x() - 4, mid + 2.5));
  p.setPen(roundPen(pal.primary, 2.0));
  p.drawLine(QPointF(3 + shift, mid), QPointF(centre.x() - 4, mid));
  p.setPen(Qt::NoPen);
  p.setBrush(pal.primary);
  p.drawEllipse(centre, 5, 5);
  p.setBrush(pal.secondary);
  p.drawEllipse(centre + QPointF(0.8, -0.8), 2.6, 2.6);
}

// A flame: jagged layers of red, orange and yellow, taller above than below.
void explosion(QPainter& p, QSizeF size, const Palette&) {
  // The palette is ignored, so both sides get the same red, orange and yellow flame. The centre
  // sits at 56% of the height, and the largest radius, 31, is the first spike, at the top.
  const QPointF centre(size.width() / 2, size.height() * 0.56);
  const std::vector<double> outer = {31, 20, 27, 17, 25, 16, 21, 15, 20, 16, 22, 15, 21, 16, 25, 17, 27, 20};
  const std::vector<double> middle = {22, 14, 19, 12, 17, 11, 15, 11, 15, 11, 15, 11, 15, 11, 17, 12, 19, 14};
  // The inner layer has 16 spikes against 18 in the outer layers, so its points do not line up
  // with theirs. The offsets of 2 and 4 px push the inner layers down.
  const std::vector<double> inner = {13, 8, 11, 7, 10, 7, 9, 7, 10, 7, 9, 7, 10, 7, 11, 8};
  p.setPen(Qt::NoPen);
  p.setBrush(kFlameRed);
  p.drawPolygon(star(centre, outer, 0.98));
  p.setBrush(kFlameOrange);
  p.drawPolygon(star(centre + QPointF(0, 2), middle, 0.98));
  p.setBrush(kFlameYellow);
  p.drawPolygon(star(centre + QPointF(0, 4), inner, 0.98));
}

void boom(QPainter& p, QSizeF size, const Palette&) {
  const QPointF centre(size.width() / 2, size.height() / 2);
  std::vector<double> outer, inner;
  for (int i = 0; i < 16; ++i) {
    // There are 16 spikes. Odd spikes are the valleys (21 outside, 12 inside). Outer spikes with
    // i%4==0 are the longest at 38, and i%4==2 gives 32. Inside, the long spikes of 24 fall at
    // i%4==2, between the outer's longest: i=0 gives 38 and 19, and i=2 gives 32 and 24.
    outer.push_back(i % 2 ? 21 : (i % 4 == 0 ? 38 : 32));
    inner.push_back(i % 2 ? 12 : (i % 4 == 2 ? 24 : 19));
  }
  p.setPen(QPen(QColor(150, 0, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The dark red outline goes only on the outer star. The inner star is painted without a pen.
  p.setBrush(QColor(225, 0, 0));
  p.drawPolygon(star(centre, outer, 0.96));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 70, 40));
  p.drawPolygon(star(centre, inner, 0.96));
  p.setBrush(QColor(225, 0, 0));
  for (const QPointF& debris : {QPointF(9, 11), QPointF(76, 16), QPointF(8, 74), QPointF(73, 79)}) {
    p.drawEllipse(debris, 2.2, 2.2);
  }
}

// The funnel: rings from a wide top to a narrow tip, the axis bending in an
// S so that the mirror image makes the other frame of the flicker.
struct Ring {
  QPointF centre;
  double rx, ry;
};
std::vector<Ring> funnelRings(QSizeF size) {
  std::vector<Ring> rings;
  const int count = 20;
  const double top = 20, bottom = size.height() - 9;
  for (int i = 0; i < count; ++i) {
    // t runs from 0 to 1 over the 20 rings, and y spreads the rings evenly from 20 to 9 px above
    // the bottom.
    const double t = static_cast<double>(i) / (count - 1);
    const double y = top + (bottom - top) * t;
    // The bend is 0 at the top, so the top ring is centred. It peaks near t=0.29 at about +14 px,
    // crosses 0 at t=1/1.7≈0.59 and ends near -7.8 px, which gives an S.
    const double bend = 16 * std::sin(t * 1.7 * std::numbers::pi) * (1 - 0.4 * t);
    // The half-width goes from 84 at the top down to 4 at the tip. The vertical radius is 17% of
    // it, but never under 2: the last ring has rx 4 and ry max(2, 0.68), which is 2.
    const double rx = 80 * std::pow(1 - t, 1.35) + 4;
    rings.push_back({QPointF(size.width() / 2 + bend, y), rx, std::max(2.0, rx * 0.17)});
  }
  return rings;
}

QRectF box(const Ring& r) { return QRectF(r.centre.x() - r.rx, r.centre.y() - r.ry, 2 * r.rx, 2 * r.ry); }

void tornado(QPainter& p, QSizeF size, const Palette&) {
  const std::vector<Ring> rings = funnelRings(size);
  const QColor bright(255, 235, 0), deep(190, 140, 0);
  p.setBrush(Qt::NoBrush);
  // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
  constexpr int kDeg = 16;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    // Arcs from 0 to 180 degrees run over the top of each ellipse, so the far half is drawn deep
    // and thin and the near half bright. Rings are drawn from top to bottom, so lower rings
    // overlap upper ones.
    p.setPen(roundPen(deep, 2.0));
    p.drawArc(box(rings[i]), 0, 180 * kDeg);
    p.setPen(roundPen(bright, 2.4));
    p.drawArc(box(rings[i]), 180 * kDeg, 180 * kDeg);
  }
  // A band of wind winding down the front of the funnel.
  p.setPen(roundPen(QColor(255, 250, 170), 3.4));
  for (std::size_t i = 0; i < rings.size(); ++i) {
    // The start is 195 plus 23i mod 120, which gives 195 to 314 degrees. With a 40-degree sweep
    // each piece ends by 354, so it stays on the lower, near half. For example, i=6 starts at
    // 195+18=213.
    const int start = 195 + static_cast<int>(i * 23) % 120;
    p.drawArc(box(rings[i]), start * kDeg, 40 * kDeg);
  }
  // The side outlines run through the ends of every ring's horizontal axis. They are drawn after
  // the arcs so that they sit on top.
  QPainterPath leftEdge(rings.front().centre - QPointF(rings.front().rx, 0));
  QPainterPath rightEdge(rings.front().centre + QPointF(rings.front().rx, 0));
  for (const Ring& r : rings) {
    leftEdge.lineTo(r.centre - QPointF(r.rx, 0));
    rightEdge.lineTo(r.centre + QPointF(r.rx, 0));
  }
  p.setPen(roundPen(bright, 2.6));
  p.drawPath(leftEdge);
  p.drawPath(rightEdge);
  p.setPen(Qt::NoPen);
  p.setBrush(bright);
  const double dust[][3] = {{22, 40, 2.5},   {168, 62, 2.0}, {30, 110, 1.8},
                            {158, 140, 2.2}, {60, 210, 1.8}, {140, 200, 2.0}};
  for (const auto& d : dust) p.drawEllipse(QPointF(d[0], d[1]), d[2], d[2]);
}

// The same funnel, sketched in grey, before the game swaps in the real frames.
void tornadoPlaceholder(QPainter& p, QSizeF size, const Palette&) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(130, 130, 130), 1.5, Qt::DashLine, Qt::RoundCap));
  for (const Ring& r : funnelRings(size)) p.drawEllipse(r.centre, r.rx, r.ry);
}

// These wrappers bind the frame flag, because Prop's draw pointer takes no extra argument.
void fireBall1(QPainter& p, QSizeF s, const Palette& pal) { fireBall(p, s, pal, false); }
void fireBall2(QPainter& p, QSizeF s, const Palette& pal) { fireBall(p, s, pal, true); }
void ball1(QPainter& p, QSizeF s, const Palette& pal) { ball(p, s, pal, false); }
void ball2(QPainter& p, QSizeF s, const Palette& pal) { ball(p, s, pal, true); }

struct NamedProp {
  std::string_view name;
  Prop prop;
};

// These colours are defined above kProps in this same file, so they are initialised before the
// table copies them.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);

// The backgrounds must agree with the test's backgroundOf, which checks that each picture's edge
// is this colour. "Tornado" is black, "Boom1" yellow, and the rest, including the "Tornado1"
// sketch, white.
const std::vector<NamedProp> kProps = {
    {"FireBall1", {kWhite, fireBall1}},
    {"FireBall2", {kWhite, fireBall2}},
    {"Ball1", {kWhite, ball1}},
    {"Ball2", {kWhite, ball2}},
    {"Explode", {kWhite, explosion}},
    {"Tornado", {kBlack, tornado}},
    {"Tornado1", {kWhite, tornadoPlaceholder}},
    {"Boom1", {kYellow, boom}},
};

}  // namespace

// This is the same linear, exact, first-match lookup as findPose. The pointer points into kProps,
// which lives for the whole program.
const Prop* findProp(std::string_view name) {
  for (const NamedProp& entry : kProps) {
    if (entry.name == name) return &entry.prop;
  }
  return nullptr;
}

}  // namespace vantorra::artgen
