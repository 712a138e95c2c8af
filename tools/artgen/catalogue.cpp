/*
 * Turns the Image objects of the fight and title layouts into picture specs and draws one picture
 * per spec. pictureList keeps only layout rows whose design is an ImageDesign and converts their
 * bounds from twips to pixels. drawPicture resolves a name in a fixed order: whole-drawing
 * aliases, mirror aliases, then a Left or Right prefix that picks the palette, then the plain
 * name. Resolution recurses, so an alias may lead to another alias or to a prefixed name. The
 * remaining base name is drawn as a pose (figure plus effects) when one exists, otherwise as a
 * prop.
 */
#include "tools/artgen/catalogue.h"

#include <QPainter>
#include <map>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "stage/layouts/layouts.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/poses.h"
#include "tools/artgen/props.h"

namespace vantorra::artgen {
namespace {

namespace layouts = vantorra::stage::layouts;

// Objects that start with the drawing of another object.
const std::map<std::string_view, std::string_view> kSameDrawingAs = {
    {"Player1", "LeftStand"},
    {"Player2", "RightStand"},
    {"FireBallLeft", "LeftFireBall1"},
    {"FireBallRight", "RightFireBall2"},
    {"BallLeft", "LeftBall1"},
    {"BallRight", "RightBall1"},
    {"RightExplode", "LeftExplode"},
    {"Tornado2", "Tornado1"},
    {"Boom2", "Boom1"},
    {"Boom3", "Boom1"},
    {"Boom4", "Boom1"},
    {"Boom5", "Boom1"},
};

// Shared poses that are the mirror image of another shared pose.
const std::map<std::string_view, std::string_view> kMirrorOf = {
    {"SpinKick3", "SpinKick1"}, {"SpinKick4", "SpinKick2"}, {"Spin3", "Spin1"}, {"Spin4", "Spin2"}};

// Player 2 poses that mirror a pose of their own instead of Player 1's.
const std::map<std::string_view, std::string_view> kRightOwnPose = {{"Kick2", "Kick2Side"}};

// Side prefixes: a Left name is drawn in Player 1's colours, a Right name in Player 2's colours
// and flipped.
constexpr std::string_view kLeft = "Left";
constexpr std::string_view kRight = "Right";
constexpr double kFloorMargin = 2.0;  // keeps the feet clear of the bottom edge

// The image is size times scale, but the painter is scaled, so draw always works in one-times
// pixels: a 40 x 60 object at scale 2 gives an 80 x 120 image from the same coordinates.
template <typename Draw>
QImage paint(QSize size, int scale, const QColor& background, Draw draw) {
  QImage image(size * scale, QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  draw(painter);
  painter.end();
  return image;
}

// A pose wins over a prop of the same name. Poses always get a white ground and feet kFloorMargin
// above the bottom edge. The effect is split so the figure lies between its back and front parts.
QImage drawBase(std::string_view base, QSize size, int scale, const Palette& palette) {
  if (const Pose* pose = findPose(base)) {
    return paint(size, scale, QColor(255, 255, 255), [&](QPainter& p) {
      const Joints joints = placeJoints(*pose, size.height() - kFloorMargin);
      drawEffectBehind(p, pose->effect, joints, palette);
      drawFigure(p, joints);
      drawEffectInFront(p, pose->effect, joints, palette);
    });
  }
  if (const Prop* prop = findProp(base)) {
    return paint(size, scale, prop->background, [&](QPainter& p) { prop->draw(p, QSizeF(size), palette); });
  }
  // Neither a pose nor a prop: the exception reaches drawPicture's caller.
  throw std::invalid_argument("no drawing for the picture \"" + std::string(base) + "\"");
}

// Example: "Player2" becomes "RightStand", whose base "Stand" is drawn in Player 2's colours and
// then mirrored; "RightKick2" draws "Kick2Side" instead of "Kick2".
QImage drawNamed(std::string_view name, QSize size, int scale) {
  if (auto same = kSameDrawingAs.find(name); same != kSameDrawingAs.end()) return drawNamed(same->second, size, scale);
  if (auto mirror = kMirrorOf.find(name); mirror != kMirrorOf.end()) {
    return drawNamed(mirror->second, size, scale).mirrored(true, false);
  }
  if (name.starts_with(kLeft)) return drawBase(name.substr(kLeft.size()), size, scale, kPlayer1Colors);
  if (name.starts_with(kRight)) {
    std::string_view base = name.substr(kRight.size());
    // The lookup uses the base after "Right" is stripped, so kRightOwnPose keys are bare pose
    // names.
    if (auto own = kRightOwnPose.find(base); own != kRightOwnPose.end()) base = own->second;
    // Player 2 is Player 1 turned round, in Player 2's colours.
    return drawBase(base, size, scale, kPlayer2Colors).mirrored(true, false);
  }
  // A name with no prefix is drawn in Player 1's colours.
  return drawBase(name, size, scale, kPlayer1Colors);
}

// Rows of any other design are skipped, and each kept name is copied into its spec.
void collect(const std::vector<layouts::ObjectRow>& rows, std::vector<PictureSpec>& out) {
  for (const layouts::ObjectRow& row : rows) {
    if (!std::holds_alternative<layouts::ImageDesign>(row.design)) continue;
    out.push_back({std::string(row.name), row.bounds.width / layouts::kTwipsPerPixel,
                   row.bounds.height / layouts::kTwipsPerPixel});
  }
}

}  // namespace

// Fight rows come before title rows, so every list built from this one keeps that order.
std::vector<PictureSpec> pictureList() {
  std::vector<PictureSpec> all;
  collect(layouts::fightObjects(), all);
  collect(layouts::titleObjects(), all);
  return all;
}

QImage drawPicture(const PictureSpec& spec, int scale) {
  // A scale below 1 is refused before anything is drawn.
  if (scale < 1) throw std::invalid_argument("scale must be at least 1");
  return drawNamed(spec.name, QSize(spec.widthPx, spec.heightPx), scale);
}

}  // namespace vantorra::artgen
