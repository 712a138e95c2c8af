/*
 * Checks that images on the fight and title screens share pictures by identity. showPictureOf
 * points the target image at the very Picture object its source holds, and shows compares those
 * pointers, so equal drawings or equal fields never make two images show the same picture. The
 * fixture takes a stage from StageRig and looks images up by name on either screen. One test
 * instead builds a whole Game to see which pictures launch assigns.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "stage/layouts/layouts.h"
#include "tests/core/stage_rig.h"

namespace vantorra::testing {
namespace {

using stage::Image;
using stage::Picture;

class PictureIdentity : public ::testing::Test, public StageRig {
 protected:
  // Looks on the fight screen first and falls back to the title screen's get. So a name found as
  // an image on both screens resolves to the fight screen's image, and a fight-screen object that
  // is not an image is passed over.
  Image& image(std::string_view name) {
    if (auto* found = as<Image>(stage.fight().find(name))) return *found;
    return stage.title().get<Image>(name);
  }
};

TEST_F(PictureIdentity, AssignmentSharesThePictureAndComparesEqualToItsSourceOnly) {
  Image& fighter = image("Player1");
  Image& stand = image("LeftStand");
  const Picture* standPicture = stand.picture();
  fighter.showPictureOf(stand);
  EXPECT_EQ(fighter.picture(), standPicture);  // the same object, not a copy
  EXPECT_EQ(stand.picture(), standPicture);    // the source keeps its own
  EXPECT_TRUE(fighter.shows(stand));
  for (const auto& pose : stage::layouts::poseImages()) {
    if (pose.name == "LeftStand") continue;
    EXPECT_FALSE(fighter.shows(image(pose.name))) << pose.name;
  }
}

TEST_F(PictureIdentity, APictureCanBePassedOnFromImageToImage) {
  image("Player1").showPictureOf(image("LeftPunch1"));
  image("Player2").showPictureOf(image("Player1"));
  EXPECT_TRUE(image("Player2").shows(image("LeftPunch1")));
  // Player2 received Player1's pointer at that moment, not a link to Player1, so pointing Player1
  // at another picture afterwards leaves Player2 untouched.
  image("Player1").showPictureOf(image("LeftStand"));
  EXPECT_TRUE(image("Player2").shows(image("LeftPunch1")));  // it holds the picture, not the first image
  EXPECT_FALSE(image("Player2").shows(image("Player1")));
}

// Builds the set from every image in each screen's draw order.
TEST_F(PictureIdentity, EveryDesignTimePictureIsADistinctObject) {
  std::set<const Picture*> pictures;
  int images = 0;
  for (const stage::Screen* screen : {&stage.fight(), &stage.title()}) {
    for (const stage::Object* object : screen->drawOrder()) {
      if (object->kind() != stage::Kind::Image) continue;
      ++images;
      const Picture* picture = static_cast<const Image*>(object)->picture();
      ASSERT_NE(picture, nullptr) << object->name();
      EXPECT_EQ(picture->imageName, object->name());  // each remembers the image it was made for
      pictures.insert(picture);
    }
  }
  // The image count and the set size must agree. A smaller set would mean two of these images
  // already share one Picture before anything is assigned.
  EXPECT_EQ(images, 129);
  EXPECT_EQ(pictures.size(), 129u);
}

// Images that start with the same drawing still hold different pictures.
TEST_F(PictureIdentity, ImagesWithTheSameDrawingDoNotCompareEqual) {
  // Each pair starts with the same drawing. The Boom entries run round in a ring from Boom1 to
  // Boom5 and back to Boom1, so each Boom image is checked against both of its neighbours.
  const std::vector<std::pair<const char*, const char*>> sameDrawing{{"Player1", "LeftStand"},
                                                                     {"Player2", "RightStand"},
                                                                     {"FireBallLeft", "LeftFireBall1"},
                                                                     {"FireBallRight", "RightFireBall2"},
                                                                     {"BallLeft", "LeftBall1"},
                                                                     {"BallRight", "RightBall1"},
                                                                     {"LeftExplode", "RightExplode"},
                                                                     {"Tornado1", "Tornado2"},
                                                                     {"Boom1", "Boom2"},
                                                                     {"Boom2", "Boom3"},
                                                                     {"Boom3", "Boom4"},
                                                                     {"Boom4", "Boom5"},
                                                                     {"Boom5", "Boom1"}};
  for (const auto& [a, b] : sameDrawing) {
    EXPECT_FALSE(image(a).shows(image(b))) << a << " / " << b;
    EXPECT_FALSE(image(b).shows(image(a))) << b << " / " << a;
    // Equal sizes confirm the pairs really start alike, yet shows stays false in both directions.
    EXPECT_EQ(image(a).picture()->widthPx, image(b).picture()->widthPx) << a;
    EXPECT_EQ(image(a).picture()->heightPx, image(b).picture()->heightPx) << a;
  }
}

TEST_F(PictureIdentity, PicturesEqualInEveryFieldAreStillTwoPictures) {
  // Two makePicture calls with the same name and size give two separate objects. Only when both
  // images point at one of them does shows turn true.
  const Picture* one = stage.fight().makePicture("LeftStand", 63, 70);
  const Picture* other = stage.fight().makePicture("LeftStand", 63, 70);
  Image& fighter = image("Player1");
  Image& stand = image("LeftStand");
  fighter.setPicture(one);
  stand.setPicture(other);
  EXPECT_FALSE(fighter.shows(stand));
  stand.setPicture(one);
  EXPECT_TRUE(fighter.shows(stand));
}

// Builds a Game on a RecordingPlatform instead of using the fixture so that it can check both
// before and after launch. Before launch, Player1's picture still carries its own image name;
// launch points the fighters at the stand poses and the tornado images at their pictures.
TEST(PictureIdentityAtLaunch, Player1HoldsItsOwnPictureUntilLoadShowsTheStandPose) {
  RecordingPlatform platform;
  game::Game game(platform);
  stage::Screen& screen = game.stage().fight();
  Image& player1 = screen.get<Image>("Player1");
  Image& player2 = screen.get<Image>("Player2");
  EXPECT_FALSE(player1.shows(screen.get<Image>("LeftStand")));
  EXPECT_FALSE(player2.shows(screen.get<Image>("RightStand")));
  EXPECT_EQ(player1.picture()->imageName, "Player1");
  game.launch();
  EXPECT_TRUE(player1.shows(screen.get<Image>("LeftStand")));
  EXPECT_TRUE(player2.shows(screen.get<Image>("RightStand")));
  EXPECT_TRUE(screen.get<Image>("Tornado1").shows(screen.get<Image>("LeftTornado")));
  EXPECT_TRUE(screen.get<Image>("Tornado2").shows(screen.get<Image>("RightTornado")));
}

// Each image answers shows from its own pointer. Moving Player1 back to LeftStand does not change
// what Player2 shows.
TEST_F(PictureIdentity, BothFightersCanShowASharedPoseAndEachAnswersForItself) {
  Image& one = image("Player1");
  Image& two = image("Player2");
  Image& spinKick = image("SpinKick1");
  one.showPictureOf(spinKick);
  two.showPictureOf(image("RightStand"));
  EXPECT_TRUE(one.shows(spinKick));
  EXPECT_FALSE(two.shows(spinKick));
  two.showPictureOf(spinKick);
  EXPECT_TRUE(one.shows(spinKick));
  EXPECT_TRUE(two.shows(spinKick));
  one.showPictureOf(image("LeftStand"));
  EXPECT_FALSE(one.shows(spinKick));
  EXPECT_TRUE(two.shows(spinKick));
}

// LeftFall2's picture is 70 wide and 63 high, lying on its side. The fighter stretches it into its
// own box, 945 wide by 1050 high, rather than taking the picture's size.
TEST_F(PictureIdentity, ALyingPoseOnAFighterKeepsTheFightersUprightBox) {
  Image& fighter = image("Player1");
  fighter.showPictureOf(image("LeftFall2"));
  EXPECT_TRUE(fighter.stretch());
  EXPECT_EQ(fighter.picture()->widthPx, 70);
  EXPECT_EQ(fighter.picture()->heightPx, 63);
  EXPECT_EQ(fighter.width(), 945);
  EXPECT_EQ(fighter.height(), 1050);
}

}  // namespace
}  // namespace vantorra::testing
