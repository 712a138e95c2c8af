/*
 * Tests readClientMessage, which turns one text frame into either a ClientMessage variant or a
 * Malformed refusal. A parameterised table feeds in one bad input per row and checks three things:
 * the refusal's prefix, a fragment of its reason, and whether the reason fits in a close frame.
 * The plain tests check each kind's fields and defaults and the edges of the limits: a signal of
 * exactly 16 KiB and a name of exactly 32 characters are taken, while the rows one past them are
 * refused.
 */
#include "lobby/client_message.h"

#include <gtest/gtest.h>

#include <ostream>

#include "lobby/limits.h"

namespace vantorra::lobby {
namespace {

// One table row: name is the test's suffix, text is the raw frame, and reasonHolds is a fragment
// the reason must contain, not its whole text.
struct MalformedCase {
  const char* name;
  QByteArray text;
  const char* reasonHolds;
};

// Shown by its name in the test's listing.
void PrintTo(const MalformedCase& row, std::ostream* out) { *out << row.name; }

class MalformedMessageTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedMessageTest, IsRefusedWithItsReason) {
  const auto read = readClientMessage(GetParam().text);
  // Only the first 80 bytes of the input are printed on failure, so the 64 KiB row stays readable.
  ASSERT_TRUE(std::holds_alternative<Malformed>(read)) << GetParam().text.left(80).constData();
  const QString reason = std::get<Malformed>(read).reason;
  EXPECT_TRUE(reason.startsWith(QLatin1String("malformed: "))) << reason.toStdString();
  // A fragment lets the wording around it change; UnknownTypeShortened looks only for "unknown
  // type", since 500 x's could not fit within the 123 bytes checked next.
  EXPECT_TRUE(reason.contains(QLatin1String(GetParam().reasonHolds))) << reason.toStdString();
  // The reason also goes in the close frame, which holds at most 123 bytes.
  EXPECT_LE(reason.toUtf8().size(), 123);
}

// The data is bytes copies of 'c', and the JSON around it is not counted: signalOf(16384) is taken
// and signalOf(16385) refused.
QByteArray signalOf(qsizetype bytes) { return R"({"type":"signal","data":")" + QByteArray(bytes, 'c') + R"("})"; }
// The name is spliced in raw, so an escape such as \\n reaches the reader as a JSON escape and
// decodes to a real line break.
QByteArray hostNamed(const QByteArray& name) { return R"({"type":"host","name":")" + name + R"("})"; }

// The Over64KiB row has an unknown field, which alone would be ignored as the host test shows, so
// only its 65536-byte pad can refuse it; the closing lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedMessageTest,
    testing::Values(MalformedCase{"Empty", "", "not JSON"}, MalformedCase{"NotJson", "hello", "not JSON"},
                    MalformedCase{"CutShort", R"({"type":"ping")", "not JSON"},
                    MalformedCase{"Array", R"(["type","ping"])", "not a JSON object"},
                    MalformedCase{"NoType", R"({"code":"ABCDEF"})", "no \"type\""},
                    MalformedCase{"TypeNotString", R"({"type":7})", "no \"type\""},
                    MalformedCase{"UnknownType", R"({"type":"shout"})", "unknown type \"shout\""},
                    MalformedCase{"UnknownTypeShortened", R"({"type":")" + QByteArray(500, 'x') + R"("})",
                                  "unknown type"},
                    MalformedCase{"ListedNotBool", R"({"type":"host","listed":"yes"})", "\"listed\""},
                    MalformedCase{"NameNotString", R"({"type":"host","name":5})", "\"name\" is not a string"},
                    MalformedCase{"NameTooLong", hostNamed(QByteArray(33, 'n')), "longer than 32"},
                    MalformedCase{"NameWithLineBreak", hostNamed("two\\nlines"), "cannot be shown"},
                    MalformedCase{"JoinWithoutCode", R"({"type":"join"})", "\"code\""},
                    MalformedCase{"CodeNotString", R"({"type":"join","code":123456})", "\"code\""},
                    MalformedCase{"SignalWithoutData", R"({"type":"signal"})", "\"data\""},
                    MalformedCase{"SignalDataObject", R"({"type":"signal","data":{"a":1}})", "\"data\""},
                    MalformedCase{"SignalOver16KiB", signalOf(16 * 1024 + 1), "larger than 16 KiB"},
                    MalformedCase{"Over64KiB", R"({"type":"ping","pad":")" + QByteArray(64 * 1024, 'p') + R"("})",
                                  "larger than 64 KiB"}),
    [](const testing::TestParamInfo<MalformedCase>& row) { return std::string(row.param.name); });

// Each kind comes back as its own alternative inside ClientMessage; list, ping and leave carry no
// fields, so only their being taken is checked.
TEST(ClientMessageTest, ReadsEachKindWithItsFields) {
  const auto host = readClientMessage(R"({"type":"host","listed":true,"name":"Dojo 7"})");
  ASSERT_TRUE(std::holds_alternative<ClientMessage>(host));
  const auto* request = std::get_if<HostRequest>(&std::get<ClientMessage>(host));
  ASSERT_NE(request, nullptr);
  EXPECT_TRUE(request->listed);
  EXPECT_EQ(request->name, QStringLiteral("Dojo 7"));

  // The reader keeps the code's case as sent.
  const auto join = readClientMessage(R"({"type":"join","code":"abcdef"})");
  ASSERT_TRUE(std::holds_alternative<ClientMessage>(join));
  EXPECT_EQ(std::get<JoinRequest>(std::get<ClientMessage>(join)).code, QStringLiteral("abcdef"));

  // A signal of exactly 16 KiB passes unchanged, whatever it holds.
  const auto signal = readClientMessage(signalOf(16 * 1024));
  ASSERT_TRUE(std::holds_alternative<ClientMessage>(signal));
  EXPECT_EQ(std::get<SignalRequest>(std::get<ClientMessage>(signal)).data, QString(16 * 1024, 'c'));

  for (const char* bare : {R"({"type":"list"})", R"({"type":"ping"})", R"({"type":"leave"})"})
    EXPECT_TRUE(std::holds_alternative<ClientMessage>(readClientMessage(bare))) << bare;
}

// Without listed or name the host gets false and an empty name, and an unknown field such as
// version does not refuse it.
TEST(ClientMessageTest, HostMayLeaveOutItsFieldsAndIgnoresUnknownOnes) {
  const auto read = readClientMessage(R"({"type":"host","version":2})");
  ASSERT_TRUE(std::holds_alternative<ClientMessage>(read));
  const HostRequest& host = std::get<HostRequest>(std::get<ClientMessage>(read));
  EXPECT_FALSE(host.listed);
  EXPECT_TRUE(host.name.isEmpty());
}

// 32 is the longest name taken; the NameTooLong row's 33 is refused with "longer than 32".
TEST(ClientMessageTest, NameOfThirtyTwoCharactersIsTaken) {
  EXPECT_TRUE(std::holds_alternative<ClientMessage>(readClientMessage(hostNamed(QByteArray(32, 'n')))));
}

}  // namespace
}  // namespace vantorra::lobby
