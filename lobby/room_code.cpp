/*
 * Draws room codes uniformly from the code alphabet with libsodium, and turns a typed code into
 * its capital form, or empty when it cannot be one.
 */
#include "lobby/room_code.h"

#include <sodium.h>

#include "lobby/random_source.h"

namespace vantorra::lobby {

QString drawRoomCode() {
  readyRandomSource();
  QString code;
  code.reserve(kCodeLength);
  for (int i = 0; i < kCodeLength; ++i)
    code += QChar::fromLatin1(kCodeAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kCodeAlphabet.size()))]);
  return code;
}

QString normalRoomCode(const QString& typed) {
  const QString code = typed.trimmed().toUpper();
  if (code.size() != kCodeLength) return {};
  for (const QChar c : code)
    if (c.unicode() > 127 || kCodeAlphabet.find(static_cast<char>(c.unicode())) == std::string_view::npos) return {};
  return code;
}

}  // namespace vantorra::lobby
