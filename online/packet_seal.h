#pragma once

// A match's packets after the handshake, sealed so that only the two players
// can make them: ChaCha20-Poly1305 (IETF) under a key both sides derive from
// their shared secret and the handshake's two nonces. A sealed datagram is
//
//   'V' 's', sequence u32 (little-endian), the packet encrypted, tag (16 bytes)
//
// The first six bytes travel in the clear and are authenticated with the rest.
// The cipher's nonce is never sent: it is made of the sender's side and the
// datagram's sequence number, so the two directions never share one, and a
// datagram sent back to its sender does not open. A datagram opens once:
// one seen before, one behind the last 64, or one too far ahead is dropped.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantorra::online {

inline constexpr std::size_t kSealHeaderBytes = 6;
inline constexpr std::size_t kSealTagBytes = 16;
// What sealing adds to a packet.
inline constexpr std::size_t kSealOverhead = kSealHeaderBytes + kSealTagBytes;
// The shortest shared secret taken: 80 bits.
inline constexpr std::size_t kShortestSealSecret = 10;
// How far ahead of the highest sequence opened so far a datagram may be: a
// run of lost datagrams that long at 60 a second is seventeen minutes.
inline constexpr std::uint32_t kMostSequencesAhead = 1u << 16;
// How far behind it a datagram late on the network still opens, once.
inline constexpr std::uint32_t kReplayWindow = 64;

enum class SealSide : std::uint8_t { Host = 1, Guest = 2 };

// Datagrams dropped, by why.
struct SealCounters {
  std::uint64_t malformed = 0;    // too short, or not a sealed datagram
  std::uint64_t forged = 0;       // did not open: changed on the way, another key, or the other direction's
  std::uint64_t replayed = 0;     // opened before
  std::uint64_t tooLate = 0;      // further behind than the replay window
  std::uint64_t tooFarAhead = 0;  // more than kMostSequencesAhead ahead
  std::uint64_t dropped() const { return malformed + forged + replayed + tooLate + tooFarAhead; }
  bool operator==(const SealCounters&) const = default;
};

// One side's seal for one match: seals what this side sends, opens what the other side sent.
class PacketSeal {
 public:
  using Key = std::array<std::uint8_t, 32>;

  // The key both sides get from the same secret (the invitation's code as its characters, or the lobby's
  // 32-byte key for the match; at least kShortestSealSecret bytes) and the handshake's nonces.
  static Key deriveKey(std::span<const std::uint8_t> secret, std::uint64_t hostNonce, std::uint64_t guestNonce);

  PacketSeal(const Key& key, SealSide own);
  ~PacketSeal();
  PacketSeal(const PacketSeal&) = delete;
  PacketSeal& operator=(const PacketSeal&) = delete;

  // The datagram carrying `packet` as this side's `sequence`. Each sequence is sealed once, in rising
  // order (a nonce used twice would give the key away): nothing for one not above the last sealed.
  std::optional<std::vector<std::uint8_t>> seal(std::uint32_t sequence, std::span<const std::uint8_t> packet);
  // The packet the other side sealed, or nothing, counted by why.
  std::optional<std::vector<std::uint8_t>> open(std::span<const std::uint8_t> datagram);

  const SealCounters& counters() const { return counters_; }
  // The lowest sequence seal() takes; past the last u32, none.
  std::uint64_t nextSequence() const { return nextSequence_; }

 private:
  enum class Place { New, Seen, Behind, Ahead };
  Place place(std::uint32_t sequence) const;
  void mark(std::uint32_t sequence);

  Key key_{};
  SealSide own_;
  std::uint64_t nextSequence_ = 0;
  // The highest sequence opened, and which of the kReplayWindow below and at it were (bit n: highest - n).
  bool openedAny_ = false;
  std::uint32_t highest_ = 0;
  std::uint64_t window_ = 0;
  SealCounters counters_;
};

}  // namespace vantorra::online
