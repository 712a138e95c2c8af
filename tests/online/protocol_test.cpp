/*
 * Checks the match protocol's two directions: write turns a Packet variant into little-endian
 * bytes of a fixed layout, and read turns bytes back into a Packet or a Malformed reason. Tests
 * round-trip values at the edges of their fields, pin two layouts byte for byte, break single
 * bytes of valid packets to reach each refusal reason, refuse every truncation as short, and check
 * that write throws invalid_argument for what read would refuse.
 */
#include "online/protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantorra::online {
namespace {

// Adds the events in the given order; the acknowledgement flag is set apart from them.
Input inputOf(std::initializer_list<Event> events, bool acknowledged = false) {
  Input input;
  for (const Event& event : events) input.add(event);
  input.acknowledged = acknowledged;
  return input;
}

// Fills an input with kMostEvents key-downs counting down from 65535, the largest value a two-byte
// field holds, giving the largest encoded input.
Input fullInput() {
  Input input;
  for (int i = 0; i < Input::kMostEvents; ++i) input.keyDown(65535 - i);
  return input;
}

// Every kind of packet, with values at the edges of their fields, reads back as written.
TEST(Protocol, EveryPacketReadsBackAsWritten) {
  // Nonce and sequence at their largest values, so any narrowing of either field shows up.
  const SessionHeader header{0xFEDCBA9876543210u, 0xFFFFFFFFu};
  const Packet packets[] = {
      Hello{kProtocolVersion, 0x0123456789ABCDEFu, "vantorra 0.1.0"},
      Hello{0xFFFF, 0, ""},
      Hello{1, 1, std::string(kLongestGameVersion, '~')},
      Welcome{kProtocolVersion, 0xFFFFFFFFFFFFFFFFu, 7},
      Refusal{42, RefusalReason::VersionMismatch, 2, "vantorra 0.2.0"},
      Refusal{43, RefusalReason::HostFull, 1, ""},
      Inputs{header, 12, 13, 10, {Input{}}},
      Inputs{header,
             0,
             0,
             0,
             {inputOf({{Event::Kind::KeyDown, 37}, {Event::Kind::KeyUp, 0}}, true),
              inputOf({{Event::Kind::Click, static_cast<std::uint16_t>(Button::Exit)}}), fullInput()}},
      Inputs{header, 1, 2, 0xFFFFFFFFu - 63, std::vector<Input>(kMostInputsAPacket, fullInput())},
      KeepAlive{header, 0xFFFFFFFFu, 5},
      Quality{header, 123456, 0xFFFF, -128, 99},
      Quality{header, 0, 0, 127, 0},
      QualityReply{header, 0xFFFFFFFFu},
      Checksum{header, 30, 0x8000000000000001u},
      Goodbye{header},
      Desync{header, 60, 1, 2},
  };
  for (const Packet& packet : packets) {
    // The variant's index labels each unnamed case in a failure.
    SCOPED_TRACE("packet type " + std::to_string(packet.index()));
    const std::vector<std::uint8_t> bytes = write(packet);
    // Even the packet with kMostInputsAPacket full inputs must fit in kLargestPacket.
    EXPECT_LE(bytes.size(), kLargestPacket);
    const ReadResult result = read(bytes);
    ASSERT_TRUE(result.ok()) << describe(result.error());
    EXPECT_EQ(result.packet(), packet);
  }
}

// The fixed layout, little-endian, byte for byte: a peer built elsewhere reads the same.
TEST(Protocol, LayoutIsLittleEndianAndFixed) {
  // Magic 'V','o', then the type byte, 8 for a checksum; each multi-byte field follows lowest byte
  // first, e.g. nonce 0x0102030405060708 is written 08 07 06 05 04 03 02 01.
  const std::vector<std::uint8_t> expected{'V',  'o',  8,                                   // checksum
                                           0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // nonce
                                           0x04, 0x03, 0x02, 0x01,                          // sequence
                                           30,   0,    0,    0,                             // frame
                                           0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
  EXPECT_EQ(write(Checksum{{0x0102030405060708u, 0x01020304u}, 30, 0x0123456789ABCDEFu}), expected);
  // Inputs are type 4; after the 15-byte header the ack sits at 15, the sender's frame at 19, the
  // first frame at 23 and the input count at 27, then each input's flag byte and event count, then
  // each event as a kind byte and a two-byte value.
  const std::vector<std::uint8_t> inputs{'V', 'o',  4, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,  // nonce 1, sequence 2
                                         5,   0,    0, 0,                                   // ack
                                         6,   0,    0, 0,                                   // sender's frame
                                         7,   0,    0, 0,                                   // first frame
                                         1,                                                 // one input
                                         1,   2,                                            // acknowledged, two events
                                         1,   0x25, 0,                                      // key-down 37
                                         3,   3,    0};                                     // click FIGHT
  EXPECT_EQ(write(Inputs{{1, 2}, 5, 6, 7, {inputOf({{Event::Kind::KeyDown, 37}, {Event::Kind::Click, 3}}, true)}}),
            inputs);
}

// Returns a copy with one byte replaced; at() throws on an offset past the end.
std::vector<std::uint8_t> withByte(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Appends one zero byte, to check that a packet must end where its layout ends.
std::vector<std::uint8_t> extended(std::vector<std::uint8_t> bytes) {
  bytes.push_back(0);
  return bytes;
}

// Packets the protocol does not define are refused with their reason.
TEST(Protocol, MalformedPacketsAreRefusedWithTheirReason) {
  const SessionHeader header{1, 2};
  const auto hello = write(Hello{1, 2, "v1"});
  const auto refusal = write(Refusal{1, RefusalReason::HostFull, 1, "v1"});
  // One input holding one key-down, so kFlags, kEventCount, kKind and kValue fall on its first and
  // only event.
  const auto oneInput = write(Inputs{header, 0, 0, 0, {inputOf({{Event::Kind::KeyDown, 37}})}});
  // A click of button 1, so byte kValue holds the button number.
  const auto aClick = write(Inputs{header, 0, 0, 0, {inputOf({{Event::Kind::Click, 1}})}});
  const auto keepAlive = write(KeepAlive{header, 0, 0});
  // Where things are in an inputs packet: the count, the first input's flags, its event count and first event.
  constexpr std::size_t kCount = 27, kFlags = 28, kEventCount = 29, kKind = 30, kValue = 31;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    Malformed reason;
  };
  // Two cases need care: byte 13 of the hello is its version's length, and 33 claims more
  // characters than follow, so it reads as TooShort; for inputs past the last frame the count
  // becomes 2 and bytes 23 to 26 give a first frame of 0xFFFFFFFF, so the second input's frame
  // would pass 2^32 − 1 and FrameOverflow is reported before the missing second input is noticed.
  const Case cases[] = {
      {"nothing", {}, Malformed::TooShort},
      {"magic only", {'V', 'o'}, Malformed::TooShort},
      {"another magic", withByte(hello, 0, 'X'), Malformed::BadMagic},
      {"type 0", withByte(hello, 2, 0), Malformed::UnknownType},
      {"type 11", withByte(hello, 2, 11), Malformed::UnknownType},
      {"type 255", withByte(hello, 2, 255), Malformed::UnknownType},
      {"hello cut in its nonce", cut(hello, 8), Malformed::TooShort},
      {"hello cut in its version", cut(hello, hello.size() - 1), Malformed::TooShort},
      {"hello with a byte more", extended(hello), Malformed::TooLong},
      {"version longer than 32", withByte(hello, 13, 33), Malformed::TooShort},
      {"version with a control character", withByte(hello, 14, '\n'), Malformed::BadVersionText},
      {"version with a byte over 126", withByte(hello, 15, 0x80), Malformed::BadVersionText},
      {"refusal for no reason", withByte(refusal, 11, 0), Malformed::BadFlags},
      {"refusal for reason 3", withByte(refusal, 11, 3), Malformed::BadFlags},
      {"no inputs", withByte(oneInput, kCount, 0), Malformed::BadCount},
      {"65 inputs", withByte(oneInput, kCount, 65), Malformed::BadCount},
      {"inputs promised, not there", withByte(oneInput, kCount, 2), Malformed::TooShort},
      {"input flags 2", withByte(oneInput, kFlags, 2), Malformed::BadFlags},
      {"17 events", withByte(oneInput, kEventCount, 17), Malformed::TooManyEvents},
      {"event kind 0", withByte(oneInput, kKind, 0), Malformed::BadEventKind},
      {"event kind 4", withByte(oneInput, kKind, 4), Malformed::BadEventKind},
      {"click of button 0", withByte(aClick, kValue, 0), Malformed::BadButton},
      {"click of button 6", withByte(aClick, kValue, 6), Malformed::BadButton},
      {"inputs cut in an event", cut(oneInput, oneInput.size() - 1), Malformed::TooShort},
      {"inputs with a byte more", extended(oneInput), Malformed::TooLong},
      {"inputs past the last frame",
       withByte(withByte(withByte(withByte(withByte(oneInput, kCount, 2), 23, 0xFF), 24, 0xFF), 25, 0xFF), 26, 0xFF),
       Malformed::FrameOverflow},
      {"keep-alive cut in its nonce", cut(keepAlive, 5), Malformed::TooShort},
      {"keep-alive with a byte more", extended(keepAlive), Malformed::TooLong},
      {"goodbye cut in its sequence", cut(write(Goodbye{header}), 13), Malformed::TooShort},
  };
  // ASSERT_FALSE ends the whole test at the first accepted packet, so error() is read only from a
  // failed result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult result = read(c.bytes);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.reason) << describe(result.error());
  }
}

// Every proper prefix of a valid packet is refused as short: a reader never reads past the bytes.
TEST(Protocol, EveryTruncationIsRefused) {
  // A full input, an acknowledged click and an empty input, so the cuts fall in every kind of
  // field.
  const auto bytes = write(Inputs{{1, 2}, 3, 4, 5, {fullInput(), inputOf({{Event::Kind::Click, 5}}, true), Input{}}});
  // From size 0 up, every prefix must give TooShort and no other reason, so no field is judged
  // from bytes that are not there.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const ReadResult result = read(std::span(bytes.data(), size));
    ASSERT_FALSE(result.ok()) << size;
    EXPECT_EQ(result.error(), Malformed::TooShort) << size;
  }
}

