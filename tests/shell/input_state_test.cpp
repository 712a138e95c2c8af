/*
 * Replays scripted cases on InputState to check how key actions are held back while a result
 * waits. Each Case is a list of Steps run on a fresh state: Press, Release and ReleaseAll feed
 * keys, Poll moves the clock on, Hold and Resume bracket the wait, and Take compares what take()
 * hands over with the actions expected. The timing repeats a held key 500 ms after its press and
 * then every 100 ms, so a key pressed at 0 repeats at 500, 600, 700 ms. A second test reads
 * holding(), waiting() and isDown() around one hold.
 */
#include "shell/input/input_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorra::shell {
namespace {

// The code virtualKeyFor gives the right arrow in the key table.
constexpr int kRight = 39;
// The code virtualKeyFor gives Qt::Key_A.
constexpr int kPlayer2Forward = 65;  // A

using Actions = std::vector<KeyAction>;
// The third field is the shift state, left at 0 because no step here sets one.
KeyAction down(int code) { return {true, code, 0}; }
KeyAction up(int code) { return {false, code, 0}; }

// One thing happening to the input state; Take checks what the game hears then.
struct Step {
  // Poll passes ms as the current time, and Take checks take() against heard at that point in the
  // script.
  enum Op { Press, Release, ReleaseAll, Poll, Hold, Resume, Take } op;
  int keyCode = 0;
  // Press uses ms as the press time and Poll uses it as the current time; every other op ignores
  // it.
  std::int64_t ms = 0;
  Actions heard = {};
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

// Repeats 500 ms after a press, then every 100 ms.
constexpr RepeatTiming kTiming{.delayMs = 500, .intervalUs = 100'000};

// Worked example for the last case: Right pressed at 0 repeats at 500 and 600, and A pressed at 50
// repeats at 550 and 650. A poll at 650 therefore yields Right, A, Right, A, Right, A, ordered by
// when each fell due rather than grouped by key.
const std::vector<Case> kCases{
    {"presses and releases reach the game in the order they came",
     {{Step::Press, kRight, 0},
      {Step::Press, kPlayer2Forward, 10},
      {Step::Release, kRight},
      {Step::Take, 0, 0, {down(kRight), down(kPlayer2Forward), up(kRight)}},
      {Step::Take, 0, 0, {}}}},
    {"a press of a key already down and a release of a key that is not add nothing",
     {{Step::Press, kRight, 0},
      {Step::Press, kRight, 40},
      {Step::Release, kPlayer2Forward},
      {Step::Take, 0, 0, {down(kRight)}}}},
    {"presses and releases while a result waits are kept and come after it, in order",
     {{Step::Press, kRight, 0},
      {Step::Take, 0, 0, {down(kRight)}},
      {Step::Hold},
      {Step::Release, kRight},
      {Step::Press, kPlayer2Forward, 100},
      {Step::Take, 0, 0, {}},
      {Step::Resume},
      {Step::Take, 0, 0, {up(kRight), down(kPlayer2Forward)}}}},
    {"repeats falling due while a result waits are dropped, not saved up",
     {{Step::Press, kRight, 0},
      {Step::Take, 0, 0, {down(kRight)}},
      {Step::Hold},
      {Step::Poll, 0, 750},  // the repeats of 500, 600 and 700 ms
      {Step::Resume},
      {Step::Take, 0, 0, {}},
      {Step::Poll, 0, 799},
      {Step::Take, 0, 0, {}},
      {Step::Poll, 0, 800},
      {Step::Take, 0, 0, {down(kRight)}}}},
    {"a key pressed while a result waits repeats on its own schedule after it",
     {{Step::Hold},
      {Step::Press, kRight, 100},
      {Step::Poll, 0, 550},
      {Step::Resume},
      {Step::Take, 0, 0, {down(kRight)}},
      {Step::Poll, 0, 650},
      {Step::Take, 0, 0, {down(kRight)}},
      {Step::Poll, 0, 700},
      {Step::Take, 0, 0, {down(kRight)}}}},
    {"keys still down go up once when the keyboard is lost, even while a result waits",
     {{Step::Press, kRight, 0},
      {Step::Press, kPlayer2Forward, 0},
      {Step::Take, 0, 0, {down(kRight), down(kPlayer2Forward)}},
      {Step::Hold},
      {Step::ReleaseAll},
      {Step::ReleaseAll},
      {Step::Resume},
      {Step::Take, 0, 0, {up(kRight), up(kPlayer2Forward)}},
      {Step::Poll, 0, 2000},
      {Step::Take, 0, 0, {}}}},
    {"every held key repeats, in the order the repeats fall due",
     {{Step::Press, kRight, 0},
      {Step::Press, kPlayer2Forward, 50},
      {Step::Poll, 0, 650},
      {Step::Take,
       0,
       0,
       {down(kRight), down(kPlayer2Forward), down(kRight), down(kPlayer2Forward), down(kRight),
        down(kPlayer2Forward)}}}},
};

// A new state for each case keeps held keys and repeat schedules from leaking into the next case;
// takes names which Take failed.
TEST(InputState, HoldsPressesAndReleasesWhileAResultWaitsAndDropsRepeats) {
  for (const Case& c : kCases) {
    InputState state(kTiming);
    int takes = 0;
    for (const Step& step : c.steps) {
      switch (step.op) {
        case Step::Press: state.press(step.keyCode, 0, step.ms); break;
        case Step::Release: state.release(step.keyCode, 0); break;
        case Step::ReleaseAll: state.releaseAll(); break;
        case Step::Poll: state.poll(step.ms); break;
        case Step::Hold: state.hold(); break;
        case Step::Resume: state.resume(); break;
        case Step::Take: EXPECT_EQ(state.take(), step.heard) << c.name << ", take " << ++takes; break;
      }
    }
  }
}

// isDown is true even while held: the key's state changes at once, and only its action waits until
// resume. After take() empties the queue, waiting() turns false.
TEST(InputState, SaysWhetherItHoldsAndWhetherInputWaits) {
  InputState state(kTiming);
  EXPECT_FALSE(state.holding());
  state.hold();
  state.press(kRight, 0, 0);
  EXPECT_TRUE(state.holding());
  EXPECT_TRUE(state.waiting());
  EXPECT_TRUE(state.isDown(kRight));
  state.resume();
  EXPECT_FALSE(state.holding());
  EXPECT_EQ(state.take(), Actions{down(kRight)});
  EXPECT_FALSE(state.waiting());
}

}  // namespace
}  // namespace vantorra::shell
