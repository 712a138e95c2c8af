// Checks the committed pictures in assets/ against the layouts and against
// what the generator draws now.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "stage/layouts/layouts.h"
#include "tools/artgen/catalogue.h"
#include "tools/artgen/output.h"

namespace {

namespace layouts = vantorra::stage::layouts;
using vantorra::artgen::drawPicture;
using vantorra::artgen::PictureSpec;

const QString kAssets = VANTORRA_ASSETS_DIR;

// The Image objects as the layouts give them, pixel size = twips / 15.
std::vector<PictureSpec> imageObjects() {
  // The width and height use integer division, so 945 twips and 959 twips both become 63 px. Only
  // rows whose design is an ImageDesign are kept.
  std::vector<PictureSpec> all;
  for (const auto* rows : {&layouts::fightObjects(), &layouts::titleObjects()}) {
    for (const layouts::ObjectRow& row : *rows) {
      if (std::holds_alternative<layouts::ImageDesign>(row.design)) {
        all.push_back({std::string(row.name), row.bounds.width / 15, row.bounds.height / 15});
      }
    }
  }
  return all;
}

QString path(const std::string& name, int scale) {
  // Scale 2 maps to the @2x file, and any other scale maps to the plain one.
  return kAssets + "/" + QString::fromStdString(name) + (scale == 2 ? "@2x.png" : ".png");
}

QImage load(const std::string& name, int scale) {
  QImage image(path(name, scale));
  // A null image is returned as it is, so callers can assert on isNull. Other images are converted
  // to RGB32, so == and pixel() compare the same format whatever the file held.
  return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// mirrored(true, false) flips left to right only.
bool isMirror(const QImage& a, const QImage& b) { return a.mirrored(true, false) == b; }

QRgb backgroundOf(const std::string& name) {
  // These must match the background colours set in the props table. "Tornado1" falls through to
  // white.
  if (name == "LeftTornado" || name == "RightTornado") return qRgb(0, 0, 0);
  if (name.starts_with("Boom")) return qRgb(255, 255, 0);
  return qRgb(255, 255, 255);
}

// Player 2's pictures that are not the plain mirror of Player 1's: the second
// strong-kick frame, and everything with a side's colours in it.
const std::set<std::string> kNotPlainMirrors = {
    "Kick2",       "Power1",      "Power2",      "Float1",      "Float2",    "Shock1",    "Shock2", "Projectile1",
    "Projectile2", "Projectile3", "SuperSlash1", "SuperSlash2", "FireBall1", "FireBall2", "Ball1",  "Ball2"};
// Poses whose effects must show the side's colours.
const std::set<std::string> kColouredPoses = {"Power1",      "Power2",      "Float1",      "Float2",
                                              "Shock1",      "Shock2",      "Projectile1", "Projectile2",
                                              "Projectile3", "SuperSlash1", "SuperSlash2"};

bool bluish(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; }
bool reddish(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }
bool nearBlack(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; }

template <typename Pred>
int countPixels(const QImage& image, Pred pred) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += pred(image.pixel(x, y)) ? 1 : 0;
  }
  return n;
}

// The first pixel of the outermost ring that is not the background, as text, or "".
std::string touchedEdge(const QImage& image, QRgb background) {
  // Every pixel is visited, but only those on the outer ring are tested. The first one that
  // differs, in row order, is returned as "x,y", so the failure message can name it.
  const int w = image.width(), h = image.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (edge && image.pixel(x, y) != background) return std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

// Mean difference per channel between the picture and its double-size drawing shrunk by 2x2 averaging.
double meanDifferenceToHalved(const QImage& one, const QImage& two) {
  // For each pixel of one, this averages the 2x2 block of two with integer division and adds up
  // the absolute differences on each channel. For example, reds of 255, 255, 0 and 0 average 127,
  // and against 120 that adds 7. two must be at least twice one's size in each direction.
  double total = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const QRgb c = two.pixel(2 * x + dx, 2 * y + dy);
          r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
      }
      const QRgb c = one.pixel(x, y);
      total += std::abs(r / 4 - qRed(c)) + std::abs(g / 4 - qGreen(c)) + std::abs(b / 4 - qBlue(c));
    }
  }
  return total / (3.0 * one.width() * one.height());
}

TEST(Artwork, EveryImageObjectHasAnOpaquePictureAtItsSizeAndAtTwice) {
  const std::vector<PictureSpec> objects = imageObjects();
  // The count is pinned, so an Image object that is added or lost makes this fail.
  EXPECT_EQ(objects.size(), 129u);
  for (const PictureSpec& o : objects) {
    for (int scale : {1, 2}) {
      const QImage raw(path(o.name, scale));
      ASSERT_FALSE(raw.isNull()) << "missing or unreadable: " << path(o.name, scale).toStdString();
      EXPECT_EQ(raw.size(), QSize(o.widthPx * scale, o.heightPx * scale)) << o.name << " at " << scale << "x";
      // This uses the raw file and not load(), because the RGB32 conversion would hide an alpha
      // channel.
      EXPECT_FALSE(raw.hasAlphaChannel()) << o.name << " at " << scale << "x";
    }
  }
}

