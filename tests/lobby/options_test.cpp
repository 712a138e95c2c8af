/*
 * Checks parseLobbyOptions, which turns the lobby's command-line words into LobbyOptions or, on
 * refusal, a QString message. One test passes every option and reads each field back. A
 * parameterized table feeds bad argument lists and requires each message to contain a given
 * fragment, so every refusal names the option or form at fault.
 */
#include "lobby/options.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vantorra::lobby {
namespace {

TEST(LobbyOptionsTest, ReadsEveryOption) {
  const auto parsed = parseLobbyOptions({"--listen", "0.0.0.0:7600", "--turn", "turn.example.org:3478",
                                         "--turn-secret-file", "/etc/secret", "--redis", "[::1]:6379", "--cert",
                                         "c.pem", "--key", "k.pem", "--silent-after", "5"});
  // The streamed message is evaluated only when the assertion fails, which is when the variant
  // holds the error text, so std::get<QString> there reads the right alternative.
  ASSERT_TRUE(std::holds_alternative<LobbyOptions>(parsed)) << std::get<QString>(parsed).toStdString();
  const LobbyOptions& options = std::get<LobbyOptions>(parsed);
  EXPECT_EQ(options.listen, (HostPort{"0.0.0.0", 7600}));
  EXPECT_EQ(options.turn, (HostPort{"turn.example.org", 3478}));
  EXPECT_EQ(options.turnSecretFile, QStringLiteral("/etc/secret"));
  ASSERT_TRUE(options.redis.has_value());
  // The Redis address comes back as it was typed, with the brackets around the IPv6 host kept.
  EXPECT_EQ(options.redis->text(), QStringLiteral("[::1]:6379"));
  EXPECT_EQ(options.certificateFile, QStringLiteral("c.pem"));
  EXPECT_EQ(options.keyFile, QStringLiteral("k.pem"));
  EXPECT_EQ(options.silentAfterSeconds, 5);
}

// messageHolds is a fragment the refusal must contain, not the whole message.
struct BadOptionsCase {
  const char* name;
  QStringList arguments;
  const char* messageHolds;
};

// Shown by its name in the test's listing.
void PrintTo(const BadOptionsCase& row, std::ostream* out) { *out << row.name; }

class BadLobbyOptionsTest : public testing::TestWithParam<BadOptionsCase> {};

TEST_P(BadLobbyOptionsTest, AreRefusedWithAMessage) {
  const auto parsed = parseLobbyOptions(GetParam().arguments);
  ASSERT_TRUE(std::holds_alternative<QString>(parsed));
  EXPECT_TRUE(std::get<QString>(parsed).contains(QLatin1String(GetParam().messageHolds)))
      << std::get<QString>(parsed).toStdString();
}

// These are the three options the cases treat as required, and rows append a bad option to them.
// NoPort uses kGood.mid(2) to drop the first two words, the good --listen pair, so only the bad
// listen address is left.
const QStringList kGood{"--listen", "127.0.0.1:7600", "--turn", "192.0.2.1:3478", "--turn-secret-file", "s"};

// In TurnPortZero the bad --turn comes before kGood's valid one, so the refusal must stand even
// though a good value follows. The last argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLobbyOptionsTest,
    testing::Values(BadOptionsCase{"Nothing", {}, "--listen"},
                    BadOptionsCase{"NoTurn", {"--listen", "127.0.0.1:7600", "--turn-secret-file", "s"}, "--turn"},
                    BadOptionsCase{
                        "NoSecret", {"--listen", "127.0.0.1:7600", "--turn", "192.0.2.1:3478"}, "--turn-secret-file"},
                    BadOptionsCase{"Unknown", kGood + QStringList{"--verbose"}, "unknown option '--verbose'"},
                    BadOptionsCase{"NoValue", kGood + QStringList{"--redis"}, "--redis needs a value"},
                    BadOptionsCase{"NoPort", QStringList{"--listen", "127.0.0.1"} + kGood.mid(2), "HOST:PORT"},
                    BadOptionsCase{"PortTooHigh", kGood + QStringList{"--redis", "127.0.0.1:65536"}, "HOST:PORT"},
                    BadOptionsCase{"TurnPortZero", QStringList{"--turn", "192.0.2.1:0"} + kGood, "HOST:PORT"},
                    BadOptionsCase{"BareIpv6", kGood + QStringList{"--redis", "::1:6379"}, "HOST:PORT"},
                    BadOptionsCase{"CertWithoutKey", kGood + QStringList{"--cert", "c.pem"}, "go together"},
                    BadOptionsCase{"SilenceZero", kGood + QStringList{"--silent-after", "0"}, "--silent-after"}),
    [](const testing::TestParamInfo<BadOptionsCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vantorra::lobby
