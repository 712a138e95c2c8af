#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "stage/color.h"
#include "stage/controls.h"
#include "stage/object.h"

// The two screens as data: one row per object, in stacking order (top first).
namespace vantorra::stage::layouts {

struct ScreenRow {
  std::string_view name;
  std::string_view caption;
  Color backColor;
  int width;  // client area in twips
  int height;
};

inline constexpr ScreenRow kFightScreen{"FightScreen", "Vantorra!", colors::kWhite, 8880, 6585};
inline constexpr ScreenRow kTitleScreen{"Title", "Vantorra", colors::kYellow, 7290, 5505};

inline constexpr int kTwipsPerPixel = 15;

struct ImageDesign {
  bool visible = false;
  bool stretch = false;
};
struct ShapeDesign {
  ShapeStyle style;
};
struct LineDesign {
  int x1, y1, x2, y2;
  Color color;
  int widthPx;
};
struct LabelDesign {
  std::string_view caption;
  bool visible;
  LabelStyle style;
};
struct ButtonDesign {
  std::string_view caption;
};
struct TextBoxDesign {};

using Design = std::variant<ImageDesign, ShapeDesign, LineDesign, LabelDesign, ButtonDesign, TextBoxDesign>;

struct ObjectRow {
  std::string_view name;
  Bounds bounds;  // a line's bounds are its end points' box
  Design design;
};

struct TimerRow {
  std::string name;
  int intervalMs;
  bool atLoad;
};

// Stacking order, top first; the fight screen's pose images come last (hidden).
const std::vector<ObjectRow>& fightObjects();
const std::vector<ObjectRow>& titleObjects();
// Table order, which also orders ticks that fall due at the same instant. The
// fight screen's timers are made from the move catalogue.
const std::vector<TimerRow>& fightTimers();
const std::vector<TimerRow>& titleTimers();

// The fight screen's pose images: hidden holders of one picture each, made
// from the catalogue's poses.
struct PoseImageRow {
  std::string name;
  int widthPx;
  int heightPx;
};
const std::vector<PoseImageRow>& poseImages();

// Focus order of each screen's controls, first first.
const std::vector<std::string_view>& fightFocusOrder();
const std::vector<std::string_view>& titleFocusOrder();

// The instruction texts of the title screen, exactly as shown.
extern const std::string_view kPlayer1Commands;
extern const std::string_view kPlayer2Commands;

}  // namespace vantorra::stage::layouts
