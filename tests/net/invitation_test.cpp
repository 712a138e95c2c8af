/*
 * Checks how invitation text is read and written: a host and port, then a twenty-character code.
 * One parameterized test runs a table of texts; each row is either accepted and checked for its
 * parts, its formatted form and a round trip through the parser, or refused with a reason holding
 * a given phrase. A second test draws fresh codes from randomInvitationCode and checks their
 * length, alphabet, parseability and distinctness.
 */
#include "net/invitation.h"

#include <gtest/gtest.h>

#include <set>

namespace vantorra::net {
namespace {

// A row is a refusal exactly when host is null; then only text and code are read, and port and
// formatted are unused.
struct InvitationCase {
  const char* name;
  const char* text;
  const char* host;  // nullptr: refused
  std::uint16_t port;
  const char* code;       // accepted: the code read; refused: part of the reason
  const char* formatted;  // accepted: as the host writes it
};

class InvitationTest : public testing::TestWithParam<InvitationCase> {};

TEST_P(InvitationTest, ReadsAddressAndCodeOrRefusesWithAReason) {
  const InvitationCase& c = GetParam();
  const auto parsed = parseInvitation(c.text);
  if (c.host == nullptr) {
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    // A refusal only has to contain the row's code text somewhere, so reasons can grow without
    // breaking the table.
    EXPECT_NE(std::get<std::string>(parsed).find(c.code), std::string::npos) << std::get<std::string>(parsed);
    return;
  }
  // The streamed reason is only evaluated when the assertion fails, which is when parsed holds a
  // string, so std::get does not throw here.
  ASSERT_TRUE(std::holds_alternative<Invitation>(parsed)) << std::get<std::string>(parsed);
  const Invitation& invitation = std::get<Invitation>(parsed);
  // The code is compared as stored: dashes gone and letters upper case.
  EXPECT_EQ(invitation, (Invitation{{c.host, c.port}, c.code}));
  EXPECT_EQ(formatInvitation(invitation), c.formatted);
  // Parsing the formatted text must give back the same value, so formatting loses nothing the
  // parser needs.
  EXPECT_EQ(parseInvitation(c.formatted), parsed);
}

// Example: "abcdefghjkmnpqrs2345" is read as "ABCDEFGHJKMNPQRS2345" and written as five
// dash-separated groups of four. Refused lengths are counted after the dashes are removed, so the
// sixteen-character row reports 16, not 19. A blank is reported as byte 32 while a plus sign is
// shown as itself, and the last lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, InvitationTest,
    testing::Values(
        InvitationCase{"as_written", "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS-TUVW", "192.0.2.1", 7500,
                       "ABCDEFGHJKMNPQRSTUVW", "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS-TUVW"},
        InvitationCase{"small_letters_and_no_dashes", "198.51.100.4:7501/abcdefghjkmnpqrs2345", "198.51.100.4", 7501,
                       "ABCDEFGHJKMNPQRS2345", "198.51.100.4:7501/ABCD-EFGH-JKMN-PQRS-2345"},
        InvitationCase{"ipv6_in_brackets", "[2001:db8::1]:7502/XYZ2-3456-789A-BCDE-FGHJ", "2001:db8::1", 7502,
                       "XYZ23456789ABCDEFGHJ", "[2001:db8::1]:7502/XYZ2-3456-789A-BCDE-FGHJ"},
        InvitationCase{"a_name", "example.org:7500/ABCD-EFGH-JKMN-PQRS-TUVW", "example.org", 7500,
                       "ABCDEFGHJKMNPQRSTUVW", "example.org:7500/ABCD-EFGH-JKMN-PQRS-TUVW"},
        InvitationCase{"no_code", "192.0.2.1:7500", nullptr, 0, "HOST:PORT/CODE", ""},
        InvitationCase{"no_port", "192.0.2.1/ABCD-EFGH-JKMN-PQRS-TUVW", nullptr, 0, "address: HOST:PORT", ""},
        InvitationCase{"a_bad_port", "192.0.2.1:0/ABCD-EFGH-JKMN-PQRS-TUVW", nullptr, 0, "1 to 65535", ""},
        InvitationCase{"sixteen_characters", "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS", nullptr, 0, "20 characters, not 16",
                       ""},
        InvitationCase{"one_too_many", "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS-TUVWX", nullptr, 0, "not 21", ""},
        InvitationCase{"an_empty_code", "192.0.2.1:7500/", nullptr, 0, "not 0", ""},
        InvitationCase{"a_letter_o", "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS-TUVO", nullptr, 0, "no 0, O, 1, I or L: O",
                       ""},
        InvitationCase{"a_small_l", "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS-TUVl", nullptr, 0, "no 0, O, 1, I or L: l", ""},
        InvitationCase{"a_digit_one", "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS-TUV1", nullptr, 0, "no 0, O, 1, I or L: 1",
                       ""},
        InvitationCase{"a_blank", "192.0.2.1:7500/ABCD EFGH-JKMN-PQRS-TUVW", nullptr, 0,
                       "only letters and digits: byte 32", ""},
        InvitationCase{"a_sign", "192.0.2.1:7500/ABCD+EFGH-JKMN-PQRS-TUVW", nullptr, 0, "only letters and digits: +",
                       ""}),
    [](const testing::TestParamInfo<InvitationCase>& c) { return std::string(c.param.name); });

TEST(InvitationCodeTest, AFreshCodeIsTwentyCharactersOfTheAlphabetAndDiffersEachTime) {
  std::set<std::string> codes;
  for (int i = 0; i < 8; ++i) {
    // Each of the eight draws is checked on its own before being collected.
    const std::string code = randomInvitationCode();
    ASSERT_EQ(code.size(), kInvitationCodeLength);
    EXPECT_EQ(code.find_first_not_of(kInvitationAlphabet), std::string::npos) << code;
    // A fresh code must also pass the same parser a guest uses, not only the alphabet check above.
    const auto parsed = parseInvitation("192.0.2.1:7500/" + code);
    ASSERT_TRUE(std::holds_alternative<Invitation>(parsed)) << code;
    codes.insert(code);
  }
  // Eight distinct entries in the set means no two of the eight draws were equal.
  EXPECT_EQ(codes.size(), 8u);
}

}  // namespace
}  // namespace vantorra::net
