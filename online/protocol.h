#pragma once

// The packets two machines exchange in a match, and their one reader and one
// writer. Every packet starts with the two bytes 'V' 'o' and its type byte:
// its place in Packet below, counting from 1 (Hello 1 ... Desync 10). Its
// fields follow, little-endian, in the order its fields() lists them: that
// list is the packet's layout, read by the reader and written by the writer.
//
// The handshake (Hello, Welcome, Refusal) carries no session; every later
// packet starts with a SessionHeader: the session's nonce (host nonce XOR
// guest nonce) and the sender's packet sequence number.
//
// Anything else is refused with a reason: a short or long packet, another
// magic or type, a count or value out of range, a version that is not text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "online/input.h"

namespace vantorra::online {

inline constexpr std::uint16_t kProtocolVersion = 1;
inline constexpr std::size_t kLongestGameVersion = 32;
inline constexpr int kMostInputsAPacket = 64;
// The largest packet: an inputs packet with every input full.
inline constexpr std::size_t kLargestPacket = 3 + 12 + 12 + 1 + kMostInputsAPacket * (2 + Input::kMostEvents * 3);

// Why the reader refused a packet (and the writer a packet it will not write).
enum class Malformed : std::uint8_t {
  TooShort = 1,    // it ends before a field
  TooLong,         // bytes left over after the last field
  BadMagic,        // it does not start with 'V' 'o'
  UnknownType,     // a type byte the protocol does not define
  BadVersionText,  // a game version too long or not printable ASCII
  BadCount,        // no inputs, or more than a packet may hold
  TooManyEvents,   // more than an input may hold
  BadEventKind,    // an event kind the protocol does not define
  BadButton,       // a click of a button the protocol does not define
  BadFlags,        // input flags or a refusal reason the protocol does not define
  FrameOverflow,   // an input run past the largest frame number
};
std::string_view describe(Malformed reason);

// A packet's fields() walks its fields in wire order with a visit, which is
// the reader's or the writer's:
//   visit(field)         a number in its own size (an enum in its u8), or a
//                        field that lists fields of its own
//   visit.text(s)        a game version: length u8 (0-32), then printable ASCII
//   visit.flag(b)        u8: 1 true, 0 false, anything else refused
//   visit.count(n, lo, hi, why)  u8: how many follow (an Input's events, or a
//                        vector's elements, which the reader sizes), refused
//                        outside lo-hi
//   visit.rule(ok, why)  a rule over the fields visited so far
// and visit.ok() tells whether the packet still holds (the reader stops at its
// first refusal; later visits read nothing).

// One input inside an inputs packet: flags (bit 0: the result is acknowledged),
// its events, each a kind (1 key-down, 2 key-up, 3 click) and a value (a key
// code, or a button 1-5 for a click).
template <class In, class Visit>
void inputFields(In& input, Visit& visit) {
  visit.flag(input.acknowledged);
  visit.count(input.count, 0, Input::kMostEvents, Malformed::TooManyEvents);
  for (int i = 0; i < input.count && visit.ok(); ++i) {
    auto& event = input.events[static_cast<std::size_t>(i)];
    visit(event.kind);
    visit(event.value);
    const auto kind = static_cast<std::uint8_t>(event.kind);
    visit.rule(kind >= 1 && kind <= 3, Malformed::BadEventKind);
    visit.rule(event.kind != Event::Kind::Click || (event.value >= 1 && event.value <= kLastButton),
               Malformed::BadButton);
  }
}

struct Hello {
  std::uint16_t protocol = kProtocolVersion;
  std::uint64_t guestNonce = 0;
  std::string gameVersion;
  static void fields(auto& p, auto& visit) {
    visit(p.protocol);
    visit(p.guestNonce);
    visit.text(p.gameVersion);
  }
  bool operator==(const Hello&) const = default;
};
struct Welcome {
  std::uint16_t protocol = kProtocolVersion;
  std::uint64_t hostNonce = 0;
  std::uint64_t guestNonce = 0;
  static void fields(auto& p, auto& visit) {
    visit(p.protocol);
    visit(p.hostNonce);
    visit(p.guestNonce);
  }
  bool operator==(const Welcome&) const = default;
};
enum class RefusalReason : std::uint8_t { VersionMismatch = 1, HostFull = 2 };
struct Refusal {
  std::uint64_t guestNonce = 0;
  RefusalReason reason = RefusalReason::VersionMismatch;
  std::uint16_t protocol = kProtocolVersion;  // the host's, and its game version
  std::string gameVersion;
  static void fields(auto& p, auto& visit) {
    visit(p.guestNonce);
    visit(p.reason);
    visit.rule(p.reason == RefusalReason::VersionMismatch || p.reason == RefusalReason::HostFull, Malformed::BadFlags);
    visit(p.protocol);
    visit.text(p.gameVersion);
  }
  bool operator==(const Refusal&) const = default;
};

// What every packet after the handshake carries.
struct SessionHeader {
  std::uint64_t nonce = 0;
  std::uint32_t sequence = 0;
  static void fields(auto& p, auto& visit) {
    visit(p.nonce);
    visit(p.sequence);
  }
  bool operator==(const SessionHeader&) const = default;
};
// The sender's inputs of the frames from firstFrame on, repeated until acknowledged.
struct Inputs {
  SessionHeader header;
  std::uint32_t ack = 0;          // how many of the receiver's frames the sender holds
  std::uint32_t senderFrame = 0;  // the frame the sender stands at
  std::uint32_t firstFrame = 0;
  std::vector<Input> inputs;  // 1 to kMostInputsAPacket, the first at firstFrame
  static void fields(auto& p, auto& visit) {
    visit(p.header);
    visit(p.ack);
    visit(p.senderFrame);
    visit(p.firstFrame);
    visit.count(p.inputs, 1, kMostInputsAPacket, Malformed::BadCount);
    visit.rule(std::uint64_t{p.firstFrame} + p.inputs.size() - 1 <= 0xFFFFFFFFu, Malformed::FrameOverflow);
    for (auto& input : p.inputs) visit(input);
  }
  bool operator==(const Inputs&) const = default;
};
struct KeepAlive {
  SessionHeader header;
  std::uint32_t ack = 0;
  std::uint32_t senderFrame = 0;
  static void fields(auto& p, auto& visit) {
    visit(p.header);
    visit(p.ack);
    visit(p.senderFrame);
  }
  bool operator==(const KeepAlive&) const = default;
};
struct Quality {
  SessionHeader header;
  std::uint32_t sentAtMs = 0;  // the sender's milliseconds
  std::uint16_t roundTripMs = 0;
  std::int8_t frameAdvantage = 0;
  std::uint32_t packetsLost = 0;
  static void fields(auto& p, auto& visit) {
    visit(p.header);
    visit(p.sentAtMs);
    visit(p.roundTripMs);
    visit(p.frameAdvantage);
    visit(p.packetsLost);
  }
  bool operator==(const Quality&) const = default;
};
struct QualityReply {
  SessionHeader header;
  std::uint32_t sentAtMs = 0;  // echoed from the Quality it answers
  static void fields(auto& p, auto& visit) {
    visit(p.header);
    visit(p.sentAtMs);
  }
  bool operator==(const QualityReply&) const = default;
};
struct Checksum {
  SessionHeader header;
  std::uint32_t frame = 0;
  std::uint64_t checksum = 0;  // of the snapshot taken at the start of that frame
  static void fields(auto& p, auto& visit) {
    visit(p.header);
    visit(p.frame);
    visit(p.checksum);
  }
  bool operator==(const Checksum&) const = default;
};
// The player left the match.
struct Goodbye {
  SessionHeader header;
  static void fields(auto& p, auto& visit) { visit(p.header); }
  bool operator==(const Goodbye&) const = default;
};
struct Desync {
  SessionHeader header;
  std::uint32_t frame = 0;
  std::uint64_t senderChecksum = 0;
  std::uint64_t receivedChecksum = 0;
  static void fields(auto& p, auto& visit) {
    visit(p.header);
    visit(p.frame);
    visit(p.senderChecksum);
    visit(p.receivedChecksum);
  }
  bool operator==(const Desync&) const = default;
};

// The order gives each packet its type byte.
using Packet =
    std::variant<Hello, Welcome, Refusal, Inputs, KeepAlive, Quality, QualityReply, Checksum, Goodbye, Desync>;

struct ReadResult {
  std::variant<Packet, Malformed> value;
  bool ok() const { return std::holds_alternative<Packet>(value); }
  const Packet& packet() const { return std::get<Packet>(value); }
  Malformed error() const { return std::get<Malformed>(value); }
};

// Reads untrusted bytes: never reads past them, never accepts what the
// protocol does not define.
ReadResult read(std::span<const std::uint8_t> bytes);
// Writes a packet; a packet the protocol does not define (too many inputs,
// a version too long) throws std::invalid_argument.
std::vector<std::uint8_t> write(const Packet& packet);
// The same into a reused buffer: no allocation once warm.
void write(const Packet& packet, std::vector<std::uint8_t>& into);

}  // namespace vantorra::online
