/*
 * Makes, prints and reads invitations: a Destination plus a random code drawn from
 * kInvitationAlphabet. formatInvitation writes HOST:PORT/CODE with dashes between groups of the
 * code. parseInvitation reverses it, taking lower case and dashes anywhere.
 */
#include "net/invitation.h"

#include <sodium.h>

namespace vantorra::net {
namespace {

constexpr const char* kExample = "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS-TUVW";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string randomInvitationCode() {
  // If libsodium cannot start, the code is empty. randombytes_uniform picks each index evenly over
  // the alphabet's size.
  if (sodium_init() < 0) return {};
  std::string code;
  for (std::size_t i = 0; i < kInvitationCodeLength; ++i)
    code += kInvitationAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kInvitationAlphabet.size()))];
  return code;
}

std::string formatInvitation(const Invitation& invitation) {
  const std::string& host = invitation.destination.host;
  // A host with a colon is an IPv6 address; it is bracketed so parseDestination can split it back.
  std::string text = host.find(':') == std::string::npos ? host : "[" + host + "]";
  text += ":" + std::to_string(invitation.destination.port) + "/";
  for (std::size_t i = 0; i < invitation.code.size(); ++i) {
    // A dash goes before each group after the first: with groups of 4, "ABCDEFGH" prints as
    // "ABCD-EFGH".
    if (i > 0 && i % kInvitationGroup == 0) text += '-';
    text += invitation.code[i];
  }
  return text;
}

std::variant<Invitation, std::string> parseInvitation(std::string_view text) {
  // The last slash splits them, so the code holds no slash.
  const auto slash = text.rfind('/');
  if (slash == std::string_view::npos) return "an invitation is HOST:PORT/CODE, as " + std::string(kExample);
  auto destination = parseDestination(text.substr(0, slash), true);
  if (const auto* why = std::get_if<std::string>(&destination)) return "the invitation's address: " + *why;
  Invitation invitation{std::get<Destination>(destination), ""};
  for (const char typed : text.substr(slash + 1)) {
    if (typed == '-') continue;
    const char c = upper(typed);
    // These lookalikes get a message of their own before the alphabet check.
    if (c == '0' || c == 'O' || c == '1' || c == 'I' || c == 'L')
      return std::string("the invitation's code has no 0, O, 1, I or L: ") + typed;
    if (kInvitationAlphabet.find(c) == std::string_view::npos) {
      // A byte that would not show (or show as something else) is named by its number.
      const bool shows = typed > ' ' && typed < 0x7f;
      return "the invitation's code has only letters and digits: " +
             (shows ? std::string(1, typed) : "byte " + std::to_string(static_cast<unsigned char>(typed)));
    }
    invitation.code += c;
  }
  // The length is counted after dashes are dropped, so where the dashes stand does not matter.
  if (invitation.code.size() != kInvitationCodeLength)
    return "the invitation's code has " + std::to_string(kInvitationCodeLength) + " characters, not " +
           std::to_string(invitation.code.size()) + ": " + std::string(text.substr(slash + 1));
  return invitation;
}

}  // namespace vantorra::net
