/*
 * Feeds arbitrary bytes, cut into datagrams, to the packet reader and to the two sessions of a
 * fake running match. After each datagram, checkReader requires that what the reader accepts, the
 * writer writes back the same, and checkSession keeps a session's counters and frames within
 * bounds. A frame of the match is played between datagrams.
 */
#include "tests/fuzz/fuzz_packets.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "online/protocol.h"
#include "online/session.h"
#include "tests/online/fake_network.h"

namespace vantorra::fuzz {

namespace {

using online::testing::FakeMatch;

// Nothing is accepted that the protocol does not define: what the reader takes,
// the writer writes back byte for byte.
std::string checkReader(std::span<const std::uint8_t> datagram) {
  const online::ReadResult result = online::read(datagram);
  // Bytes the reader refuses break nothing here; only accepted ones must round-trip.
  if (!result.ok()) return {};
  std::vector<std::uint8_t> again;
  try {
    again = online::write(result.packet());
  } catch (const std::exception& e) {
    return std::string("the reader accepted a packet the writer refuses: ") + e.what();
  }
  if (!std::equal(again.begin(), again.end(), datagram.begin(), datagram.end())) {
    return "the reader accepted bytes the writer writes differently";
  }
  return {};
}

std::string checkSession(const online::Session& session, std::int64_t malformedBefore, bool malformed) {
  // When the datagram is malformed and the session had not ended, the malformed count must rise by
  // exactly one.
  if (malformed && session.counters().droppedMalformed != malformedBefore + 1)
    return "a malformed datagram not counted";
  if (session.confirmedFrame() > session.currentFrame()) return "a frame confirmed before it was played";
  if (session.counters().largestRollback > online::Session::kMostPredictedFrames)
    return "a rollback deeper than 8 frames";
  return {};
}

}  // namespace

std::string feedPacketsAndCheck(std::span<const std::uint8_t> bytes) {
  try {
    FakeMatch match;
    if (!match.connect()) return "the match did not start";
    std::size_t at = 0;
    int datagrams = 0;
    // At most 64 datagrams. The count rises in this test, so the first datagram goes to side 1,
    // the next to side 0, and so on.
    while (at < bytes.size() && datagrams++ < 64) {
      const std::uint8_t head = bytes[at++];
      // The length is the head's low 7 bits, 0 to 127, clipped to what is left: head 0x85 with
      // three bytes left gives a 3-byte datagram.
      const std::size_t length = std::min<std::size_t>(head & 0x7F, bytes.size() - at);
      std::vector<std::uint8_t> datagram(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
      at += length;
      if ((head & 0x80) && datagram.size() >= 11 && datagram[2] >= 4) {
        // Bytes 3 to 10 take the nonce, lowest byte first.
        for (int i = 0; i < 8; ++i) datagram[3 + i] = static_cast<std::uint8_t>(FakeMatch::kSessionNonce >> (8 * i));
      }
      if (std::string broken = checkReader(datagram); !broken.empty()) return broken;
      const int to = datagrams % 2;
      online::Session& session = match.side(to);
      const std::int64_t malformedBefore = session.counters().droppedMalformed;
      const bool ended = session.state() == online::State::Ended;
      match.inject(to, datagram);
      if (std::string broken = checkSession(session, malformedBefore, !ended && !online::read(datagram).ok());
          !broken.empty()) {
        return broken;
      }
      match.frame();
    }
    // Ten more frames after the last datagram, still inside the try, so a throw there is reported
    // too.
    for (int i = 0; i < 10; ++i) match.frame();
  } catch (const std::exception& e) {
    return std::string("a throw: ") + e.what();
  }
  return {};
}

}  // namespace vantorra::fuzz
