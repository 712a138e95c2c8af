#include "online/protocol.h"

#include <stdexcept>
#include <type_traits>

namespace vantorra::online {

namespace {

constexpr std::uint8_t kMagic0 = 'V';
constexpr std::uint8_t kMagic1 = 'o';

enum class Type : std::uint8_t {
  Hello = 1,
  Welcome,
  Refusal,
  Inputs,
  KeepAlive,
  Quality,
  QualityReply,
  Checksum,
  Goodbye,
  Desync,
};

template <class T>
constexpr Type typeOf() {
  if constexpr (std::is_same_v<T, Hello>) return Type::Hello;
  if constexpr (std::is_same_v<T, Welcome>) return Type::Welcome;
  if constexpr (std::is_same_v<T, Refusal>) return Type::Refusal;
  if constexpr (std::is_same_v<T, Inputs>) return Type::Inputs;
  if constexpr (std::is_same_v<T, KeepAlive>) return Type::KeepAlive;
  if constexpr (std::is_same_v<T, Quality>) return Type::Quality;
  if constexpr (std::is_same_v<T, QualityReply>) return Type::QualityReply;
  if constexpr (std::is_same_v<T, Checksum>) return Type::Checksum;
  if constexpr (std::is_same_v<T, Goodbye>) return Type::Goodbye;
  if constexpr (std::is_same_v<T, Desync>) return Type::Desync;
}

bool versionTextIsValid(std::string_view text) {
  if (text.size() > kLongestGameVersion) return false;
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v) { unsigned_(v, 2); }
  void u32(std::uint32_t v) { unsigned_(v, 4); }
  void u64(std::uint64_t v) { unsigned_(v, 8); }
  void text(const std::string& s) {
    if (!versionTextIsValid(s)) throw std::invalid_argument("a game version is at most 32 printable characters");
    u8(static_cast<std::uint8_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void header(const SessionHeader& h) {
    u64(h.nonce);
    u32(h.sequence);
  }

 private:
  void unsigned_(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

void writeInput(Writer& w, const Input& input) {
  if (input.count > Input::kMostEvents) throw std::invalid_argument("an input holds at most 16 events");
  w.u8(input.acknowledged ? 1 : 0);
  w.u8(input.count);
  for (int i = 0; i < input.count; ++i) {
    const Event& event = input.events[i];
    if (event.kind == Event::Kind::Click && (event.value < 1 || event.value > kLastButton)) {
      throw std::invalid_argument("a click of a button the protocol does not know");
    }
    w.u8(static_cast<std::uint8_t>(event.kind));
    w.u16(event.value);
  }
}

void writeBody(Writer& w, const Hello& p) {
  w.u16(p.protocol);
  w.u64(p.guestNonce);
  w.text(p.gameVersion);
}
void writeBody(Writer& w, const Welcome& p) {
  w.u16(p.protocol);
  w.u64(p.hostNonce);
  w.u64(p.guestNonce);
}
void writeBody(Writer& w, const Refusal& p) {
  w.u64(p.guestNonce);
  w.u8(static_cast<std::uint8_t>(p.reason));
  w.u16(p.protocol);
  w.text(p.gameVersion);
}
void writeBody(Writer& w, const Inputs& p) {
  if (p.inputs.empty() || p.inputs.size() > static_cast<std::size_t>(kMostInputsAPacket)) {
    throw std::invalid_argument("an inputs packet holds 1 to 64 inputs");
  }
  if (std::uint64_t{p.firstFrame} + p.inputs.size() - 1 > 0xFFFFFFFFu) {
    throw std::invalid_argument("inputs past the largest frame number");
  }
  w.header(p.header);
  w.u32(p.ack);
  w.u32(p.senderFrame);
  w.u32(p.firstFrame);
  w.u8(static_cast<std::uint8_t>(p.inputs.size()));
  for (const Input& input : p.inputs) writeInput(w, input);
}
void writeBody(Writer& w, const KeepAlive& p) {
  w.header(p.header);
  w.u32(p.ack);
  w.u32(p.senderFrame);
}
void writeBody(Writer& w, const Quality& p) {
  w.header(p.header);
  w.u32(p.sentAtMs);
  w.u16(p.roundTripMs);
  w.u8(static_cast<std::uint8_t>(p.frameAdvantage));
  w.u32(p.packetsLost);
}
void writeBody(Writer& w, const QualityReply& p) {
  w.header(p.header);
  w.u32(p.sentAtMs);
}
void writeBody(Writer& w, const Checksum& p) {
  w.header(p.header);
  w.u32(p.frame);
  w.u64(p.checksum);
}
void writeBody(Writer& w, const Goodbye& p) { w.header(p.header); }
void writeBody(Writer& w, const Desync& p) {
  w.header(p.header);
  w.u32(p.frame);
  w.u64(p.senderChecksum);
  w.u64(p.receivedChecksum);
}

// Reads fields off untrusted bytes; the first one that does not fit fails the
// whole packet with its reason, and later reads do nothing.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool failed() const { return failed_; }
  Malformed failure() const { return failure_; }
  void fail(Malformed reason) {
    if (failed_) return;
    failed_ = true;
    failure_ = reason;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

  std::uint8_t u8() { return static_cast<std::uint8_t>(unsigned_(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(unsigned_(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(unsigned_(4)); }
  std::uint64_t u64() { return unsigned_(8); }
  std::string text() {
    const std::uint8_t length = u8();
    if (failed()) return {};
    if (bytes_.size() - at_ < length) {
      fail(Malformed::TooShort);
      return {};
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    if (!versionTextIsValid(s)) fail(Malformed::BadVersionText);
    return s;
  }
  SessionHeader header() {
    SessionHeader h;
    h.nonce = u64();
    h.sequence = u32();
    return h;
  }

 private:
  std::uint64_t unsigned_(std::size_t bytes) {
    if (failed()) return 0;
    if (bytes_.size() - at_ < bytes) {
      fail(Malformed::TooShort);
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
    at_ += bytes;
    return v;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
  Malformed failure_ = Malformed::TooShort;
};

Input readInput(Reader& r) {
  Input input;
  const std::uint8_t flags = r.u8();
  if (flags > 1) r.fail(Malformed::BadFlags);
  input.acknowledged = flags == 1;
  const std::uint8_t count = r.u8();
  if (count > Input::kMostEvents) r.fail(Malformed::TooManyEvents);
  if (r.failed()) return input;
  for (int i = 0; i < count && !r.failed(); ++i) {
    const std::uint8_t kind = r.u8();
    const std::uint16_t value = r.u16();
    if (r.failed()) break;
    if (kind < 1 || kind > 3) {
      r.fail(Malformed::BadEventKind);
    } else if (kind == 3 && (value < 1 || value > kLastButton)) {
      r.fail(Malformed::BadButton);
    } else {
      input.add({static_cast<Event::Kind>(kind), value});
    }
  }
  return input;
}

Packet readBody(Reader& r, Type type) {
  switch (type) {
    case Type::Hello: {
      Hello p;
      p.protocol = r.u16();
      p.guestNonce = r.u64();
      p.gameVersion = r.text();
      return p;
    }
    case Type::Welcome: {
      Welcome p;
      p.protocol = r.u16();
      p.hostNonce = r.u64();
      p.guestNonce = r.u64();
      return p;
    }
    case Type::Refusal: {
      Refusal p;
      p.guestNonce = r.u64();
      const std::uint8_t reason = r.u8();
      if (!r.failed() && (reason < 1 || reason > 2)) r.fail(Malformed::BadFlags);
      p.reason = static_cast<RefusalReason>(reason);
      p.protocol = r.u16();
      p.gameVersion = r.text();
      return p;
    }
    case Type::Inputs: {
      Inputs p;
      p.header = r.header();
      p.ack = r.u32();
      p.senderFrame = r.u32();
      p.firstFrame = r.u32();
      const std::uint8_t count = r.u8();
      if (r.failed()) return p;
      if (count < 1 || count > kMostInputsAPacket) {
        r.fail(Malformed::BadCount);
        return p;
      }
      if (std::uint64_t{p.firstFrame} + count - 1 > 0xFFFFFFFFu) {
        r.fail(Malformed::FrameOverflow);
        return p;
      }
      p.inputs.reserve(count);
      for (int i = 0; i < count && !r.failed(); ++i) p.inputs.push_back(readInput(r));
      return p;
    }
    case Type::KeepAlive: {
      KeepAlive p;
      p.header = r.header();
      p.ack = r.u32();
      p.senderFrame = r.u32();
      return p;
    }
    case Type::Quality: {
      Quality p;
      p.header = r.header();
      p.sentAtMs = r.u32();
      p.roundTripMs = r.u16();
      p.frameAdvantage = static_cast<std::int8_t>(r.u8());
      p.packetsLost = r.u32();
      return p;
    }
    case Type::QualityReply: {
      QualityReply p;
      p.header = r.header();
      p.sentAtMs = r.u32();
      return p;
    }
    case Type::Checksum: {
      Checksum p;
      p.header = r.header();
      p.frame = r.u32();
      p.checksum = r.u64();
      return p;
    }
    case Type::Goodbye: {
      Goodbye p;
      p.header = r.header();
      return p;
    }
    case Type::Desync: {
      Desync p;
      p.header = r.header();
      p.frame = r.u32();
      p.senderChecksum = r.u64();
      p.receivedChecksum = r.u64();
      return p;
    }
  }
  return Goodbye{};  // not reached: the type was checked
}

}  // namespace

std::string_view describe(Malformed reason) {
  switch (reason) {
    case Malformed::TooShort: return "the packet ends before a field";
    case Malformed::TooLong: return "bytes left over after the packet";
    case Malformed::BadMagic: return "not a packet of this game";
    case Malformed::UnknownType: return "a packet type the protocol does not define";
    case Malformed::BadVersionText: return "a game version that is not short printable text";
    case Malformed::BadCount: return "an inputs packet with no inputs or too many";
    case Malformed::TooManyEvents: return "an input with too many events";
    case Malformed::BadEventKind: return "an event kind the protocol does not define";
    case Malformed::BadButton: return "a click of a button the protocol does not define";
    case Malformed::BadFlags: return "flags or a reason the protocol does not define";
    case Malformed::FrameOverflow: return "inputs past the largest frame number";
  }
  return "malformed";
}

ReadResult read(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  const std::uint8_t m0 = r.u8();
  const std::uint8_t m1 = r.u8();
  const std::uint8_t type = r.u8();
  if (r.failed()) return {r.failure()};
  if (m0 != kMagic0 || m1 != kMagic1) return {Malformed::BadMagic};
  if (type < static_cast<std::uint8_t>(Type::Hello) || type > static_cast<std::uint8_t>(Type::Desync)) {
    return {Malformed::UnknownType};
  }
  Packet packet = readBody(r, static_cast<Type>(type));
  if (r.failed()) return {r.failure()};
  if (!r.atEnd()) return {Malformed::TooLong};
  return {std::move(packet)};
}

void write(const Packet& packet, std::vector<std::uint8_t>& into) {
  into.clear();
  Writer w(into);
  w.u8(kMagic0);
  w.u8(kMagic1);
  std::visit(
      [&w](const auto& p) {
        w.u8(static_cast<std::uint8_t>(typeOf<std::decay_t<decltype(p)>>()));
        writeBody(w, p);
      },
      packet);
}

std::vector<std::uint8_t> write(const Packet& packet) {
  std::vector<std::uint8_t> bytes;
  write(packet, bytes);
  return bytes;
}

}  // namespace vantorra::online
