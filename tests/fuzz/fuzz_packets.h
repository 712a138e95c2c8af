#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantorra::fuzz {

// Untrusted bytes as datagrams, each one length byte and then its bytes (bit 7
// of the length: the datagram gets the running session's nonce, so that it
// reaches the session's logic). Each goes to the packet reader and to one of
// two sessions of a running match, which then play a frame. Returns the first
// thing that broke (empty when all held): the reader accepting bytes its writer
// would not write the same way, a throw, a refused datagram not counted, a
// session out of its bounds.
std::string feedPacketsAndCheck(std::span<const std::uint8_t> bytes);

}  // namespace vantorra::fuzz
