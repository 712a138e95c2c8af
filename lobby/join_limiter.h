#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <deque>

namespace vantorra::lobby {

// Guessing codes is slow: an address that joined with a wrong code 20 times
// in the last minute is refused every join until the oldest of them is a
// minute old. Times are the lobby's milliseconds, handed in.
class JoinLimiter {
 public:
  static constexpr int kWrongJoinsAMinute = 20;
  static constexpr std::int64_t kWindowMs = 60'000;

  bool mayJoin(const QString& address, std::int64_t nowMs);
  void wrongCode(const QString& address, std::int64_t nowMs);
  // Forgets addresses with no wrong join in the window (the lobby calls it now and then).
  void forgetOld(std::int64_t nowMs);

 private:
  void dropOld(std::deque<std::int64_t>& times, std::int64_t nowMs) const;

  QHash<QString, std::deque<std::int64_t>> wrongJoins_;
};

}  // namespace vantorra::lobby
