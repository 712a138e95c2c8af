#include "online/session.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/readable.h"
#include "online/protocol.h"
#include "tests/online/fake_network.h"

namespace vantorra::online {
namespace {

using testing::Conditions;
using testing::FakeMatch;

Input keyDown(int code) {
  Input input;
  input.keyDown(code);
  return input;
}

Input acknowledgement() {
  Input input;
  input.acknowledged = true;
  return input;
}

Input click(Button button) {
  Input input;
  input.click(button);
  return input;
}

TEST(Session, TheGuestJoinsAndBothStartFromTheLaunchState) {
  FakeMatch match({.delayMs = 30});
  EXPECT_EQ(match.host().state(), State::Synchronising);
  ASSERT_TRUE(match.connect());
  EXPECT_EQ(match.host().localPlayer(), Player::One);
  EXPECT_EQ(match.guest().localPlayer(), Player::Two);
  for (int i = 0; i < 60; ++i) match.frame();
  // Both played from frame 0 of a fresh game: the same frames give the same game.
  const std::int64_t both = std::min(match.host().confirmedFrame(), match.guest().confirmedFrame());
  ASSERT_GT(both, 30);
  EXPECT_EQ(match.host().checksumAt(both), match.guest().checksumAt(both));
}

TEST(Session, AGuestOfAnotherVersionIsRefusedWithTheHostsVersion) {
  FakeMatch match;
  Link* guestLink = nullptr;
  struct ToHost : Link {
    FakeMatch* match;
    void send(std::span<const std::uint8_t> bytes) override { match->inject(0, bytes); }
  } toHost;
  toHost.match = &match;
  guestLink = &toHost;
  Session other({Role::Guest, 99, "vantorra old", 2}, *guestLink);
  other.poll(0);
  // The host answers through its own link, to the guest of the fake match: hand its refusal over.
  EXPECT_EQ(match.host().state(), State::Synchronising);
  EXPECT_EQ(match.host().counters().packetsSent, 1);
  const std::vector<std::uint8_t> refusal = match.lastSent(0);
  other.datagram(refusal);
  EXPECT_EQ(other.state(), State::Ended);
  EXPECT_EQ(other.endReason(), EndReason::VersionMismatch);
  EXPECT_EQ(other.peerGameVersion(), "vantorra test");
  // The host still waits for a guest, and takes the right one.
  EXPECT_TRUE(match.connect());
}

TEST(Session, AFullHostRefusesASecondGuest) {
  FakeMatch match;
  ASSERT_TRUE(match.connect());
  const std::int64_t sent = match.host().counters().packetsSent;
  // A second guest says hello; the host's answer goes to the second guest.
  testing::Mailbox toHost;
  Session second({Role::Guest, 12345, "vantorra test", 2}, toHost);
  second.poll(0);
  ASSERT_EQ(toHost.sent.size(), 1u);
  match.inject(0, toHost.take());
  EXPECT_EQ(match.host().counters().packetsSent, sent + 1);
  EXPECT_EQ(match.host().state(), State::Running);
  second.datagram(match.lastSent(0));
  EXPECT_EQ(second.endReason(), EndReason::HostFull);
  EXPECT_EQ(second.peerGameVersion(), "vantorra test");
}

TEST(Session, AGuestWithoutAnAnswerGivesUpAfterItsJoinTime) {
  struct Counting : Link {
    int sent = 0;
    void send(std::span<const std::uint8_t>) override { ++sent; }
  } link;
  Session guest({Role::Guest, 5, "vantorra test", 2}, link);
  for (std::int64_t ms = 1000; ms < 1000 + 9'990; ms += 10) guest.poll(ms);
  EXPECT_EQ(guest.state(), State::Synchronising);
  EXPECT_EQ(link.sent, 50);  // a hello every 200 ms
  guest.poll(1000 + 10'000);
  EXPECT_EQ(guest.state(), State::Ended);
  EXPECT_EQ(guest.endReason(), EndReason::Unreachable);
}

// A late input of the other player that differs from the prediction rolls the
// game back to its frame, exactly as deep as it was late.
TEST(Session, ALateInputRollsBackExactlyItsDepth) {
  for (int late : {1, 4, 7}) {
    SCOPED_TRACE("late by " + std::to_string(late));
    FakeMatch match;  // no delay: without holding, nothing is ever late
    ASSERT_TRUE(match.connect());
    for (int i = 0; i < 20; ++i) match.frame();
    ASSERT_EQ(match.host().counters().rollbacks, 0);
    ASSERT_EQ(match.host().currentFrame(), match.guest().currentFrame());
    match.held[1] = true;
    const std::int64_t pressedFor = match.guest().currentFrame() + 2;  // the input delay
    match.frame({}, keyDown(65));
    for (int i = 0; i < late + 1; ++i) match.frame();
    // The host has played past the guest's press, predicting nothing.
    const std::int64_t hostFrame = match.host().currentFrame();
    ASSERT_GT(hostFrame, pressedFor);
    match.release(1);
    match.passMs(0);
    match.host().frame({});
    EXPECT_EQ(match.host().counters().rollbacks, 1);
    EXPECT_EQ(match.host().counters().largestRollback, hostFrame - pressedFor);
    EXPECT_EQ(match.host().counters().rolledBackFrames, hostFrame - pressedFor);
    for (int i = 0; i < 30; ++i) match.frame();
    const std::int64_t both = std::min(match.host().confirmedFrame(), match.guest().confirmedFrame());
    EXPECT_EQ(match.host().checksumAt(both), match.guest().checksumAt(both));
  }
}

TEST(Session, ASideTooFarAheadWaitsForTheOther) {
  FakeMatch match;
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 10; ++i) match.frame();
  match.cut[1] = true;
  const std::int64_t start = match.host().currentFrame();
  for (int i = 0; i < 30; ++i) match.frame();
  EXPECT_LE(match.host().currentFrame() - match.host().confirmedFrame(), Session::kMostPredictedFrames);
  EXPECT_LE(match.host().currentFrame(), start + Session::kMostPredictedFrames + 2);
  EXPECT_TRUE(match.host().waitingForPeer());
  EXPECT_GE(match.host().counters().framesWaited, 20);
  match.cut[1] = false;
  for (int i = 0; i < 30; ++i) match.frame();
  EXPECT_FALSE(match.host().waitingForPeer());
  EXPECT_GT(match.host().currentFrame(), start + 30);
}

TEST(Session, APeerThatGoesSilentIsInterruptedThenDropped) {
  FakeMatch match;
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 10; ++i) match.frame();
  match.cut[1] = true;
  match.passMs(999);
  EXPECT_EQ(match.host().state(), State::Running);
  match.passMs(2);
  EXPECT_EQ(match.host().state(), State::Interrupted);
  // Packets again: the match goes on.
  match.cut[1] = false;
  match.frame();
  match.passMs(0);
  EXPECT_EQ(match.host().state(), State::Running);
  match.cut[1] = true;
  match.passMs(4'990);
  EXPECT_EQ(match.host().state(), State::Interrupted);
  match.passMs(20);
  EXPECT_EQ(match.host().state(), State::Ended);
  EXPECT_EQ(match.host().endReason(), EndReason::PeerSilent);
}

TEST(Session, ExitOnEitherSideEndsTheMatchOnBoth) {
  for (int leaver : {0, 1}) {
    FakeMatch match({.delayMs = 20});
    ASSERT_TRUE(match.connect());
    for (int i = 0; i < 10; ++i) match.frame();
    match.frame(leaver == 0 ? click(Button::Exit) : Input{}, leaver == 1 ? click(Button::Exit) : Input{});
    match.passMs(100);
    EXPECT_EQ(match.side(leaver).endReason(), EndReason::LocalExit);
    EXPECT_EQ(match.side(1 - leaver).endReason(), EndReason::PeerExit);
  }
}

// A packet of another session, however well formed, changes nothing but its counter.
TEST(Session, APacketWithAnotherNonceIsIgnoredAndCounted) {
  FakeMatch match;
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 10; ++i) match.frame();
  const std::int64_t frame = match.host().currentFrame();
  Input exit;
  exit.click(Button::Exit);
  for (std::uint64_t nonce : {std::uint64_t{0}, FakeMatch::kHostNonce, FakeMatch::kSessionNonce ^ 1}) {
    match.inject(0, write(Inputs{{nonce, 1000}, 0, 0, static_cast<std::uint32_t>(frame), {exit}}));
    match.inject(0, write(Goodbye{{nonce, 1001}}));
  }
  EXPECT_EQ(match.host().counters().droppedWrongNonce, 6);
  EXPECT_EQ(match.host().state(), State::Running);
  // The same goodbye with the session's nonce ends it: the nonce was all that kept it out.
  match.inject(0, write(Goodbye{{FakeMatch::kSessionNonce, 1002}}));
  EXPECT_EQ(match.host().endReason(), EndReason::PeerExit);
}

TEST(Session, MalformedAndTruncatedPacketsAreCountedAndDropped) {
  FakeMatch match;
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 10; ++i) match.frame();
  const auto goodbye = write(Goodbye{{FakeMatch::kSessionNonce, 5000}});
  int fed = 0;
  for (std::size_t size = 0; size < goodbye.size(); ++size, ++fed) match.inject(0, std::span(goodbye.data(), size));
  std::vector<std::uint8_t> longer = goodbye;
  longer.push_back(0);
  match.inject(0, longer);
  ++fed;
  std::vector<std::uint8_t> otherType = goodbye;
  otherType[2] = 200;
  match.inject(0, otherType);
  ++fed;
  EXPECT_EQ(match.host().counters().droppedMalformed, fed);
  EXPECT_EQ(match.host().state(), State::Running);
  match.frame();
  EXPECT_EQ(match.host().state(), State::Running);
}

TEST(Session, ADesyncIsReportedOnBothSides) {
  FakeMatch match;
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 100; ++i) match.frame();
  ASSERT_EQ(match.host().state(), State::Running);
  // One side's game goes its own way.
  match.guest().game().fight().state.Player1healthInt -= 100;
  for (int i = 0; i < 60 && match.host().state() != State::Ended; ++i) match.frame();
  match.passMs(10);
  for (int side : {0, 1}) {
    SCOPED_TRACE(side == 0 ? "host" : "guest");
    const Session& s = match.side(side);
    EXPECT_EQ(s.endReason(), EndReason::Desync);
    ASSERT_TRUE(s.desync().has_value());
    const DesyncReport& report = *s.desync();
    EXPECT_NE(report.localChecksum, report.remoteChecksum);
    EXPECT_GE(report.lastAgreedFrame, 60);
    EXPECT_EQ(report.firstDifferingFrame, report.lastAgreedFrame + Session::kChecksumInterval);
    EXPECT_NE(report.lastAgreedDump.find("Player1healthInt=3500"), std::string::npos);
  }
  EXPECT_NE(match.guest().desync()->firstDifferingDump.find("Player1healthInt=3400"), std::string::npos);
  EXPECT_NE(match.host().desync()->firstDifferingDump.find("Player1healthInt=3500"), std::string::npos);

