/*
 * Supplies the build's version string for the handshake and a 64-bit nonce drawn from the system's
 * random generator.
 */
#include "net/version.h"

#include <QRandomGenerator>

namespace vantorra::net {

std::string gameVersion() { return VANTORRA_VERSION; }

std::uint64_t randomNonce() { return QRandomGenerator::system()->generate64(); }

}  // namespace vantorra::net
