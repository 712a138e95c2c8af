/*
 * Checks the events a Session queues for its window, read with takeEvents: Synchronised on
 * connecting, Interrupted and Resumed as the other side's packets stop and return, WaitRecommended
 * for each frame the side ahead gives up, a Desync report, and PeerLeft with its EndReason at the
 * end. Each test drives a FakeMatch, and each takeEvents returns only what was queued since the
 * previous call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "online/session.h"
#include "tests/online/fake_network.h"

namespace vantorra::online {
namespace {

using testing::FakeMatch;
using Event = Session::Event;
using EventKind = Session::EventKind;

Input click(Button button) {
  Input input;
  input.click(button);
  return input;
}

// An end is a PeerLeft carrying its reason, with 0 in its third field.
Event ended(EndReason reason) { return {EventKind::PeerLeft, reason, 0}; }

// Time passes as for a window that polls every 10 ms.
void pass(FakeMatch& match, std::int64_t ms) {
  // Ten-millisecond steps, so a threshold is seen at the first poll past it; a span that is not a
  // multiple of 10 rounds up.
  for (std::int64_t passed = 0; passed < ms; passed += 10) match.passMs(10);
}

// What the door is told: the match starts, stops and goes on, and how it ends.
TEST(SessionEvents, TheMatchStartsIsInterruptedResumesAndTheOtherPlayerLeaves) {
  FakeMatch match({.delayMs = 20});
  ASSERT_TRUE(match.connect());
  for (int side : {0, 1}) EXPECT_EQ(match.side(side).takeEvents(), std::vector<Event>{{EventKind::Synchronised}});
  for (int i = 0; i < 10; ++i) match.frame();
  match.cut[1] = true;
  // 50 ms past kInterruptedMs, so the threshold is crossed even with 10 ms steps.
  pass(match, Session::kInterruptedMs + 50);
  EXPECT_EQ(match.host().takeEvents(), std::vector<Event>{{EventKind::Interrupted}});
  match.cut[1] = false;
  match.frame();
  match.passMs(30);
  EXPECT_EQ(match.host().takeEvents(), std::vector<Event>{{EventKind::Resumed}});
  // Only the host stopped receiving, so only the host is told of the gap and its end.
  EXPECT_EQ(match.guest().takeEvents(), std::vector<Event>{});
  match.frame({}, click(Button::Exit));
  match.passMs(100);
  EXPECT_EQ(match.host().takeEvents(), std::vector{ended(EndReason::PeerExit)});
  // The player who left knows it: nothing to tell.
  EXPECT_EQ(match.guest().takeEvents(), std::vector<Event>{});
  // An exit clicked locally ends the match as LocalExit without queuing a PeerLeft.
  EXPECT_EQ(match.guest().endReason(), EndReason::LocalExit);
}

TEST(SessionEvents, APeerGoneSilentEndsTheMatch) {
  FakeMatch match;
  ASSERT_TRUE(match.connect());
  // Drops Synchronised, so the list below holds only what the silence caused.
  match.host().takeEvents();
  match.cut[1] = true;
  pass(match, Session::kSilentMs + 50);
  // The silence first interrupts the match, and then, past kSilentMs, ends it.
  EXPECT_EQ(match.host().takeEvents(), (std::vector<Event>{{EventKind::Interrupted}, ended(EndReason::PeerSilent)}));
}

TEST(SessionEvents, ADesyncIsToldThenTheEndOfTheMatch) {
  FakeMatch match;
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 100; ++i) match.frame();
  // Only the guest's game changes, so the two sides' checksums differ at the next frame they
  // compare.
  match.guest().game().fight().state.Player1healthInt -= 100;
  for (int i = 0; i < 60 && match.host().state() != State::Ended; ++i) match.frame();
  match.passMs(10);
  for (int side : {0, 1}) {
    SCOPED_TRACE(side == 0 ? "host" : "guest");
    std::vector<Event> events = match.side(side).takeEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), ended(EndReason::Desync));
    // The Desync event comes just before the end and only once, although frames keep running until
    // the host ends.
    EXPECT_EQ(events[events.size() - 2], (Event{EventKind::Desync, EndReason::Desync, 0}));
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.kind == EventKind::Desync; }),
              1);
  }
}

// Each frame the side ahead gives up is told, and only the side ahead is told.
TEST(SessionEvents, TheSideAheadIsToldOfEachFrameItGivesUp) {
  FakeMatch match({.delayMs = 50, .jitterMs = 5});
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 120; ++i) match.frame();
  for (int side : {0, 1}) match.side(side).takeEvents();
  const std::int64_t waitedBefore = match.host().counters().framesWaited;
  for (int i = 0; i < 4; ++i) match.host().frame({});
  for (int i = 0; i < 600; ++i) match.frame();
  const std::vector<Event> told = match.host().takeEvents();
  EXPECT_GE(told.size(), 3u);
  // One WaitRecommended per frame waited, each with 1 as its third field.
  EXPECT_EQ(static_cast<std::int64_t>(told.size()), match.host().counters().framesWaited - waitedBefore);
  for (const Event& event : told) EXPECT_EQ(event, (Event{EventKind::WaitRecommended, EndReason::None, 1}));
  EXPECT_EQ(match.guest().takeEvents(), std::vector<Event>{});
}

}  // namespace
}  // namespace vantorra::online
