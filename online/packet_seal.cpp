/*
 * Seals and opens a match's datagrams with libsodium's ChaCha20-Poly1305 (IETF) AEAD. deriveKey
 * turns the shared secret and both handshake nonces into the 32-byte key through a BLAKE2b hash
 * (crypto_generichash). seal() writes the clear six-byte header and encrypts the packet after it,
 * with the header as authenticated data. open() checks length and magic, places the sequence
 * against a 64-bit sliding window before spending a decryption on it, and marks the sequence only
 * after the tag verifies. Sending state (nextSequence_) and receiving state (openedAny_, highest_,
 * window_) are kept apart.
 */
#include "online/packet_seal.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace vantorra::online {
namespace {

constexpr std::uint8_t kMagic[2] = {'V', 's'};
// Sets the key apart from anything else a secret might be hashed for.
constexpr char kKeyLabel[] = "vantorra packet seal v1";

// Little-endian: byte i holds bits 8i to 8i+7, so 0x01020304 is written 04 03 02 01.
void putU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void putU64(std::uint8_t* at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
std::uint32_t getU32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return value;
}

using Nonce = std::array<std::uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES>;
// These ensure the header's sizes and the Key type match libsodium, so a mismatch fails to
// compile.
static_assert(crypto_aead_chacha20poly1305_ietf_ABYTES == kSealTagBytes);
static_assert(crypto_aead_chacha20poly1305_ietf_KEYBYTES == std::tuple_size_v<PacketSeal::Key>);

// The sender's side and the sequence: unique for every datagram of a match's key.
Nonce nonceOf(SealSide sender, std::uint32_t sequence) {
  // Byte 0 holds the side, bytes 4-7 the sequence, and the rest stay zero. Host 5 and Guest 5
  // differ in byte 0, so the two directions never share a nonce.
  Nonce nonce{};
  nonce[0] = static_cast<std::uint8_t>(sender);
  putU32(nonce.data() + 4, sequence);
  return nonce;
}

SealSide other(SealSide side) { return side == SealSide::Host ? SealSide::Guest : SealSide::Host; }

// libsodium picks its fastest code for this processor once, before any other call.
void readySodium() { [[maybe_unused]] static const int ready = sodium_init(); }

}  // namespace

PacketSeal::Key PacketSeal::deriveKey(std::span<const std::uint8_t> secret, std::uint64_t hostNonce,
                                      std::uint64_t guestNonce) {
  readySodium();
  std::uint8_t length[8], nonces[16];
  // The secret's length goes in before the secret, so a different split between secret and nonce
  // bytes always hashes differently.
  putU64(length, secret.size());
  putU64(nonces, hostNonce);
  putU64(nonces + 8, guestNonce);
  Key key{};
  crypto_generichash_state state;
  // There is no hash key, and the output length is the key's 32 bytes.
  crypto_generichash_init(&state, nullptr, 0, key.size());
  // sizeof includes the label's terminating NUL.
  crypto_generichash_update(&state, reinterpret_cast<const std::uint8_t*>(kKeyLabel), sizeof kKeyLabel);
  crypto_generichash_update(&state, length, sizeof length);
  crypto_generichash_update(&state, secret.data(), secret.size());
  crypto_generichash_update(&state, nonces, sizeof nonces);
  crypto_generichash_final(&state, key.data(), key.size());
  // The hash state held secret-derived data.
  sodium_memzero(&state, sizeof state);
  return key;
}

// This is called here as well, because a key may reach the constructor without deriveKey.
PacketSeal::PacketSeal(const Key& key, SealSide own) : key_(key), own_(own) { readySodium(); }

PacketSeal::~PacketSeal() { sodium_memzero(key_.data(), key_.size()); }

