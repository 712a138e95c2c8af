/*
 * Checks placeListBeside against fixed layouts: each case gives the game window, the list's size
 * and the display's usable area, and expects where the list goes and, if the game must move, where
 * it goes. Worked cases: a list right of a game ending at 692 starts at 692 + 8 = 700; with room
 * only on the left it starts at 1200 − 8 − 639 = 553.
 */
#include <gtest/gtest.h>

#include "shell/view/move_list_window.h"

namespace vantorra::shell {
namespace {

struct PlacementCase {
  const char* what;
  QRect game;
  QSize list;
  QRect room;
  QPoint listAt;
  // Empty when the game window keeps its place; set when the game has to step aside so both fit.
  std::optional<QPoint> gameAt;
};

// A game 592 wide, a list 639 wide, 8 pixels between them.
const PlacementCase kCases[] = {
    {"room on the right", {100, 50, 592, 460}, {639, 612}, {0, 0, 1920, 1050}, {700, 50}, std::nullopt},
    {"room only on the left", {1200, 50, 592, 460}, {639, 612}, {0, 0, 1920, 1050}, {553, 50}, std::nullopt},
    {"centred on 1280, a little more room on the left: the game steps right",
     {345, 312, 592, 460},
     {639, 612},
     {0, 0, 1280, 1024},
     {0, 312},
     QPoint(647, 312)},
    {"more room on the right: the game steps left",
     {330, 312, 592, 460},
     {639, 612},
     {0, 0, 1280, 1024},
     {641, 312},
     QPoint(41, 312)},
    {"the two fit exactly", {300, 0, 592, 460}, {640, 612}, {0, 0, 1240, 1024}, {600, 0}, QPoint(0, 0)},
    {"too wide together: the list covers the least",
     {345, 0, 900, 460},
     {639, 612},
     {0, 0, 1280, 1024},
     {0, 0},
     std::nullopt},
    {"a display not at the origin",
     {1400, 20, 592, 460},
     {639, 612},
     {1280, 0, 1280, 1024},
     {1921, 20},
     QPoint(1321, 20)},
    {"kept below the top and above the bottom",
     {100, 700, 592, 460},
     {639, 612},
     {0, 30, 1920, 1000},
     {700, 410},  // the gap of 8 pixels kept above the bottom
     std::nullopt},
};

TEST(MoveListPlacement, NeitherWindowCoversTheOtherWhereTheyFitTogether) {
  for (const PlacementCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // On a 1280-wide display 592 + 8 + 639 = 1239 leaves 41 pixels spare, so the pair is packed to
    // one edge: list at 0 and game at 647, or game at 41 and list at 641.
    const ListPlacement placed = placeListBeside(c.game, c.list, c.room);
    EXPECT_EQ(placed.list, c.listAt);
    EXPECT_EQ(placed.game, c.gameAt);
    const QRect list(placed.list, c.list);
    const QRect game(placed.game.value_or(c.game.topLeft()), c.game.size());
    // The no-overlap and inside-the-room checks apply only when both windows and the 8-pixel gap
    // fit side by side; otherwise only the expected positions are checked.
    if (c.game.width() + c.list.width() + 8 <= c.room.width()) {
      EXPECT_FALSE(list.intersects(game));
      EXPECT_TRUE(c.room.contains(list));
      if (placed.game) {
        EXPECT_TRUE(c.room.contains(game));
      }
    }
  }
}

}  // namespace
}  // namespace vantorra::shell
