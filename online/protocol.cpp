/*
 * Turns Packet values into bytes and back. A single Writer and a single Reader each implement the
 * visit interface that every packet's fields() walks, so a layout is stated once and used both
 * ways. write() emits the magic, a type byte (variant index + 1) and the fields, and throws on any
 * rule a field breaks. read() checks magic and type, builds an empty packet of that type and lets
 * fields() fill it. The Reader records its first failure and turns every later read into a no-op,
 * and read() then demands that every byte was used.
 */
#include "online/protocol.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace vantorra::online {

namespace {

constexpr std::uint8_t kMagic0 = 'V';
constexpr std::uint8_t kMagic1 = 'o';
constexpr std::size_t kPacketKinds = std::variant_size_v<Packet>;

// An empty string passes; each character must lie between space (0x20) and tilde (0x7E).
bool versionTextIsValid(std::string_view text) {
  if (text.size() > kLongestGameVersion) return false;
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Writes the fields a packet lists; a packet the protocol does not define throws.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  // Input comes first because it is laid out by inputFields, not by a fields() of its own. Signed
  // integers go out as their unsigned bits, so an int8 of -1 is written 0xFF.
  template <class T>
  void operator()(const T& field) {
    if constexpr (std::is_same_v<T, Input>) {
      inputFields(field, *this);
    } else if constexpr (std::is_enum_v<T>) {
      number(static_cast<std::uint8_t>(field), 1);
    } else if constexpr (std::is_integral_v<T>) {
      number(static_cast<std::make_unsigned_t<T>>(field), sizeof(T));
    } else {
      T::fields(field, *this);
    }
  }
  void text(const std::string& s) {
    rule(versionTextIsValid(s), Malformed::BadVersionText);
    // The rule above holds the length to 32 or less, so one byte carries it.
    number(s.size(), 1);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void flag(bool b) { number(b ? 1 : 0, 1); }
  void count(std::uint8_t n, std::size_t least, std::size_t most, Malformed why) {
    count(std::size_t{n}, least, most, why);
  }
  template <class T>
  void count(const std::vector<T>& elements, std::size_t least, std::size_t most, Malformed why) {
    count(elements.size(), least, most, why);
  }
  void rule(bool ok, Malformed why) {
    // Bytes for the fields before the failing one stay in the output buffer.
    if (!ok) throw std::invalid_argument("not a packet of the protocol: " + std::string(describe(why)));
  }
  // A Writer never fails without throwing, so loops guarded by ok() always run to the end.
  bool ok() const { return true; }

 private:
  void count(std::size_t n, std::size_t least, std::size_t most, Malformed why) {
    rule(n >= least && n <= most, why);
    number(n, 1);
  }
  void number(std::uint64_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

// Reads the fields a packet lists off untrusted bytes; the first one that does
// not fit fails the whole packet with its reason, and later reads do nothing.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return !failed_; }
  Malformed failure() const { return failure_; }
  bool atEnd() const { return at_ == bytes_.size(); }

  template <class T>
  void operator()(T& field) {
    if constexpr (std::is_same_v<T, Input>) {
      inputFields(field, *this);
    } else if constexpr (std::is_enum_v<T>) {
      field = static_cast<T>(number(1));
    } else if constexpr (std::is_integral_v<T>) {
      // The bytes are rebuilt as unsigned, then converted: 0xFF read into an int8 gives -1.
      field = static_cast<T>(static_cast<std::make_unsigned_t<T>>(number(sizeof(T))));
    } else {
      T::fields(field, *this);
    }
  }
  void text(std::string& s) {
    const auto length = static_cast<std::size_t>(number(1));
    if (!ok()) return;
    // at_ never passes the end, so this subtraction cannot wrap.
    if (bytes_.size() - at_ < length) {
      rule(false, Malformed::TooShort);
      return;
    }
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    // s keeps the copied bytes even when this rule fails; the packet is then refused.
    rule(versionTextIsValid(s), Malformed::BadVersionText);
  }
  void flag(bool& b) {
    const std::uint64_t v = number(1);
    rule(v <= 1, Malformed::BadFlags);
    b = v == 1;
  }
  void count(std::uint8_t& n, std::size_t least, std::size_t most, Malformed why) {
    if (const auto read = count(least, most, why)) n = static_cast<std::uint8_t>(*read);
  }
  template <class T>
  void count(std::vector<T>& elements, std::size_t least, std::size_t most, Malformed why) {
    // Only the size is set here; fields() then visits each element, which reads it.
    if (const auto read = count(least, most, why)) elements.resize(*read);
  }
  void rule(bool holds, Malformed why) {
    // Only the first failure is kept, so later rules cannot replace its reason.
    if (holds || failed_) return;
    failed_ = true;
    failure_ = why;
  }

 private:
  // A count within its bounds, or nothing (and the packet fails).
  std::optional<std::size_t> count(std::size_t least, std::size_t most, Malformed why) {
    const auto n = static_cast<std::size_t>(number(1));
    if (!ok()) return std::nullopt;
    rule(n >= least && n <= most, why);
    if (!ok()) return std::nullopt;
    return n;
  }
  std::uint64_t number(std::size_t bytes) {
    // After a failure nothing is read and at_ stays put.
    if (!ok()) return 0;
    if (bytes_.size() - at_ < bytes) {
      rule(false, Malformed::TooShort);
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
  // This is replaced on the first failure; failed_ says whether it means anything.
  Malformed failure_ = Malformed::TooShort;
};

// An empty packet of the kind at this place in Packet.
template <std::size_t I = 0>
Packet blankPacket(std::size_t kind) {
  // Each instantiation compares kind with one index and passes anything else on. The last index is
  // returned for any kind that reaches it, so the caller must check the range first, as read()
  // does.
  if constexpr (I + 1 < kPacketKinds) {
    if (kind != I) return blankPacket<I + 1>(kind);
  }
  return Packet(std::in_place_index<I>);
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
  // This is reached only by a value outside the enum's names.
  return "malformed";
}

ReadResult read(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  std::uint8_t magic0 = 0, magic1 = 0, type = 0;
  // The header goes through the Reader too, so a one- or two-byte input becomes TooShort.
  r(magic0);
  r(magic1);
  r(type);
  if (!r.ok()) return {r.failure()};
  if (magic0 != kMagic0 || magic1 != kMagic1) return {Malformed::BadMagic};
  // Type bytes 1 to 10 map to variant indexes 0 to 9; 0 and 11 are both refused.
  if (type < 1 || type > kPacketKinds) return {Malformed::UnknownType};
  Packet packet = blankPacket(type - 1u);
  std::visit([&r](auto& p) { std::decay_t<decltype(p)>::fields(p, r); }, packet);
  if (!r.ok()) return {r.failure()};
  // A packet that parsed but left bytes over is refused.
  if (!r.atEnd()) return {Malformed::TooLong};
  return {std::move(packet)};
}

void write(const Packet& packet, std::vector<std::uint8_t>& into) {
  // clear() keeps the buffer's capacity, which is what lets a warm buffer skip allocation.
  into.clear();
  Writer w(into);
  w(kMagic0);
  w(kMagic1);
  // Inputs sits at index 3, so its type byte is 4.
  w(static_cast<std::uint8_t>(packet.index() + 1));
  std::visit([&w](const auto& p) { std::decay_t<decltype(p)>::fields(p, w); }, packet);
}

std::vector<std::uint8_t> write(const Packet& packet) {
  std::vector<std::uint8_t> bytes;
  write(packet, bytes);
  return bytes;
}

}  // namespace vantorra::online
