#include "online/endpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/online/fake_network.h"

namespace vantorra::online {
namespace {

using testing::Mailbox;

// A host's endpoint and a guest's, each over a mailbox the test empties into the other.
struct TwoEndpoints {
  explicit TwoEndpoints(std::string hostVersion = "vantorra test", std::string guestVersion = "vantorra test")
      : host({Role::Host, 0x1111, std::move(hostVersion)}, hostLink, hostCounters, hostEvents),
        guest({Role::Guest, 0x2222, std::move(guestVersion)}, guestLink, guestCounters, guestEvents) {}

  // Everything each side has sent reaches the other, in order, until nothing is left.
  void deliver() {
    while (!hostLink.sent.empty() || !guestLink.sent.empty()) {
      while (!guestLink.sent.empty()) host.receive(guestLink.take());
      while (!hostLink.sent.empty()) guest.receive(hostLink.take());
    }
  }
  void poll(std::int64_t ms) {
    host.poll(ms);
    guest.poll(ms);
  }
  bool connect() {
    poll(0);
    deliver();
    return host.state() == State::Running && guest.state() == State::Running;
  }

  Mailbox hostLink, guestLink;
  Counters hostCounters, guestCounters;
  EventQueue hostEvents, guestEvents;
  Endpoint host;
  Endpoint guest;
};

SessionEvent event(SessionEventKind kind, EndReason reason = EndReason::None) { return {kind, reason, 0}; }

TEST(Endpoint, TheGuestsHelloIsWelcomedAndBothSidesAreSynchronised) {
  TwoEndpoints link;
  link.poll(0);
  ASSERT_EQ(link.guestLink.sent.size(), 1u);
  const Endpoint::Arrival atHost = link.host.receive(link.guestLink.take());
  EXPECT_TRUE(atHost.opened);
  EXPECT_EQ(atHost.packet, nullptr);
  ASSERT_EQ(link.hostLink.sent.size(), 1u);
  const ReadResult welcome = read(link.hostLink.sent.front());
  ASSERT_TRUE(welcome.ok());
  EXPECT_EQ(std::get<Welcome>(welcome.packet()), (Welcome{kProtocolVersion, 0x1111, 0x2222}));
  EXPECT_TRUE(link.guest.receive(link.hostLink.take()).opened);
  EXPECT_EQ(link.host.state(), State::Running);
  EXPECT_EQ(link.guest.state(), State::Running);
  EXPECT_EQ(link.hostEvents.take(), std::vector{event(SessionEventKind::Synchronised)});
  EXPECT_EQ(link.guestEvents.take(), std::vector{event(SessionEventKind::Synchronised)});
  // Both number their packets with the same session nonce.
  EXPECT_EQ(link.host.nextHeader().nonce, 0x1111u ^ 0x2222u);
  EXPECT_EQ(link.guest.nextHeader().nonce, 0x1111u ^ 0x2222u);
}

TEST(Endpoint, AGuestWithoutAWelcomeSaysHelloAgainThenGivesUp) {
  TwoEndpoints link;
  for (std::int64_t ms = 0; ms < 10'000; ms += 50) link.guest.poll(ms);
  EXPECT_EQ(link.guestLink.sent.size(), 10'000u / Endpoint::kResendMs);
  EXPECT_EQ(link.guest.state(), State::Synchronising);
  link.guest.poll(10'000);
  EXPECT_EQ(link.guest.endReason(), EndReason::Unreachable);
  EXPECT_EQ(link.guestEvents.take(), std::vector{event(SessionEventKind::PeerLeft, EndReason::Unreachable)});
}

// A guest the host will not play with reads the host's own refusal and ends with its reason.
struct RefusalCase {
  const char* name;
  std::string guestVersion;
  bool hostPlaysAlready;
  EndReason reason;
};

class EndpointRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EndpointRefusal, TheGuestReadsTheHostsRefusal) {
  const RefusalCase& c = GetParam();
  TwoEndpoints link;
  if (c.hostPlaysAlready) {
    ASSERT_TRUE(link.connect());
  }
  Mailbox otherLink;
  Counters otherCounters;
  EventQueue otherEvents;
  Endpoint other({Role::Guest, 0x3333, c.guestVersion}, otherLink, otherCounters, otherEvents);
  other.poll(0);
  const std::int64_t sentBefore = link.hostCounters.packetsSent;
  link.host.receive(otherLink.take());
  ASSERT_EQ(link.hostCounters.packetsSent, sentBefore + 1);
  other.receive(link.hostLink.sent.back());
  EXPECT_EQ(other.state(), State::Ended);
  EXPECT_EQ(other.endReason(), c.reason);
  EXPECT_EQ(other.peerGameVersion(), "vantorra test");
  EXPECT_EQ(otherEvents.take(), std::vector{event(SessionEventKind::PeerLeft, c.reason)});
  // The host still plays, or waits, as it did.
  EXPECT_EQ(link.host.state(), c.hostPlaysAlready ? State::Running : State::Synchronising);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndpointRefusal,
    ::testing::Values(RefusalCase{"AnotherVersion", "vantorra old", false, EndReason::VersionMismatch},
                      RefusalCase{"AnotherVersionWhileTheHostPlays", "vantorra old", true, EndReason::VersionMismatch},
                      RefusalCase{"ASecondGuest", "vantorra test", true, EndReason::HostFull}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return c.param.name; });

// The link hears a stranger once the host plays: the endpoint tells a second
// guest that the host is full, and never floods anyone back.
TEST(Endpoint, AStrangersHelloIsAnsweredFullAtMostTenTimesASecond) {
  TwoEndpoints link;
  ASSERT_TRUE(link.connect());
  Mailbox strangerLink;
  Counters strangerCounters;
  EventQueue strangerEvents;
  Endpoint stranger({Role::Guest, 0x4444, "vantorra test"}, strangerLink, strangerCounters, strangerEvents);
  stranger.poll(0);
  const std::vector<std::uint8_t> hello = strangerLink.take();
  const Counters before = link.hostCounters;
  link.host.poll(1000);
  for (int i = 0; i < 15; ++i) link.host.stranger(hello);
  link.host.stranger(write(Goodbye{{0x1111 ^ 0x2222, 7}}));  // nothing but a hello is answered
  link.host.stranger(std::vector<std::uint8_t>{'V', 'o'});
  EXPECT_EQ(link.hostLink.answeredStrangers.size(), std::size_t{Endpoint::kMostStrangersAnsweredASecond});
  link.host.poll(2000);
  link.host.stranger(hello);
  EXPECT_EQ(link.hostLink.answeredStrangers.size(), std::size_t{Endpoint::kMostStrangersAnsweredASecond} + 1);
  // Nothing went to the guest, and the match goes on as it did.
  EXPECT_TRUE(link.hostLink.sent.empty());
  EXPECT_EQ(link.hostCounters.packetsSent, before.packetsSent);
  EXPECT_EQ(link.hostCounters.droppedMalformed, before.droppedMalformed);
  EXPECT_TRUE(link.host.playing());
  stranger.receive(link.hostLink.answeredStrangers.front());
  EXPECT_EQ(stranger.endReason(), EndReason::HostFull);
  // A guest hears strangers too, but has nothing to tell them.
  link.guest.stranger(hello);
  EXPECT_TRUE(link.guestLink.answeredStrangers.empty());
}

TEST(Endpoint, AHandshakeOfAnotherGuestOrOutOfPlaceIsCounted) {
  TwoEndpoints link;
  ASSERT_TRUE(link.connect());
  link.guest.receive(write(Refusal{0x9999, RefusalReason::HostFull, kProtocolVersion, "x"}));
  link.guest.receive(write(Welcome{kProtocolVersion, 1, 0x2222}));
  link.host.receive(write(Welcome{kProtocolVersion, 1, 0x2222}));
  EXPECT_EQ(link.guestCounters.droppedWrongNonce, 2);
  EXPECT_EQ(link.hostCounters.droppedWrongNonce, 1);
  EXPECT_EQ(link.guest.state(), State::Running);
}

// Sequence numbers tell the packets lost on the way, however late or often the others come.
TEST(Endpoint, LossesAreCountedFromGapsInTheSequenceNumbers) {
  TwoEndpoints link;
  ASSERT_TRUE(link.connect());
  std::vector<std::vector<std::uint8_t>> sent;
  for (int i = 0; i < 10; ++i) sent.push_back(write(KeepAlive{link.host.nextHeader(), 0, 0}));
  for (int i : {0, 1, 2, 4, 6, 7, 6, 9, 8}) {
    const Endpoint::Arrival arrival = link.guest.receive(sent[static_cast<std::size_t>(i)]);
    ASSERT_NE(arrival.packet, nullptr) << i;
    EXPECT_TRUE(std::holds_alternative<KeepAlive>(*arrival.packet));
  }
  EXPECT_EQ(link.guestCounters.packetsReceived, 9);
  EXPECT_EQ(link.guestCounters.packetsLost, 2);  // 3 and 5
  link.guest.receive(sent[3]);
  EXPECT_EQ(link.guestCounters.packetsLost, 1);
  // A packet of another session is no packet of ours.
  link.guest.receive(write(KeepAlive{{1, 10}, 0, 0}));
  EXPECT_EQ(link.guestCounters.droppedWrongNonce, 1);
  EXPECT_EQ(link.guestCounters.packetsLost, 1);
}

TEST(Endpoint, KeepAlivesFallDueAndSilenceInterruptsThenEnds) {
  TwoEndpoints link;
  ASSERT_TRUE(link.connect());
  EXPECT_FALSE(link.host.poll(Endpoint::kKeepAliveMs - 1));
  EXPECT_TRUE(link.host.poll(Endpoint::kKeepAliveMs));
  link.hostEvents.take();
  link.host.poll(Endpoint::kInterruptedMs);
  EXPECT_EQ(link.host.state(), State::Interrupted);
  link.host.poll(Endpoint::kInterruptedMs + 10);
  EXPECT_EQ(link.hostEvents.take(), std::vector{event(SessionEventKind::Interrupted)});
  link.host.receive(write(KeepAlive{link.guest.nextHeader(), 0, 0}));
  EXPECT_EQ(link.host.state(), State::Running);
  EXPECT_EQ(link.hostEvents.take(), std::vector{event(SessionEventKind::Resumed)});
  const std::int64_t heardAt = Endpoint::kInterruptedMs + 10;
  link.host.poll(heardAt + Endpoint::kSilentMs - 1);
  EXPECT_EQ(link.host.state(), State::Interrupted);
  link.hostLink.sent.clear();
  link.host.poll(heardAt + Endpoint::kSilentMs);
  EXPECT_EQ(link.host.endReason(), EndReason::PeerSilent);
  EXPECT_EQ(link.hostLink.sent.size(), 3u);  // goodbyes
  EXPECT_TRUE(std::holds_alternative<Goodbye>(read(link.hostLink.sent.back()).packet()));
  EXPECT_EQ(link.hostEvents.take(), (std::vector{event(SessionEventKind::Interrupted),
                                                 event(SessionEventKind::PeerLeft, EndReason::PeerSilent)}));
  // Once ended, nothing more is taken or sent.
  EXPECT_EQ(link.host.receive(write(KeepAlive{link.guest.nextHeader(), 0, 0})).packet, nullptr);
  EXPECT_FALSE(link.host.poll(heardAt + 2 * Endpoint::kSilentMs));
}

// Inputs go from the first frame the other side has not acknowledged, at most a packet's worth.
TEST(Endpoint, InputsGoFromTheFirstUnacknowledgedFrame) {
  TwoEndpoints link;
  ASSERT_TRUE(link.connect());
  InputTimeline timeline(Player::One);
  for (std::int64_t current = 0; current < 100; ++current) {
    Input input;
    input.keyDown(static_cast<int>(100 + current));
    timeline.hold(input);
    timeline.schedule(current, 2);
  }
  ASSERT_EQ(timeline.localScheduled(), 102);
  auto sentInputs = [&] {
    link.hostLink.sent.clear();
    link.host.sendInputs(timeline, 100);
    return read(link.hostLink.take()).packet();
  };
  // Nothing acknowledged: the newest 64.
  Inputs packet = std::get<Inputs>(sentInputs());
  EXPECT_EQ(packet.firstFrame, 102u - kMostInputsAPacket);
  EXPECT_EQ(packet.inputs.size(), std::size_t{kMostInputsAPacket});
  EXPECT_EQ(packet.senderFrame, 100u);
  EXPECT_EQ(packet.inputs.back(), timeline.local(101));
  link.host.heard(90, 95, timeline.localScheduled());
  packet = std::get<Inputs>(sentInputs());
  EXPECT_EQ(packet.firstFrame, 90u);
  EXPECT_EQ(packet.inputs.size(), 12u);
  // An older acknowledgement moves nothing back; one past what was sent counts as all.
  link.host.heard(80, 90, timeline.localScheduled());
  EXPECT_EQ(link.host.peerAck(), 90);
  EXPECT_EQ(link.host.peerFrame(), 95);
  link.host.heard(500, 99, timeline.localScheduled());
  EXPECT_EQ(link.host.peerAck(), 102);
  EXPECT_TRUE(std::holds_alternative<KeepAlive>(sentInputs()));
}

}  // namespace
}  // namespace vantorra::online
