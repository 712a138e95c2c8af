/*
 * Checks turnCredentials against a password computed outside this code, and checks that changing
 * the secret or the expiry changes the password.
 */
#include "lobby/turn_credentials.h"

#include <gtest/gtest.h>

namespace vantorra::lobby {
namespace {

TEST(TurnCredentialsTest, UserIsExpiryAndNameAndPasswordIsBase64HmacSha1OfIt) {
  // The third argument is the expiry; it becomes the username's prefix, joined to the name by a
  // colon.
  const TurnCredentials credentials = turnCredentials("community-secret", QStringLiteral("ABCDEF-host"), 1700000600);
  EXPECT_EQ(credentials.username, QStringLiteral("1700000600:ABCDEF-host"));
  EXPECT_EQ(credentials.expires, 1700000600);
  // Computed apart from this code with:
  //   printf '%s' '1700000600:ABCDEF-host' | openssl dgst -sha1 -hmac 'community-secret' -binary | base64
  EXPECT_EQ(credentials.password, QStringLiteral("DRjlT8Fap2CUjIgiRhqDV8btpOD="));
}

TEST(TurnCredentialsTest, PasswordDependsOnSecretAndExpiry) {
  const QString password = turnCredentials("community-secret", QStringLiteral("ABCDEF-host"), 1700000600).password;
  EXPECT_NE(turnCredentials("other-secret", QStringLiteral("ABCDEF-host"), 1700000600).password, password);
  // The name stays fixed in both calls, so each change alone must alter the password.
  EXPECT_NE(turnCredentials("community-secret", QStringLiteral("ABCDEF-host"), 1700000601).password, password);
}

}  // namespace
}  // namespace vantorra::lobby
