#pragma once

#include <QByteArray>

namespace vantorra::lobby {

// Both players of a match get the same fresh key; their packets are sealed
// with it, so that nobody on the path (the lobby's relay included) can forge one.
inline constexpr int kMatchKeyBytes = 32;

// kMatchKeyBytes from the system's cryptographic random source.
QByteArray drawMatchKey();

}  // namespace vantorra::lobby