TEST(Artwork, BackgroundsAreWhiteYellowOrBlackAndNothingTouchesTheEdge) {
  for (const PictureSpec& o : imageObjects()) {
    for (int scale : {1, 2}) {
      const QImage image = load(o.name, scale);
      ASSERT_FALSE(image.isNull()) << o.name;
      EXPECT_EQ(touchedEdge(image, backgroundOf(o.name)), "")
          << o.name << " at " << scale << "x: the edge is not all background";
    }
  }
}

TEST(Artwork, PlayerTwoIsTheMirrorOfPlayerOneExceptTheKickAndTheColours) {
  int pairs = 0;
  for (const PictureSpec& o : imageObjects()) {
    if (!o.name.starts_with("Right")) continue;
    // Removing the five letters of "Right" turns "RightPunch2" into "Punch2".
    const std::string move = o.name.substr(5);
    if (move == "Explode") continue;  // one drawing for both, see the equal drawings
    ++pairs;
    for (int scale : {1, 2}) {
      const QImage left = load("Left" + move, scale), right = load(o.name, scale);
      ASSERT_FALSE(left.isNull()) << "no Left counterpart of " << o.name;
      // Names on the list must differ from the plain mirror, and every other pair must match it
      // pixel for pixel.
      if (kNotPlainMirrors.contains(move)) {
        EXPECT_FALSE(isMirror(left, right)) << o.name << " should not be a plain mirror of Left" << move;
      } else {
        EXPECT_TRUE(isMirror(left, right)) << o.name << " is not the exact mirror of Left" << move;
      }
    }
  }
  // This stops the test from passing when the prefix filter matches nothing.
  EXPECT_GT(pairs, 50);
}

TEST(Artwork, SharedSpinKickPosesAreTurnedTheOtherWay) {
  for (int scale : {1, 2}) {
    EXPECT_TRUE(isMirror(load("SpinKick1", scale), load("SpinKick3", scale)));
    EXPECT_TRUE(isMirror(load("SpinKick2", scale), load("SpinKick4", scale)));
    // If SpinKick1 were symmetric, its mirror would equal itself, so the mirror check alone would
    // prove nothing.
    EXPECT_NE(load("SpinKick1", scale), load("SpinKick3", scale));
  }
}

TEST(Artwork, ObjectsThatStartWithTheSameDrawingHaveEqualPictures) {
  const std::vector<std::pair<std::string, std::string>> same = {{"Player1", "LeftStand"},
                                                                 {"Player2", "RightStand"},
                                                                 {"FireBallLeft", "LeftFireBall1"},
                                                                 {"BallLeft", "LeftBall1"},
                                                                 {"FireBallRight", "RightFireBall2"},
                                                                 {"BallRight", "RightBall1"},
                                                                 {"LeftExplode", "RightExplode"},
                                                                 {"Tornado1", "Tornado2"},
                                                                 {"Boom1", "Boom2"},
                                                                 {"Boom1", "Boom3"},
                                                                 {"Boom1", "Boom4"},
                                                                 {"Boom1", "Boom5"}};
  for (const auto& [a, b] : same) {
    for (int scale : {1, 2}) EXPECT_EQ(load(a, scale), load(b, scale)) << a << " and " << b << " at " << scale << "x";
  }
}

TEST(Artwork, TheTwoTornadoFramesDifferSoTheTornadoFlickers) {
  // Only scale 1 is compared here.
  EXPECT_NE(load("LeftTornado", 1), load("RightTornado", 1));
}

TEST(Artwork, EffectsShowBlueAndCyanForPlayerOneAndRedAndYellowForPlayerTwo) {
  std::vector<std::string> coloured(kColouredPoses.begin(), kColouredPoses.end());
  for (const std::string move : {"FireBall1", "FireBall2", "Ball1", "Ball2"}) coloured.push_back(move);
  for (const std::string& move : coloured) {
    const QImage left = load("Left" + move, 1), right = load("Right" + move, 1);
    // At least six pixels must be in the side's own colour, and none in the other side's colour.
    EXPECT_GT(countPixels(left, bluish), 5) << "Left" << move;
    EXPECT_EQ(countPixels(left, reddish), 0) << "Left" << move;
    EXPECT_GT(countPixels(right, reddish), 5) << "Right" << move;
    EXPECT_EQ(countPixels(right, bluish), 0) << "Right" << move;
  }
}

bool isFighterPose(const std::string& name) {
  // Names beginning with "Spin" cover both SpinKick and Spin1. A "Left" or "Right" name containing
  // Ball, Tornado or Explode is a prop, and this includes "FireBall" through its "Ball". "Boom1"
  // and "Tornado1" have neither prefix, so they are not fighters.
  if (name.starts_with("Player") || name.starts_with("Spin")) return true;
  if (!name.starts_with("Left") && !name.starts_with("Right")) return false;
  for (const char* prop : {"Ball", "Tornado", "Explode"}) {
    if (name.find(prop) != std::string::npos) return false;
  }
  return true;
}