// The writer refuses what the reader would refuse, rather than sending it.
TEST(Protocol, WriterRefusesWhatTheProtocolDoesNotDefine) {
  EXPECT_THROW(write(Hello{1, 2, std::string(kLongestGameVersion + 1, 'a')}), std::invalid_argument);
  // A tab is a control character, which read refuses as BadVersionText.
  EXPECT_THROW(write(Hello{1, 2, "tab\there"}), std::invalid_argument);
  EXPECT_THROW(write(Inputs{{}, 0, 0, 0, {}}), std::invalid_argument);
  EXPECT_THROW(write(Inputs{{}, 0, 0, 0, std::vector<Input>(kMostInputsAPacket + 1)}), std::invalid_argument);
  // Two inputs from frame 0xFFFFFFFF: the second one's frame would overflow 32 bits, the reader's
  // FrameOverflow case.
  EXPECT_THROW(write(Inputs{{}, 0, 0, 0xFFFFFFFFu, std::vector<Input>(2)}), std::invalid_argument);
  Input badClick;
  badClick.add({Event::Kind::Click, 9});
  EXPECT_THROW(write(Inputs{{}, 0, 0, 0, {badClick}}), std::invalid_argument);
}

// One list of fields serves both: a value the reader would refuse, the writer will not write.
TEST(Protocol, TheWriterRefusesEveryValueItsReaderRefuses) {
  Input badKind;
  badKind.add({static_cast<Event::Kind>(4), 37});
  EXPECT_THROW(write(Inputs{{}, 0, 0, 0, {badKind}}), std::invalid_argument);
  EXPECT_THROW(write(Refusal{1, static_cast<RefusalReason>(3), 1, "v1"}), std::invalid_argument);
  Input tooMany;
  // The count is set directly past kMostEvents, so only the writer's own check can stop it.
  tooMany.count = Input::kMostEvents + 1;
  EXPECT_THROW(write(Inputs{{}, 0, 0, 0, {tooMany}}), std::invalid_argument);
}

}  // namespace
}  // namespace vantorra::online
