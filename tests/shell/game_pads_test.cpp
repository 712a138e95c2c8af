/*
 * Checks GamePads, which polls SDL game controllers and turns their buttons and left stick into
 * key presses and releases for two players. It is tested both on its own and inside the running
 * shell. VirtualPad attaches a controller through SDL's virtual joysticks, so tests can press
 * buttons and move axes without hardware. GamePads reports only changes since its previous poll,
 * gives the first pad to Player 1 and the next to Player 2, and writes problems to the stream it
 * was given. The window tests hand a GamePads to the Shell and run the Qt event loop until the
 * game shows the effect.
 */
#include "shell/input/game_pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <sstream>

#include "shell/host/shell.h"

namespace vantorra::shell::testing {
namespace {

// A controller made by SDL itself, with every button and axis of the standard layout.
class VirtualPad {
 public:
  // The device gets one axis and one button for each in SDL's standard controller layout. Opening
  // it gives the handle the set calls below need, and failures are recorded without stopping the
  // constructor.
  explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    index_ = SDL_JoystickAttachVirtual(type, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index_);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
  }
  // Destruction unplugs, which is how tests pull a pad out.
  ~VirtualPad() { unplug(); }

  void button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
  }
  // Detaching takes a device index, and indexes shift as devices come and go. So the index is
  // found again by the instance ID, read before closing since the handle is invalid afterwards. A
  // second call does nothing.
  void unplug() {
    if (joystick_ == nullptr) return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

KeyAction down(int code) { return {true, code, 0}; }
KeyAction up(int code) { return {false, code, 0}; }
using Actions = std::vector<KeyAction>;
// SDL reports the changes of one poll in its own order: compared as sets.
Actions sorted(Actions actions) {
  // Releases sort before presses, and each group by key code, so two lists with the same changes
  // compare equal whatever order SDL used.
  std::ranges::sort(actions, [](const KeyAction& a, const KeyAction& b) {
    return std::pair(a.down, a.keyCode) < std::pair(b.down, b.keyCode);
  });
  return actions;
}

// Each test gets a fresh GamePads writing to its own stream, so its messages can be checked.
class GamePadsTest : public ::testing::Test {
 protected:
  std::ostringstream err_;
  GamePads pads_{err_};
};

// For each button, the first pad gives Player 1's code and the second pad Player 2's code from the
// same row. The middle poll must list Player 2's press before Player 1's release, unsorted, and
// nothing may be written to the error stream.
TEST_F(GamePadsTest, EveryButtonAndDirectionIsItsPlayersKey) {
  ASSERT_TRUE(pads_.available()) << err_.str();
  VirtualPad first, second;
  // The first poll finds both pads already attached and, with nothing pressed, reports no action.
  EXPECT_EQ(pads_.poll(), Actions{});
  ASSERT_EQ(pads_.playing(), 2);
  struct Case {
    SDL_GameControllerButton button;
    int player1, player2;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 45, 82},
      {SDL_CONTROLLER_BUTTON_B, 46, 70},
      {SDL_CONTROLLER_BUTTON_X, 36, 84},
      {SDL_CONTROLLER_BUTTON_Y, 35, 71},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 33, 86},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 34, 66},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 37, 65},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 39, 68},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 40, 83},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 38, 87},
  };
  for (const Case& c : cases) {
    first.button(c.button, true);
    EXPECT_EQ(pads_.poll(), Actions{down(c.player1)}) << c.button;
    second.button(c.button, true);
    first.button(c.button, false);
    EXPECT_EQ(pads_.poll(), (Actions{down(c.player2), up(c.player1)})) << c.button;
    second.button(c.button, false);
    EXPECT_EQ(pads_.poll(), Actions{up(c.player2)}) << c.button;
  }
  EXPECT_EQ(err_.str(), "");
}

TEST_F(GamePadsTest, TheLeftStickLeansIntoDirectionsAndTheDpadSharesThem) {
  VirtualPad pad;
  pads_.poll();
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, GamePads::kStickThreshold - 1);  // not far enough
  EXPECT_EQ(pads_.poll(), Actions{});
  // Full right and full down at once press both directions in one poll.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(sorted(pads_.poll()), (Actions{down(39), down(40)}));
  // Right held by the stick and the pad goes up only when both let go.
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(pads_.poll(), Actions{});
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  // Only down goes up, because only the stick held it; the pad still holds right.
  EXPECT_EQ(pads_.poll(), Actions{up(40)});
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(pads_.poll(), Actions{up(39)});
  // The negative end of the horizontal axis leans left.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_EQ(pads_.poll(), Actions{down(37)});
}

// A pad's held keys are released in the poll after it disappears. A pad attached later takes
// Player 1's place, while the second pad keeps Player 2.
TEST_F(GamePadsTest, UnpluggingReleasesWhatThePadHeldAndTheNextPadTakesItsPlace) {
  auto first = std::make_unique<VirtualPad>();
  VirtualPad second;
  pads_.poll();
  first->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  first->button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(sorted(pads_.poll()), (Actions{down(39), down(45)}));
  // Resetting the pointer runs the destructor, which unplugs the pad.
  first.reset();
  EXPECT_EQ(sorted(pads_.poll()), (Actions{up(39), up(45)}));
  EXPECT_EQ(pads_.playing(), 1);
  // Plugged in again, a pad plays Player 1 again.
  VirtualPad third;
  pads_.poll();
  third.button(SDL_CONTROLLER_BUTTON_A, true);
  second.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(sorted(pads_.poll()), (Actions{down(45), down(82)}));
}