TEST(Artwork, FighterPosesAreBlackFiguresAndTheStrongKicksAreUncoloured) {
  int fighters = 0;
  for (const PictureSpec& o : imageObjects()) {
    if (!isFighterPose(o.name)) continue;
    ++fighters;
    // More than 60 near-black pixels count as a figure being present.
    EXPECT_GT(countPixels(load(o.name, 1), nearBlack), 60) << o.name << " shows no figure";
  }
  // This guards against the name filter catching almost nothing.
  EXPECT_GT(fighters, 100);
  for (const std::string name : {"LeftKick2", "RightKick2"}) {
    const QImage kick = load(name, 1);
    // Kick2 is one of the pictures that are not plain mirrors, yet it carries no side colour. So
    // the two Kick2 pictures may differ in the drawing only.
    EXPECT_EQ(countPixels(kick, bluish) + countPixels(kick, reddish), 0) << name;
  }
}

TEST(Artwork, PropsShowTheirColours) {
  const QImage boom = load("Boom1", 1), explosion = load("LeftExplode", 1), tornado = load("LeftTornado", 1);
  EXPECT_GT(countPixels(boom, reddish), 500);
  auto orange = [](QRgb c) { return qRed(c) > 230 && qGreen(c) > 100 && qGreen(c) < 170 && qBlue(c) < 60; };
  auto yellow = [](QRgb c) { return qRed(c) > 230 && qGreen(c) > 200 && qBlue(c) < 80; };
  EXPECT_GT(countPixels(explosion, reddish), 100);
  EXPECT_GT(countPixels(explosion, orange), 100);
  EXPECT_GT(countPixels(explosion, yellow), 50);
  EXPECT_GT(countPixels(tornado, yellow), 1000);
}

TEST(Artwork, DoubleSizeIsTheSameDrawingRedrawnNotEnlarged) {
  for (const PictureSpec& o : imageObjects()) {
    const QImage one = load(o.name, 1), two = load(o.name, 2);
    ASSERT_FALSE(one.isNull() || two.isNull()) << o.name;
    // A nearest-neighbour enlargement of the small picture must not equal the large one, which
    // rules out a pixel-doubled copy. The mean-difference check then requires the two to be the
    // same drawing.
    EXPECT_NE(one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation), two) << o.name << " is enlarged";
    EXPECT_LT(meanDifferenceToHalved(one, two), 10.0) << o.name << " at 2x is not the same drawing";
  }
}

// Compared pixel by pixel with a small tolerance rather than byte for byte:
// Qt's raster engine picks its blending code by processor, and anti-aliased
// edges may differ by a step or two of colour on another machine.
TEST(Artwork, TheCommittedFilesAreWhatTheGeneratorDraws) {
  // worst is the largest difference on any single channel over the whole picture, and it must be 6
  // or less.
  constexpr int kTolerance = 6;
  for (const PictureSpec& o : imageObjects()) {
    for (int scale : {1, 2}) {
      const QImage committed = load(o.name, scale).convertToFormat(QImage::Format_RGB32);
      const QImage drawn = drawPicture(o, scale).convertToFormat(QImage::Format_RGB32);
      // An assert here ends the test at the first size mismatch, before pixel() can read outside
      // the drawn image.
      ASSERT_EQ(committed.size(), drawn.size()) << o.name;
      int worst = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
          const QRgb a = committed.pixel(x, y), b = drawn.pixel(x, y);
          worst = std::max(
              {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
      }
      EXPECT_LE(worst, kTolerance) << path(o.name, scale).toStdString()
                                   << " is not what the generator draws; regenerate the artwork";
    }
  }
}

TEST(Artwork, TheResourceFileListsExactlyThePicturesUnderTheAssetsPrefix) {
  QFile qrc(kAssets + "/assets.qrc");
  ASSERT_TRUE(qrc.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(qrc.readAll());
  EXPECT_TRUE(text.contains("<qresource prefix=\"/assets\">"));
  QSet<QString> listed;
  for (const auto& match : QRegularExpression("<file>([^<]+)</file>").globalMatch(text))
    listed.insert(match.captured(1));
  QSet<QString> expected;
  for (const PictureSpec& o : imageObjects()) {
    expected << QString::fromStdString(o.name) + ".png" << QString::fromStdString(o.name) + "@2x.png";
  }
  EXPECT_EQ(listed, expected);
  const QStringList present = QDir(kAssets).entryList({"*.png"}, QDir::Files);
  // The check on the folder itself catches stray or missing PNG files that the listing cannot
  // show.
  EXPECT_EQ(QSet<QString>(present.begin(), present.end()), expected) << "stray or missing files in assets/";
}

TEST(Artwork, ANameWithoutADrawingOrABadScaleIsRefusedWithAMessage) {
  try {
    // The refusal must be std::invalid_argument, and its message must contain the unknown name.
    drawPicture({"NoSuchPicture", 63, 70}, 1);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchPicture"), std::string::npos);
  }
  // Scale 0 is also refused, even for a known name.
  EXPECT_THROW(drawPicture({"LeftStand", 63, 70}, 0), std::invalid_argument);
}

}  // namespace