  // Both dumps are the runner's dump of the game at that frame, so that they
  // diff line by line with each other and with a runner's dump.
  auto namesIn = [](const std::string& dump) {
    std::vector<std::string> names;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find('=')));
    return names;
  };
  const game::PlatformLog log;
  const std::vector<std::string> dumpNames = game::Readable(match.host().game(), log).names();
  for (int side : {0, 1}) {
    EXPECT_EQ(namesIn(match.side(side).desync()->lastAgreedDump), dumpNames);
    EXPECT_EQ(namesIn(match.side(side).desync()->firstDifferingDump), dumpNames);
  }
}

// A result waits on both machines until both players have acknowledged it;
// then it is acknowledged at the same frame on both.
TEST(Session, TheNextRoundStartsWhenBothHaveAcknowledged) {
  FakeMatch match;  // no delay: both sides stand at the same frame with the same game
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 60; ++i) match.frame();
  // A knock-out at the same frame on both.
  ASSERT_EQ(match.guest().currentFrame(), match.host().currentFrame());
  ASSERT_EQ(match.host().game().stage().save(), match.guest().game().stage().save());
  match.host().game().fight().state.Player2healthInt = 0;
  match.guest().game().fight().state.Player2healthInt = 0;
  for (int i = 0; i < 120; ++i) match.frame();
  ASSERT_TRUE(match.host().game().stage().messageWaiting());
  ASSERT_TRUE(match.guest().game().stage().messageWaiting());
  match.frame(acknowledgement(), {});
  for (int i = 0; i < 120; ++i) match.frame();
  EXPECT_TRUE(match.host().game().stage().messageWaiting());
  EXPECT_TRUE(match.host().waitingForPeerAcknowledgement());
  EXPECT_FALSE(match.guest().waitingForPeerAcknowledgement());
  match.frame({}, acknowledgement());
  for (int i = 0; i < 60; ++i) match.frame();
  EXPECT_FALSE(match.host().game().stage().messageWaiting());
  EXPECT_FALSE(match.guest().game().stage().messageWaiting());
  EXPECT_FALSE(match.host().waitingForPeerAcknowledgement());
  std::array<std::int64_t, 2> acknowledgedAt{-1, -1};
  for (int side : {0, 1}) {
    for (const ConfirmedFrame& confirmed : match.side(side).takeConfirmed()) {
      if (confirmed.acknowledged) acknowledgedAt[side] = confirmed.frame;
    }
  }
  EXPECT_GT(acknowledgedAt[0], 0);
  EXPECT_EQ(acknowledgedAt[0], acknowledgedAt[1]);
}

}  // namespace
}  // namespace vantorra::online

