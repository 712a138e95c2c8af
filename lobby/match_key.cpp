/*
 * Draws a fresh match key, readying libsodium's random source before the first draw.
 */
#include "lobby/match_key.h"

#include <sodium.h>

#include "lobby/random_source.h"

namespace vantorra::lobby {

QByteArray drawMatchKey() {
  readyRandomSource();
  QByteArray key(kMatchKeyBytes, '\0');
  randombytes_buf(key.data(), static_cast<std::size_t>(key.size()));
  return key;
}

}  // namespace vantorra::lobby
