/*
 * Checks how LobbyClient reads the lobby's JSON messages with no lobby running. Each test joins or
 * hosts a room at an address nothing answers, then hands messages straight to read. read returns a
 * reason when it refuses a message and nothing when it accepts one. A parameterized table covers
 * refusals; the other tests follow a guest from matched to signal, a host receiving its room code,
 * and the room code rule itself.
 */
#include "net/lobby_client.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <string>

#include "tests/net/event_loop.h"

namespace vantorra::net {
namespace {

using net_testing::application;

// A lobby nobody answers on: the client is never given the event loop, so it only reads what a test hands it.
const QUrl kNowhere("ws://127.0.0.1:9");

// The defaults make a matched message a guest accepts, so each refusal case swaps in a single bad
// field.
QByteArray matchedMessage(const char* role, const char* key = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=",
                          const char* turn = "198.51.100.1:3478", const char* username = "1900000000:guest") {
  // The raw strings keep the JSON quotes unescaped, and %1 to %4 are filled by arg in order: role,
  // key, turn, username.
  return QStringLiteral(R"({"type":"matched","role":"%1","key":"%2","stun":"198.51.100.1:3478","turn":"%3",)"
                        R"("username":"%4","password":"c2VjcmV0","expires":1900000000})")
      .arg(role, key, turn, username)
      .toUtf8();
}

struct Refusal {
  std::string name;
  QByteArray message;
  const char* reasonContains;
};

class LobbyRefuses : public testing::TestWithParam<Refusal> {};

// Every refusal must be one line of at most 160 characters, and none may emit matched.
TEST_P(LobbyRefuses, WhatIsNotTheLobbysWithOneLine) {
  application();
  LobbyClient client;
  // Joining first fixes the client as a guest with room ABCDEF, which the wrong-role case and the
  // unknown-room reason depend on.
  client.joinRoom(kNowhere, "ABCDEF");
  QSignalSpy matched(&client, &LobbyClient::matched);
  // read is called directly, so the outcome does not depend on any socket traffic.
  const auto why = client.read(GetParam().message);
  ASSERT_TRUE(why.has_value());
  EXPECT_TRUE(why->contains(QString::fromUtf8(GetParam().reasonContains))) << why->toStdString();
  EXPECT_FALSE(why->contains(u'\n'));
  EXPECT_LE(why->size(), 160);
  EXPECT_EQ(matched.count(), 0);
}

// 5000 characters, then a JSON-escaped newline and control character: the shown reason must still
// fit the 160-character, one-line limits checked above.
const QByteArray kLongReason = "{\"type\":\"error\",\"reason\":\"" + QByteArray(5000, 'x') + "\\n\\u001b[2J\"}";

// The room-code case is refused because a joining client should not be given one. The wrong-role
// case is a matched message for a host sent to a guest. Both key cases fail the same 32-byte
// check, and the last message is one byte over kMostMessageBytes.
INSTANTIATE_TEST_SUITE_P(
    Messages, LobbyRefuses,
    testing::Values(
        Refusal{"NotJson", "hello", "not a JSON object"}, Refusal{"NotAnObject", "[1,2]", "not a JSON object"},
        Refusal{"UnknownType", R"({"type":"teleport"})", "unknown type: teleport"},
        Refusal{"UnknownRoom", R"({"type":"error","reason":"unknown room"})", "unknown room ABCDEF"},
        Refusal{"LongReasonIsCut", kLongReason, "refused us: xxxx"},
        Refusal{"RoomCodeToAGuest", R"({"type":"room","code":"ABCDEF"})", "should not have"},
        Refusal{"WrongRole", matchedMessage("host"), "wrong role"},
        Refusal{"ShortKey", matchedMessage("guest", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHg=="), "not 32 bytes"},
        Refusal{"KeyNotBase64", matchedMessage("guest", "!!!!"), "not 32 bytes"},
        Refusal{"TurnWithoutPort", matchedMessage("guest", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=", "relay"),
                "not HOST:PORT"},
        Refusal{"UsernameWithSpace",
                matchedMessage("guest", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=", "198.51.100.1:3478", "a b"),
                "not printable"},
        Refusal{"SignalBeforeMatch", R"({"type":"signal","data":"v=0"})", "before a match"},
        Refusal{"TooLong", QByteArray(LobbyClient::kMostMessageBytes + 1, ' '), "longer than 65536"}),
    [](const testing::TestParamInfo<Refusal>& param) { return param.param.name; });

TEST(LobbyClient, MatchedThenSignalsAreHandedOn) {
  application();
  LobbyClient client;
  client.joinRoom(kNowhere, "ABCDEF");
  QSignalSpy matched(&client, &LobbyClient::matched);
  QSignalSpy signalled(&client, &LobbyClient::signalled);
  // An empty optional means the message was accepted.
  EXPECT_FALSE(client.read(matchedMessage("guest")).has_value());
  ASSERT_EQ(matched.count(), 1);
  const auto match = matched.at(0).at(0).value<LobbyMatch>();
  EXPECT_FALSE(match.hosting);
  EXPECT_EQ(match.key.size(), 32);
  // Checks the last byte of the key the client keeps from the message.
  EXPECT_EQ(match.key.at(31), char(31));
  // The turn field is split at its colon into a host and a port of 3478.
  EXPECT_EQ(match.turnHost, "198.51.100.1");
  EXPECT_EQ(match.turnPort, 3478);
  EXPECT_EQ(match.turnUsername, "1900000000:guest");
  EXPECT_EQ(match.expires, 1900000000);
  EXPECT_FALSE(client.read(R"({"type":"signal","data":"v=0"})").has_value());
  ASSERT_EQ(signalled.count(), 1);
  EXPECT_EQ(signalled.at(0).at(0).toString(), "v=0");
  // A second match, or a signal past the lobby's own bound, is not the lobby's.
  EXPECT_TRUE(client.read(matchedMessage("guest")).has_value());
  // Signal data one byte longer than kMostSignalBytes is refused after a match, so signalled stays
  // at one.
  const QByteArray tooLong =
      R"({"type":"signal","data":")" + QByteArray(LobbyClient::kMostSignalBytes + 1, 'a') + "\"}";
  EXPECT_TRUE(client.read(tooLong).has_value());
  EXPECT_EQ(signalled.count(), 1);
}

// Only a host receives room codes. Among the refused ones, "ABCDE0" holds an excluded 0, "ABCDEFG"
// has seven characters, and 7 is a number, not a string.
TEST(LobbyClient, HostHearsItsRoomCodeOnlyWhenItIsOne) {
  application();
  LobbyClient client;
  client.hostRoom(kNowhere);
  QSignalSpy room(&client, &LobbyClient::room);
  EXPECT_TRUE(client.read(R"({"type":"room","code":"ABCDE0"})").has_value());
  EXPECT_TRUE(client.read(R"({"type":"room","code":"ABCDEFG"})").has_value());
  EXPECT_TRUE(client.read(R"({"type":"room","code":7})").has_value());
  EXPECT_EQ(room.count(), 0);
  // Only after those refusals does a valid code emit room, exactly once.
  EXPECT_FALSE(client.read(R"({"type":"room","code":"XY23ZQ"})").has_value());
  ASSERT_EQ(room.count(), 1);
  EXPECT_EQ(room.at(0).at(0).toString(), "XY23ZQ");
}

TEST(LobbyClient, RoomCodesAreSixOfTheLobbysLetters) {
  // A code of six capital letters and digits passes, with 2 to 6 among the digits allowed.
  EXPECT_TRUE(LobbyClient::validCode("ABCDEF"));
  EXPECT_TRUE(LobbyClient::validCode("Z23456"));
  for (const char* code : {"ABCDE", "ABCDEFG", "ABCDEO", "ABCDE1", "ABCDEI", "ABCDEL", "abcdef", "ABC EF", ""})
    EXPECT_FALSE(LobbyClient::validCode(code)) << code;
}

}  // namespace
}  // namespace vantorra::net
