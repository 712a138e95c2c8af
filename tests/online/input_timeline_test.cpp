#include "online/input_timeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/keys.h"
#include "online/protocol.h"

namespace vantorra::online {
namespace {

namespace keys = catalogue::keys;

Input keyDown(int code) {
  Input input;
  input.keyDown(code);
  return input;
}

// The local player's input plays the input delay later, in the player's own keys.
TEST(InputTimeline, ALocalInputPlaysTheDelayLaterInThePlayersKeys) {
  InputTimeline guest(Player::Two);
  guest.schedule(0, 2);
  guest.hold(keyDown(keys::kLeft));
  guest.schedule(1, 2);
  EXPECT_EQ(guest.localScheduled(), 4);
  EXPECT_EQ(guest.local(2), Input{});
  EXPECT_EQ(guest.local(3), keyDown(keys::letter('A')));
  EXPECT_EQ(guest.player2(3), keyDown(keys::letter('A')));
  // What waited has gone: the next frame plays nothing.
  guest.schedule(2, 2);
  EXPECT_EQ(guest.local(4), Input{});
}

TEST(InputTimeline, EventsPastWhatAnInputHoldsAreDropped) {
  InputTimeline host(Player::One);
  Input many;
  for (int i = 0; i < Input::kMostEvents; ++i) many.keyDown(keys::kRight);
  EXPECT_EQ(host.hold(many), 0);
  EXPECT_EQ(host.hold(keyDown(keys::kLeft)), 1);
  host.schedule(0, 0);
  EXPECT_EQ(host.local(0).count, Input::kMostEvents);
  EXPECT_EQ(host.local(0).dropped, 0);
}

// The other player's inputs: nothing new until they arrive; in order only; a
// frame already played with another input than predicted must be played again.
TEST(InputTimeline, RemoteInputsArriveInOrderAndAWrongPredictionIsNoted) {
  InputTimeline host(Player::One);
  EXPECT_EQ(host.remote(0), Input{});
  const std::int64_t current = 10;
  // Frames 0-3, the third a press of the guest's Left arrow: Player 2's A.
  std::vector<Input> run(4);
  run[2] = keyDown(keys::kLeft);
  EXPECT_TRUE(host.receive(0, run, current));
  EXPECT_EQ(host.remoteReceived(), 4);
  EXPECT_EQ(host.player2(2), keyDown(keys::letter('A')));
  // A run from frame 6 leaves a gap: a later packet repeats it.
  EXPECT_TRUE(host.receive(6, {keyDown(keys::kDown)}, current));
  EXPECT_EQ(host.remoteReceived(), 4);
  // The same frames again, and on: only the new ones count.
  run.push_back(Input{});
  run.push_back(keyDown(keys::kRight));
  EXPECT_TRUE(host.receive(0, run, current));
  EXPECT_EQ(host.remoteReceived(), 6);
  EXPECT_EQ(host.takeMispredicted(), 2);
  EXPECT_EQ(host.takeMispredicted(), -1);
  // The earliest wrong frame counts; the frame about to be played was not predicted at all.
  EXPECT_TRUE(
      host.receive(6, {Input{}, Input{}, keyDown(keys::kUp), keyDown(keys::kUp), keyDown(keys::kRight)}, current));
  EXPECT_EQ(host.takeMispredicted(), 8);
  EXPECT_TRUE(host.receive(11, {keyDown(keys::kRight)}, 12));
  EXPECT_EQ(host.takeMispredicted(), 11);
}

TEST(InputTimeline, AnExitClickStopsTheRunAndIsNeverPlayed) {
  InputTimeline guest(Player::Two);
  Input exit;
  exit.click(Button::Exit);
  EXPECT_FALSE(guest.receive(0, {Input{}, exit, Input{}}, 5));
  EXPECT_EQ(guest.remoteReceived(), 1);
}

TEST(InputTimeline, InputsFurtherAheadThanAPeerCanRunAreLeft) {
  InputTimeline host(Player::One);
  const std::vector<Input> run(kMostInputsAPacket);
  for (std::int64_t first = 0; first < InputTimeline::kFramesKept; first += kMostInputsAPacket) {
    EXPECT_TRUE(host.receive(first, run, 0));
  }
  EXPECT_EQ(host.remoteReceived(), InputTimeline::kFramesKept / 2);
}

// A confirmed frame is what a recording keeps: clicks that found their screen hidden are left out.
TEST(InputTimeline, AConfirmedFrameLeavesOutUnheardClicks) {
  InputTimeline host(Player::One);
  Input clicks;
  clicks.click(Button::Fight);
  clicks.keyDown(keys::kRight);
  clicks.click(Button::Help);
  clicks.acknowledged = true;
  host.hold(clicks);
  host.schedule(0, 0);
  host.receive(0, {keyDown(keys::kLeft)}, 1);
  host.played(0, {true, {0b101, 0}});
  const ConfirmedFrame confirmed = host.confirmed(0);
  EXPECT_EQ(confirmed.frame, 0);
  EXPECT_TRUE(confirmed.acknowledged);
  Input heard = keyDown(keys::kRight);
  heard.acknowledged = true;
  EXPECT_EQ(confirmed.player1, heard);
  EXPECT_EQ(confirmed.player2, keyDown(keys::letter('A')));
}

}  // namespace
}  // namespace vantorra::online
