#pragma once

#include <cstdint>
#include <string_view>

#include "stage/stage.h"
#include "tape/tape.h"

namespace vantorra::tape {

// What became of an entry handed to the game.
enum class Played : std::uint8_t {
  Done,
  NoSuchButton,   // no screen of the game has a button of that name
  ScreenHidden,   // the button's screen is hidden: the click does nothing
  NoResultWaits,  // an acknowledge with no result waiting does nothing
  NotInput,       // a line about how results wait is the door's, not the game's
};

// Hands one key, click or acknowledge to the game as a player would: a click
// reaches a button (named plainly or after its screen, "Title.HumanHuman") only
// while its screen shows. Every door that plays a recording plays it through here.
Played play(stage::Stage& stage, const Entry& entry);
Played pressKey(stage::Stage& stage, int keyCode);
Played releaseKey(stage::Stage& stage, int keyCode);
Played click(stage::Stage& stage, std::string_view button);

}  // namespace vantorra::tape