// Keys already held when a pad is first seen are reported as presses in that same poll.
TEST_F(GamePadsTest, APadPluggedInWhileHoldingPressesAtOnce) {
  VirtualPad pad;
  pad.button(SDL_CONTROLLER_BUTTON_B, true);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_EQ(sorted(pads_.poll()), (Actions{down(37), down(46)}));
  pad.button(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_EQ(pads_.poll(), Actions{up(46)});
}

// SDL does not treat a wheel as a game controller, so it gets no player and its buttons are
// ignored. Exactly one line says so, even though it is polled twice.
TEST_F(GamePadsTest, AJoystickSdlDoesNotKnowIsIgnoredWithOneLine) {
  VirtualPad odd(SDL_JOYSTICK_TYPE_WHEEL);
  EXPECT_EQ(pads_.poll(), Actions{});
  EXPECT_EQ(pads_.playing(), 0);
  odd.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(pads_.poll(), Actions{});
  const std::string said = err_.str();
  EXPECT_NE(said.find("not a game controller"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Runs Qt events in 10 ms slices until done holds or ms milliseconds pass. It returns done's final
// value, so a timeout fails the caller's check.
bool processUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Through the window: a pad reaches the game as its keys would, repeats included.
class PadsInTheWindow : public ::testing::Test {
 protected:
  // The pads go to the Shell before start, and a raw pointer is kept for checks. The Shell owns
  // them from then on, so pads_ is valid only while shell_ exists.
  void SetUp() override {
    shell_.emplace();
    auto pads = std::make_unique<GamePads>(err_);
    pads_ = pads.get();
    shell_->usePads(std::move(pads));
    shell_->start();
  }
  void TearDown() override { shell_.reset(); }
  fight::Fight& fight() { return shell_->game().fight(); }
  // The condition never holds, so this just runs the event loop for ms milliseconds.
  void frames(int ms) {
    processUntil([] { return false; }, ms);
  }
  // GamePads sees pads only when the running shell polls it, so the test waits on the event loop
  // until the count is reached.
  void waitForPads(int count) {
    ASSERT_TRUE(processUntil([&] { return pads_->playing() == count; }));
  }

  std::ostringstream err_;
  GamePads* pads_ = nullptr;
  std::optional<Shell> shell_;
};

// The press moves Player 1 from 3000 to 3100 at once. Once the repeat delay passes, the held
// direction walks on until at least 3500. After release the position must stay put, and A starts a
// punch while Player 2 stays at 5000.
TEST_F(PadsInTheWindow, AHeldDpadWalksWithRepeatsAndButtonAPunches) {
  VirtualPad pad;
  waitForPads(1);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  frames(300);
  EXPECT_EQ(fight().left.fighter.left(), 3100);  // the press, no repeat yet
  // After the repeat delay the held direction walks on up to Player 2.
  EXPECT_TRUE(processUntil([&] { return fight().left.fighter.left() >= 3500; }));
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  frames(100);
  // The resting position is read 100 ms after the release, and must not change over the next 300
  // ms.
  const int stopped = fight().left.fighter.left();
  frames(300);
  EXPECT_EQ(fight().left.fighter.left(), stopped);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(processUntil([&] { return fight().left.timer(catalogue::Move::Punch).enabled(); }));
  EXPECT_EQ(fight().right.fighter.left(), 5000);  // Player 2 stood still
}

// Each direction is pressed and released with 40 ms gaps, then A. With full energy this must start
// SuperSlash and use all the energy.
TEST_F(PadsInTheWindow, ForwardDownBackAndAFaceButtonStartASuperWithFullEnergy) {
  VirtualPad pad;
  waitForPads(1);
  ASSERT_EQ(fight().state.Player1energyInt, fight::kFull);
  for (SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT}) {
    pad.button(button, true);
    frames(40);
    pad.button(button, false);
    frames(40);
  }
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(processUntil([&] { return fight().left.timer(catalogue::Move::SuperSlash).enabled(); }));
  EXPECT_EQ(fight().state.Player1energyInt, 0);
}

// The second pad controls Player 2: a tap of left moves it from 5000 to 4900, and Y starts its
// kick while Player 1 stays at 3000.
TEST_F(PadsInTheWindow, ASecondPadPlaysPlayer2) {
  VirtualPad first, second;
  waitForPads(2);
  second.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);  // Player 2's forward, towards Player 1
  frames(100);
  second.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_TRUE(processUntil([&] { return fight().right.fighter.left() == 4900; }));
  second.button(SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_TRUE(processUntil([&] { return fight().right.timer(catalogue::Move::Kick).enabled(); }));
  EXPECT_EQ(fight().left.fighter.left(), 3000);
}

// Unplugging while right is held must release it: Player 1 stops short of 4400 and stays where it
// stopped.
TEST_F(PadsInTheWindow, UnpluggingWhileHoldingLetsTheKeyGo) {
  auto pad = std::make_unique<VirtualPad>();
  waitForPads(1);
  pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_TRUE(processUntil([&] { return fight().left.fighter.left() > 3100; }));  // walking on repeats
  pad.reset();
  frames(100);
  const int stopped = fight().left.fighter.left();
  frames(400);
  EXPECT_EQ(fight().left.fighter.left(), stopped);
  EXPECT_LT(stopped, 4400);
}

}  // namespace
}  // namespace vantorra::shell::testing
