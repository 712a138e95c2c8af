#include "lobby/random_source.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>

namespace vantorra::lobby {

void readyRandomSource() {
  static const bool ready = [] {
    if (sodium_init() < 0) {
      // Without a random source no code or key can be trusted: better no lobby.
      std::fputs("vantorra-lobby: the system's random source cannot be opened\n", stderr);
      std::abort();
    }
    return true;
  }();
  (void)ready;
}

}  // namespace vantorra::lobby
