/*
 * Checks the room-code module: its alphabet, the codes drawRoomCode produces, and how
 * normalRoomCode turns a typed code into capitals or into an empty QString on refusal.
 */
#include "lobby/room_code.h"

#include <gtest/gtest.h>

#include <QSet>

namespace vantorra::lobby {
namespace {

TEST(RoomCodeTest, AlphabetIsTheCapitalsAndDigitsThatCannotBeConfused) {
  QSet<QChar> expected;
  for (char c = 'A'; c <= 'Z'; ++c) expected.insert(QChar::fromLatin1(c));
  for (char c = '0'; c <= '9'; ++c) expected.insert(QChar::fromLatin1(c));
  for (const char confusable : {'0', 'O', '1', 'I', 'L'}) expected.remove(QChar::fromLatin1(confusable));
  QSet<QChar> alphabet;
  for (const char c : kCodeAlphabet) alphabet.insert(QChar::fromLatin1(c));
  EXPECT_EQ(alphabet, expected);
  // 36 capitals and digits, less the five confusables, leave 31.
  EXPECT_EQ(kCodeAlphabet.size(), 31u);  // no letter twice
}

TEST(RoomCodeTest, DrawnCodesAreSixCharactersOfTheAlphabetAndUseAllOfIt) {
  QSet<QChar> seen;
  QSet<QString> codes;
  for (int i = 0; i < 2000; ++i) {
    const QString code = drawRoomCode();
    ASSERT_EQ(code.size(), kCodeLength);
    ASSERT_EQ(normalRoomCode(code), code) << code.toStdString();
    for (const QChar c : code) seen.insert(c);
    codes.insert(code);
  }
  // 2000 six-character codes draw 12,000 characters, so each of the 31 is expected to appear.
  EXPECT_EQ(seen.size(), 31);
  // 2000 draws from 890 million codes: a repeat means the source is not random.
  EXPECT_EQ(codes.size(), 2000);
}

TEST(RoomCodeTest, TypedCodeIsTakenInCapitalsOrRefused) {
  EXPECT_EQ(normalRoomCode(QStringLiteral("abc234")), QStringLiteral("ABC234"));
  EXPECT_EQ(normalRoomCode(QStringLiteral(" XYZ789 ")), QStringLiteral("XYZ789"));
  // Refused here are wrong lengths, each confusable, an inner space and a non-ASCII letter.
  // fromUtf8 keeps the accented letter as one character, so that row is still six long and is
  // refused for the letter alone.
  for (const char* bad : {"", "ABCDE", "ABCDEFG", "ABCDE0", "ABCDEO", "ABCDE1", "ABCDEI", "ABCDEL", "ABC DE", "ABCDÉF"})
    EXPECT_EQ(normalRoomCode(QString::fromUtf8(bad)), QString()) << bad;
}

}  // namespace
}  // namespace vantorra::lobby
