/*
 * Describes the title screen as data: the two instruction texts, its objects in stacking order
 * with twip bounds and designs, its two timers and the focus order of its buttons. Two helpers
 * build the label styles the rows share, one for the small instruction labels and one for the
 * large centred Arial captions. Each list is a function-local static built on the first call, so a
 * caller may keep the returned reference.
 */
#include "stage/layouts/layouts.h"

namespace vantorra::stage::layouts {
namespace {

// Shared by both command labels, whose rows start them hidden. Every flag here is the opposite of
// its counterpart in arialCentred.
LabelStyle instructions() { return LabelStyle{Font{"", 8.0, false}, false, true, colors::kTitleBarText, true}; }
// Takes the point size so that the tagline (18) and the title (27.75) can share one style.
LabelStyle arialCentred(double points) {
  return LabelStyle{Font{"Arial", points, true}, true, false, colors::kYellow, false};
}

}  // namespace

// The runs of spaces push each item onto a line of its own when the label wraps them.
const std::string_view kPlayer1Commands =
    "Player 1 Commands:                Move Left: Left                        Move Right: Right                  Duck: "
    "Down                           Punch: Insert                         Cut: Delete                            Weak "
    "Kick: Home                  Strong Kick: End                    Low Cut: Insert or Delete while ducking           "
    "              Low Kick: Home or End while ducking                                   Block: Page Up                "
    "       Power Up: Page Down                                                           SUPER MOVES:                 "
    "   These can only be performed when the energy bar is full. The rotation for these move will not be revealed...";
const std::string_view kPlayer2Commands =
    "Player 2 Commands:                Move Left: A                         Move Right: D                         "
    "Duck: S                          Punch: R                                 Cut: F                                  "
    "    Weak Kick: T                       Strong Kick: G                         Low Cut: R or F while ducking       "
    "                            Low Kick: T or G while ducking                                 Block: V               "
    "                   Power Up: B                                                                            SUPER "
    "MOVES:                    These can only be performed when the energy bar is full. The rotation for these move "
    "will not be revealed...";

// Top of the stacking order first, so the buttons are drawn above the labels and the Boom images
// below them. Only Boom4 and Boom2 start visible. Boom5's left of -120 twips puts 8 pixels of it
// (120 / 15) outside the client area.
const std::vector<ObjectRow>& titleObjects() {
  static const std::vector<ObjectRow> rows{
      {"HumanHuman", {2400, 4200, 1335, 735}, ButtonDesign{"FIGHT"}},
      {"HelpButton", {3720, 4200, 1335, 735}, ButtonDesign{"Show Instructions"}},
      {"End", {3290, 4920, 855, 495}, ButtonDesign{"Exit"}},
      {"Commands2", {5040, 720, 2175, 3975}, LabelDesign{kPlayer2Commands, false, instructions()}},
      {"Commands1", {240, 720, 2175, 3975}, LabelDesign{kPlayer1Commands, false, instructions()}},
      {"Label1",
       {2760, 2640, 4455, 2295},
       LabelDesign{"A stick-figure fighting game for two players at one keyboard", true, arialCentred(18)}},
      {"Boom3", {3000, 1320, 1260, 1320}, ImageDesign{false, false}},
      {"Boom4", {5520, 960, 1260, 1320}, ImageDesign{true, false}},
      {"Boom2", {5160, 3960, 1260, 1320}, ImageDesign{true, false}},
      {"Boom5", {-120, 360, 1260, 1320}, ImageDesign{false, false}},
      {"Boom1", {240, 4080, 1260, 1320}, ImageDesign{false, false}},
      {"VantorraTitle", {1560, 120, 4335, 1095}, LabelDesign{"Vantorra", true, arialCentred(27.75)}},
  };
  return rows;
}

// Both timers start with the screen. At a shared instant such as 300 ms, BoomTimer1 ticks before
// BoomTimer2 because it comes first in the table.
const std::vector<TimerRow>& titleTimers() {
  static const std::vector<TimerRow> rows{{"BoomTimer1", 75, true}, {"BoomTimer2", 100, true}};
  return rows;
}

const std::vector<std::string_view>& titleFocusOrder() {
  // Only the three buttons are listed; the labels and images take no focus.
  static const std::vector<std::string_view> order{"HumanHuman", "HelpButton", "End"};
  return order;
}

}  // namespace vantorra::stage::layouts
