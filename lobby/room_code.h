#pragma once

#include <QString>
#include <string_view>

namespace vantorra::lobby {

// A room's code is read aloud and typed by hand: six characters from the
// capital letters and digits that cannot be taken for one another (no 0, O,
// 1, I or L). 31^6, near 890 million codes, and they are drawn at random, so
// that guessing one is slow next to the limit on wrong joins.
inline constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr int kCodeLength = 6;

// A fresh code from the system's cryptographic random source.
QString drawRoomCode();
// The code as typed, in capitals; empty when it cannot be a code at all.
QString normalRoomCode(const QString& typed);

}  // namespace vantorra::lobby