std::optional<std::vector<std::uint8_t>> PacketSeal::seal(std::uint32_t sequence,
                                                          std::span<const std::uint8_t> packet) {
  // nextSequence_ is 64-bit: after sealing 0xFFFFFFFF it becomes 2^32, so every later u32 is
  // refused rather than reusing a nonce.
  if (sequence < nextSequence_) return std::nullopt;
  nextSequence_ = std::uint64_t{sequence} + 1;
  // The layout is 6 header bytes, ciphertext as long as the packet, then the 16-byte tag.
  std::vector<std::uint8_t> datagram(kSealOverhead + packet.size());
  std::memcpy(datagram.data(), kMagic, sizeof kMagic);
  putU32(datagram.data() + 2, sequence);
  const Nonce nonce = nonceOf(own_, sequence);
  unsigned long long written = 0;
  crypto_aead_chacha20poly1305_ietf_encrypt(datagram.data() + kSealHeaderBytes, &written, packet.data(), packet.size(),
                                            datagram.data(), kSealHeaderBytes, nullptr, nonce.data(), key_.data());
  return datagram;
}

std::optional<std::vector<std::uint8_t>> PacketSeal::open(std::span<const std::uint8_t> datagram) {
  // Anything under 22 bytes cannot hold a header and a tag.
  if (datagram.size() < kSealOverhead || std::memcmp(datagram.data(), kMagic, sizeof kMagic) != 0) {
    ++counters_.malformed;
    return std::nullopt;
  }
  const std::uint32_t sequence = getU32(datagram.data() + 2);
  // Refused before opening, to spend nothing on it; marked only once it opened, so that a forged
  // datagram moves nothing.
  switch (place(sequence)) {
    case Place::Seen: ++counters_.replayed; return std::nullopt;
    case Place::Behind: ++counters_.tooLate; return std::nullopt;
    case Place::Ahead: ++counters_.tooFarAhead; return std::nullopt;
    case Place::New: break;
  }
  std::vector<std::uint8_t> packet(datagram.size() - kSealOverhead);
  // The nonce uses the other side, so a datagram this side sealed itself fails as forged.
  const Nonce nonce = nonceOf(other(own_), sequence);
  unsigned long long length = 0;
  if (crypto_aead_chacha20poly1305_ietf_decrypt(packet.data(), &length, nullptr, datagram.data() + kSealHeaderBytes,
                                                datagram.size() - kSealHeaderBytes, datagram.data(), kSealHeaderBytes,
                                                nonce.data(), key_.data()) != 0) {
    ++counters_.forged;
    return std::nullopt;
  }
  mark(sequence);
  return packet;
}

// Example: with highest_ 100, sequence 40 is 60 behind and reads bit 60, while 36 is 64 behind and
// is Behind. 100 + 65536 is New and 100 + 65537 is Ahead. Before anything has opened, only
// sequences below 65536 are New.
PacketSeal::Place PacketSeal::place(std::uint32_t sequence) const {
  if (!openedAny_) return sequence < kMostSequencesAhead ? Place::New : Place::Ahead;
  if (sequence > highest_) return sequence - highest_ <= kMostSequencesAhead ? Place::New : Place::Ahead;
  const std::uint32_t behind = highest_ - sequence;
  if (behind >= kReplayWindow) return Place::Behind;
  return (window_ >> behind) & 1u ? Place::Seen : Place::New;
}

void PacketSeal::mark(std::uint32_t sequence) {
  if (!openedAny_) {
    openedAny_ = true;
    highest_ = sequence;
    window_ = 1;
  } else if (sequence > highest_) {
    const std::uint32_t ahead = sequence - highest_;
    // Old bits move up by the gap and bit 0 marks the new highest. A gap of 64 or more starts
    // over, which also avoids shifting a u64 by 64.
    window_ = ahead >= kReplayWindow ? 1 : (window_ << ahead) | 1;
    highest_ = sequence;
  } else {
    // place() returned New, so here highest_ - sequence is below 64.
    window_ |= std::uint64_t{1} << (highest_ - sequence);
  }
}

}  // namespace vantorra::online
