#pragma once

// The packets two machines exchange in a match, and their one reader and one
// writer. Every number is little-endian; every packet starts with the two
// bytes 'V' 'o' and a type byte. Sizes in bytes:
//
//   Hello     1: protocol u16, guest nonce u64, game version (length u8 0-32, printable ASCII)
//   Welcome   2: protocol u16, host nonce u64, guest nonce u64
//   Refusal   3: guest nonce u64, reason u8 (1 version mismatch, 2 host full),
//                protocol u16, game version (as in Hello): the host's
//
// Every later packet carries, after its type, the session's nonce u64 (host
// nonce XOR guest nonce) and the sender's packet sequence number u32:
//
//   Inputs    4: ack u32 (how many of the receiver's frames the sender holds),
//                sender's frame u32, first frame u32, count u8 (1-64), then count
//                inputs, one for each frame from the first: flags u8 (bit 0: the
//                result is acknowledged), event count u8 (0-16), then each event:
//                kind u8 (1 key-down, 2 key-up, 3 click), value u16 (key code, or
//                button 1-5 for a click)
//   KeepAlive 5: ack u32, sender's frame u32
//   Quality   6: sent at u32 (the sender's milliseconds), round trip u16 (ms),
//                frame advantage i8, packets lost u32
//   QualityReply 7: sent at u32 (echoed from the Quality it answers)
//   Checksum  8: frame u32, checksum u64 (of the snapshot taken at the start of that frame)
//   Goodbye   9: (nothing more: the player left the match)
//   Desync   10: frame u32, the sender's checksum u64 and the one it received u64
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

struct Hello {
  std::uint16_t protocol = kProtocolVersion;
  std::uint64_t guestNonce = 0;
  std::string gameVersion;
  bool operator==(const Hello&) const = default;
};
struct Welcome {
  std::uint16_t protocol = kProtocolVersion;
  std::uint64_t hostNonce = 0;
  std::uint64_t guestNonce = 0;
  bool operator==(const Welcome&) const = default;
};
enum class RefusalReason : std::uint8_t { VersionMismatch = 1, HostFull = 2 };
struct Refusal {
  std::uint64_t guestNonce = 0;
  RefusalReason reason = RefusalReason::VersionMismatch;
  std::uint16_t protocol = kProtocolVersion;
  std::string gameVersion;
  bool operator==(const Refusal&) const = default;
};

// What every packet after the handshake carries.
struct SessionHeader {
  std::uint64_t nonce = 0;
  std::uint32_t sequence = 0;
  bool operator==(const SessionHeader&) const = default;
};
struct Inputs {
  SessionHeader header;
  std::uint32_t ack = 0;
  std::uint32_t senderFrame = 0;
  std::uint32_t firstFrame = 0;
  std::vector<Input> inputs;  // 1 to kMostInputsAPacket, the first at firstFrame
  bool operator==(const Inputs&) const = default;
};
struct KeepAlive {
  SessionHeader header;
  std::uint32_t ack = 0;
  std::uint32_t senderFrame = 0;
  bool operator==(const KeepAlive&) const = default;
};
struct Quality {
  SessionHeader header;
  std::uint32_t sentAtMs = 0;
  std::uint16_t roundTripMs = 0;
  std::int8_t frameAdvantage = 0;
  std::uint32_t packetsLost = 0;
  bool operator==(const Quality&) const = default;
};
struct QualityReply {
  SessionHeader header;
  std::uint32_t sentAtMs = 0;
  bool operator==(const QualityReply&) const = default;
};
struct Checksum {
  SessionHeader header;
  std::uint32_t frame = 0;
  std::uint64_t checksum = 0;
  bool operator==(const Checksum&) const = default;
};
struct Goodbye {
  SessionHeader header;
  bool operator==(const Goodbye&) const = default;
};
struct Desync {
  SessionHeader header;
  std::uint32_t frame = 0;
  std::uint64_t senderChecksum = 0;
  std::uint64_t receivedChecksum = 0;
  bool operator==(const Desync&) const = default;
};

using Packet =
    std::variant<Hello, Welcome, Refusal, Inputs, KeepAlive, Quality, QualityReply, Checksum, Goodbye, Desync>;

// Why the reader refused a packet.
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
