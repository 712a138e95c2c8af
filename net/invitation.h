#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "net/address.h"

namespace vantorra::net {

// What a host gives the other player: where to send, and a code only the two of them know, from
// which both seal the match's packets. Written "192.0.2.1:7500/ABCD-EFGH-JKMN-PQRS-TUVW".
struct Invitation {
  Destination destination;
  std::string code;  // kInvitationCodeLength characters of kInvitationAlphabet, no dashes
  bool operator==(const Invitation&) const = default;
};

// Letters and digits that cannot be taken for one another when read aloud or
// copied by hand: no 0 or O, no 1, I or L. 31 of them.
inline constexpr std::string_view kInvitationAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
// 20 characters of 31 are 20 * log2(31) = 99 bits: out of reach of guessing
// for the few minutes an invitation is open (16 would be 79, under 80).
inline constexpr std::size_t kInvitationCodeLength = 20;
inline constexpr std::size_t kInvitationGroup = 4;  // written in groups of four, between dashes

// A fresh code from the system's random source.
std::string randomInvitationCode();

// "HOST:PORT/CODE"; the code in groups of four between dashes.
std::string formatInvitation(const Invitation& invitation);

// An invitation as typed or pasted: the code's dashes may be left out and its
// letters typed small. The invitation, or the one line saying what is wrong.
std::variant<Invitation, std::string> parseInvitation(std::string_view text);

}  // namespace vantorra::net
