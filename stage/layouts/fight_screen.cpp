/*
 * Holds the fight screen's tables: the shown objects in stacking order, then one image per pose
 * appended after them, built once on the first call and kept in a function-local static. The pose
 * images are sized in twips from their pixel dimensions, and build divides back, so each gets a
 * picture of exactly that many pixels. The focus order names the key text box first, then the two
 * CPU buttons.
 */
#include "stage/layouts/layouts.h"

namespace vantorra::stage::layouts {
namespace {

// A bar is a filled rectangle with a 1-pixel black border; the frame behind it is white with a
// 2-pixel border.
ShapeStyle bar(Color fill) { return ShapeStyle{fill, colors::kBlack, 1, true}; }
ShapeStyle barFrame() { return ShapeStyle{colors::kWhite, colors::kBlack, 2, true}; }
// Bold 27.75-point text, centred over a transparent back, with the style's default black text
// colour.
LabelStyle bigCentred(const char* face) {
  return LabelStyle{Font{face, 27.75, true}, true, false, colors::kWhite, false};
}

// The objects that are shown or moved, top of the stacking order first.
std::vector<ObjectRow> shownObjects() {
  // Bounds are left, top, width and height in twips; the ground line's bounds match its end
  // points, with height 0.
  return {
      {"KeyEnterText", {3840, 5040, 1095, 855}, TextBoxDesign{}},
      {"Player1CPUButton", {480, 1200, 735, 495}, ButtonDesign{"Player 1 CPU"}},
      {"Player2CPUButton", {7560, 1200, 735, 495}, ButtonDesign{"Player 2 CPU"}},
      {"GroundLine", {0, 4920, 9890, 0}, LineDesign{0, 4920, 9890, 4920, colors::kBrown, 10}},
      {"RightExplode", {6000, 3840, 975, 1065}, ImageDesign{}},
      {"LeftExplode", {1920, 3840, 975, 1065}, ImageDesign{}},
      {"WinLabel", {3240, 1080, 2415, 1215}, LabelDesign{"", true, bigCentred("Arial")}},
      {"BallRight", {10000, 4150, 600, 180}, ImageDesign{}},
      {"BallLeft", {-1000, 4150, 600, 180}, ImageDesign{}},
      {"Player2EnergyBar", {4800, 960, 3500, 135}, ShapeDesign{bar(colors::kBlue)}},
      {"Player2EnergyBackground", {4800, 960, 3495, 135}, ShapeDesign{barFrame()}},
      {"Player1EnergyBar", {480, 960, 3500, 135}, ShapeDesign{bar(colors::kBlue)}},
      {"Player2HealthBar", {4800, 360, 3500, 495}, ShapeDesign{bar(colors::kGreen)}},
      {"Player1HealthBar", {480, 360, 3500, 495}, ShapeDesign{bar(colors::kGreen)}},
      {"TimeLimitLabel", {4080, 240, 615, 615}, LabelDesign{"99", true, bigCentred("Tahoma")}},
      {"Shape1", {0, 4920, 8895, 1695}, ShapeDesign{ShapeStyle{colors::kGreen, colors::kBlack, 1, false}}},
      {"Player2FatalityBar", {4800, 360, 3500, 495}, ShapeDesign{bar(colors::kRed)}},
      {"Player1FatalityBar", {480, 360, 3500, 495}, ShapeDesign{bar(colors::kRed)}},
      {"Player1BarBackground", {480, 360, 3500, 495}, ShapeDesign{barFrame()}},
      {"Player2BarBackground", {4800, 360, 3495, 495}, ShapeDesign{barFrame()}},
      {"Player1EnergyBackground", {480, 960, 3495, 135}, ShapeDesign{barFrame()}},
      {"FireBallRight", {10000, 3840, 945, 1050}, ImageDesign{}},
      {"FireBallLeft", {-1000, 3840, 945, 1050}, ImageDesign{}},
      {"Player1", {3000, 3840, 945, 1050}, ImageDesign{true, true}},
      {"Player2", {5000, 3840, 945, 1050}, ImageDesign{true, true}},
      {"Tornado1", {2040, 1250, 2850, 3585}, ImageDesign{}},
      {"Tornado2", {4320, 1250, 2850, 3585}, ImageDesign{}},
  };
}

}  // namespace

const std::vector<ObjectRow>& fightObjects() {
  // The lambda runs once, on the first call; C++ makes that initialisation thread-safe.
  static const std::vector<ObjectRow> rows = [] {
    std::vector<ObjectRow> all = shownObjects();
    for (const PoseImageRow& pose : poseImages()) {
      // A 63 by 70 pixel pose gets a row 63 × kTwipsPerPixel by 70 × kTwipsPerPixel twips at 0, 0,
      // and build's division gives back a 63 by 70 picture.
      all.push_back({pose.name, {0, 0, pose.widthPx * kTwipsPerPixel, pose.heightPx * kTwipsPerPixel}, ImageDesign{}});
    }
    return all;
  }();
  return rows;
}

const std::vector<std::string_view>& fightFocusOrder() {
  static const std::vector<std::string_view> order{"KeyEnterText", "Player1CPUButton", "Player2CPUButton"};
  return order;
}

}  // namespace vantorra::stage::layouts
