/*
 * Checks a seal that encrypts and authenticates the datagrams between the two sides of a match and
 * tracks which sequences each side has opened. Each test derives one key from a code and the two
 * nonces, and builds a host seal and a guest seal from it; the host seals, the guest opens, and
 * the guest's counters record why each refused datagram was refused. Every tampering case runs in
 * a fresh Match, so no counter or window state carries over, and after each case a genuine
 * datagram must still open.
 */
#include "online/packet_seal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

namespace vantorra::online {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Datagrams = std::vector<Bytes>;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

constexpr std::uint64_t kHostNonce = 0x1122334455667788, kGuestNonce = 0x99aabbccddeeff00;
// A code of twenty characters; changing its last character, or dropping it, must give another key.
const Bytes kCode = bytesOf("ABCDEFGHJKMNPQRSTUVW");

// Both sides of one match, and a packet the size of a few frames of inputs.
struct Match {
  PacketSeal::Key key = PacketSeal::deriveKey(kCode, kHostNonce, kGuestNonce);
  PacketSeal host{key, SealSide::Host};
  PacketSeal guest{key, SealSide::Guest};
  Bytes packet = bytesOf("Vo\x04 the host's inputs for frames 120 to 123");

  // The host seal refuses a sequence that is not above the last one it sealed, so every case asks
  // for its datagrams in rising order.
  Bytes fromHost(std::uint32_t sequence) { return host.seal(sequence, packet).value(); }
};

Bytes flipped(Bytes datagram, std::size_t at) {
  datagram.at(at) ^= 0x01;
  return datagram;
}

// What reaches the guest, in order; all but the first `opens` of them are dropped, each counted as `why`.
struct Tampering {
  const char* name;
  std::function<Datagrams(Match&)> delivered;
  std::size_t opens;
  // Points at the one SealCounters field the case must raise to 1; every other field keeps its
  // default.
  std::uint64_t SealCounters::*why;
};

TEST(PacketSealTest, EveryTamperedOrReplayedDatagramIsDroppedAndCountedAndChangesNothing) {
  const Tampering tamperings[] = {
      {"a bit of the magic", [](Match& m) { return Datagrams{flipped(m.fromHost(5), 1)}; }, 0,
       &SealCounters::malformed},
      {"a bit of the sequence", [](Match& m) { return Datagrams{flipped(m.fromHost(5), 2)}; }, 0,
       &SealCounters::forged},
      {"a bit of the packet", [](Match& m) { return Datagrams{flipped(m.fromHost(5), kSealHeaderBytes + 3)}; }, 0,
       &SealCounters::forged},
      {"a bit of the tag",
       [](Match& m) {
         Bytes datagram = m.fromHost(5);
         return Datagrams{flipped(datagram, datagram.size() - 1)};
       },
       0, &SealCounters::forged},
      {"cut short of a tag",
       [](Match& m) {
         Bytes datagram = m.fromHost(5);
         // One byte short of the fixed seal overhead, so a whole header and tag cannot both fit.
         datagram.resize(kSealOverhead - 1);
         return Datagrams{datagram};
       },
       0, &SealCounters::malformed},
      {"the same datagram twice",
       [](Match& m) {
         const Bytes datagram = m.fromHost(5);
         return Datagrams{datagram, datagram};
       },
       1, &SealCounters::replayed},
      {"an older one again, after newer ones",
       [](Match& m) {
         const Bytes old = m.fromHost(5);
         // 5, 6 and 40 open in rising order; the second 5 is still inside the window but was
         // already seen, so it counts as replayed, not as too late.
         return Datagrams{old, m.fromHost(6), m.fromHost(40), old};
       },
       3, &SealCounters::replayed},
      {"one further behind than the window",
       [](Match& m) {
         const Bytes old = m.fromHost(5);
         // Once 5 + kReplayWindow has opened, 5 lies a full window behind and is refused as too
         // late.
         return Datagrams{m.fromHost(5 + kReplayWindow), old};
       },
       1, &SealCounters::tooLate},
      {"one far ahead of the highest opened",
       [](Match& m) {
         return Datagrams{m.fromHost(5), m.fromHost(6 + kMostSequencesAhead)};
       },
       1, &SealCounters::tooFarAhead},
      {"one far ahead of the first", [](Match& m) { return Datagrams{m.fromHost(kMostSequencesAhead)}; }, 0,
       &SealCounters::tooFarAhead},
      {"the guest's own, sent back to it", [](Match& m) { return Datagrams{m.guest.seal(5, m.packet).value()}; }, 0,
       &SealCounters::forged},
      {"sealed with another code",
       [](Match& m) {
         // The same code but for its last character, with the same nonces.
         PacketSeal stranger(PacketSeal::deriveKey(bytesOf("ABCDEFGHJKMNPQRSTUVX"), kHostNonce, kGuestNonce),
                             SealSide::Host);
         return Datagrams{stranger.seal(5, m.packet).value()};
       },
       0, &SealCounters::forged},
      {"sealed for another handshake",
       [](Match& m) {
         PacketSeal earlier(PacketSeal::deriveKey(kCode, kHostNonce, kGuestNonce + 1), SealSide::Host);
         return Datagrams{earlier.seal(5, m.packet).value()};
       },
       0, &SealCounters::forged},
  };
  for (const Tampering& t : tamperings) {
    Match match;
    std::size_t opened = 0;
    std::uint32_t following = 0;  // just above every sequence opened
    for (const Bytes& datagram : t.delivered(match)) {
      const auto packet = match.guest.open(datagram);
      if (packet) {
        EXPECT_EQ(*packet, match.packet) << t.name;
        ++opened;
        // Rebuilds the sequence from bytes 2 and 3, low byte first, to find one above everything
        // opened; e.g. after 5, 6 and 40 open, following is 41, and with nothing opened it stays
        // 0.
        following = std::max<std::uint32_t>(following, datagram[2] + (datagram[3] << 8) + 1);
      }
    }
    EXPECT_EQ(opened, t.opens) << t.name;
    SealCounters expected;
    expected.*(t.why) = 1;
    EXPECT_EQ(match.guest.counters(), expected) << t.name;
    // A genuine datagram next still opens: what was dropped moved nothing.
    PacketSeal host(match.key, SealSide::Host);
    // A fresh host seal has sealed nothing, so it can seal at following; the guest opening it
    // shows the dropped datagrams left its window where the opened ones had put it.
    EXPECT_EQ(match.guest.open(host.seal(following, match.packet).value()), match.packet) << t.name;
  }
}

TEST(PacketSealTest, PacketsGoBothWaysAndLateOnesWithinTheWindowOpenOnce) {
  const Bytes lobbyKey(32, 0x5a);
  for (const Bytes& secret : {kCode, lobbyKey}) {
    // Each side derives the key on its own.
    PacketSeal host(PacketSeal::deriveKey(secret, kHostNonce, kGuestNonce), SealSide::Host);
    PacketSeal guest(PacketSeal::deriveKey(secret, kHostNonce, kGuestNonce), SealSide::Guest);
    for (std::uint32_t sequence = 0; sequence < 3; ++sequence) {
      const Bytes toGuest = bytesOf("inputs to the guest " + std::to_string(sequence));
      const Bytes toHost = bytesOf("inputs to the host " + std::to_string(sequence));
      const Bytes sealed = host.seal(sequence, toGuest).value();
      // The sealed size is the packet's length plus a fixed overhead, for each of the three
      // lengths.
      EXPECT_EQ(sealed.size(), toGuest.size() + kSealOverhead);
      // Only the header is readable on the way.
      EXPECT_EQ(std::search(sealed.begin(), sealed.end(), toGuest.begin(), toGuest.end()), sealed.end());
      EXPECT_EQ(guest.open(sealed), toGuest);
      EXPECT_EQ(host.open(guest.seal(sequence, toHost).value()), toHost);
    }
    // Reordered on the way: each opens once, in any order within the window.
    const Bytes empty;
    const Bytes a = host.seal(10, empty).value(), b = host.seal(11, empty).value(), c = host.seal(70, empty).value();
    EXPECT_EQ(guest.open(c), empty);
    EXPECT_EQ(guest.open(b), empty);
    // 10 opens after 70, so a sequence 60 behind the highest opened is still inside the window.
    EXPECT_EQ(guest.open(a), empty);
    // A second b is counted as a replay, the only count on either side.
    EXPECT_FALSE(guest.open(b));
    EXPECT_EQ(guest.counters(), (SealCounters{.replayed = 1}));
    EXPECT_EQ(host.counters(), SealCounters{});
  }
}

// Sequences must rise strictly; 0xffffffff is the last one accepted, after which nextSequence
// reads 2^32, a value that only fits because it is returned as 64 bits, and no further sequence
// can be sealed.
TEST(PacketSealTest, ASequenceIsSealedOnceAndInRisingOrder) {
  Match match;
  EXPECT_TRUE(match.host.seal(7, match.packet));
  EXPECT_FALSE(match.host.seal(7, match.packet));
  EXPECT_FALSE(match.host.seal(3, match.packet));
  EXPECT_TRUE(match.host.seal(0xffffffff, match.packet));
  EXPECT_FALSE(match.host.seal(0xffffffff, match.packet));
  EXPECT_EQ(match.host.nextSequence(), std::uint64_t{1} << 32);
}

TEST(PacketSealTest, TheKeyDependsOnTheSecretAndOnEachNonceInItsPlace) {
  const PacketSeal::Key key = PacketSeal::deriveKey(kCode, kHostNonce, kGuestNonce);
  EXPECT_EQ(PacketSeal::deriveKey(kCode, kHostNonce, kGuestNonce), key);
  // The nonces have fixed places: swapping host and guest nonce gives another key.
  EXPECT_NE(PacketSeal::deriveKey(kCode, kGuestNonce, kHostNonce), key);
  EXPECT_NE(PacketSeal::deriveKey(kCode, kHostNonce + 1, kGuestNonce), key);
  EXPECT_NE(PacketSeal::deriveKey(bytesOf("ABCDEFGHJKMNPQRSTUV"), kHostNonce, kGuestNonce), key);
}

}  // namespace
}  // namespace vantorra::online