namespace vantorra::online {
namespace {

// The side that runs ahead gives up a frame at a time, at most one a second,
// until both sides stand even; the other side never waits for it.
TEST(Session, TheSideAheadSlowsDownByAFrameASecondUntilEven) {
  FakeMatch match({.delayMs = 50, .jitterMs = 5});
  ASSERT_TRUE(match.connect());
  for (int i = 0; i < 120; ++i) match.frame();
  const std::int64_t waitedBefore = match.host().counters().framesWaited;
  // The host's window played four frames more, as a slow start would.
  for (int i = 0; i < 4; ++i) match.host().frame({});
  const std::int64_t leadBefore = match.host().currentFrame() - match.guest().currentFrame();
  ASSERT_GE(leadBefore, 4);
  for (int second = 1; second <= 10; ++second) {
    for (int i = 0; i < 60; ++i) match.frame();
    EXPECT_LE(match.host().counters().framesWaited - waitedBefore, second) << "after " << second << " s";
  }
  EXPECT_EQ(match.guest().counters().framesWaited, 0);
  const std::int64_t leadAfter = match.host().currentFrame() - match.guest().currentFrame();
  EXPECT_LE(std::abs(leadAfter), 1);
  EXPECT_GE(match.host().counters().framesWaited - waitedBefore, leadBefore - 1);
}

}  // namespace
}  // namespace vantorra::online
