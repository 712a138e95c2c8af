/*
 * Builds a token's text for error messages, writing bytes outside printable ASCII as \xHH and
 * stopping once the shown text reaches 40 characters.
 */
#include "script/echo.h"

#include <cstdio>

namespace vantorra::script {
namespace {

constexpr std::size_t kShownAtMost = 40;  // characters of a token a message shows

}  // namespace

std::string echoed(std::string_view token) {
  std::string shown;
  std::size_t used = 0;
  for (; used < token.size() && shown.size() < kShownAtMost; ++used) {
    const auto byte = static_cast<unsigned char>(token[used]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  // Only a token that was cut gets its full byte length appended.
  if (used < token.size()) shown += "... (" + std::to_string(token.size()) + " bytes)";
  return shown;
}

}  // namespace vantorra::script
