/*
 * Checks parseDestination, which reads a host with an optional or required port, takes IPv6 hosts
 * only in brackets, and refuses with a non-empty reason string. It also checks parsePort, which
 * turns decimal text into a 16-bit port above zero. The destination cases run as one parameterized
 * table whose instances are named after their text.
 */
#include "net/address.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vantorra::net {
namespace {

struct DestinationCase {
  const char* text;
  bool portRequired;
  const char* host;  // nullptr: refused
  // The expected port: kDefaultPort where the text has none and the port is optional. It is
  // ignored for refused rows.
  std::uint16_t port;
};

class DestinationTest : public testing::TestWithParam<DestinationCase> {};

TEST_P(DestinationTest, ReadsHostAndPortOrRefusesWithAReason) {
  const DestinationCase& c = GetParam();
  const auto parsed = parseDestination(c.text, c.portRequired);
  if (c.host == nullptr) {
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    // Only that a reason is given is checked, not its words.
    EXPECT_FALSE(std::get<std::string>(parsed).empty());
    return;
  }
  // On the failing path, the streamed text is the refusal's own reason.
  ASSERT_TRUE(std::holds_alternative<Destination>(parsed)) << std::get<std::string>(parsed);
  EXPECT_EQ(std::get<Destination>(parsed), (Destination{c.host, c.port}));
}

INSTANTIATE_TEST_SUITE_P(Table, DestinationTest,
                         testing::Values(DestinationCase{"192.0.2.1:7501", true, "192.0.2.1", 7501},
                                         DestinationCase{"192.0.2.1", false, "192.0.2.1", kDefaultPort},
                                         DestinationCase{"192.0.2.1", true, nullptr, 0},
                                         DestinationCase{"game.example.org:65535", true, "game.example.org", 65535},
                                         DestinationCase{"[2001:db8::1]:7502", true, "2001:db8::1", 7502},
                                         DestinationCase{"[2001:db8::1]", false, "2001:db8::1", kDefaultPort},
                                         DestinationCase{"2001:db8::1", false, nullptr, 0},     // colons need brackets
                                         DestinationCase{"[2001:db8::1", false, nullptr, 0},    // no closing bracket
                                         DestinationCase{"[2001:db8::1]x", false, nullptr, 0},  // junk after it
                                         DestinationCase{"192.0.2.1:0", true, nullptr, 0},
                                         DestinationCase{"192.0.2.1:65536", true, nullptr, 0},
                                         DestinationCase{"192.0.2.1:75x", true, nullptr, 0},
                                         DestinationCase{"192.0.2.1:", true, nullptr, 0},
                                         DestinationCase{":7500", true, nullptr, 0},
                                         DestinationCase{"", false, nullptr, 0},
                                         DestinationCase{"a b:7500", true, nullptr, 0}),
                         // The text as typed, each character that is no letter or digit an underscore.
                         [](const testing::TestParamInfo<DestinationCase>& c) {
                           std::string name = "Text_";
                           for (const char* p = c.param.text; *p != '\0'; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name + (c.param.portRequired ? "_PortRequired" : "_PortOptional");
                         });

TEST(PortTest, TakesOneToAll16Bits) {
  EXPECT_EQ(parsePort("1"), 1);
  EXPECT_EQ(parsePort("7500"), 7500);
  EXPECT_EQ(parsePort("65535"), 65535);
  // Refused here are zero, one past 65535, signs, a trailing space, empty text, a non-digit and a
  // number too large for a 64-bit integer.
  for (const char* bad : {"0", "65536", "-1", "+7", "7500 ", "", "x", "99999999999999999999"})
    EXPECT_EQ(parsePort(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace vantorra::net
