/*
 * Keeps, for each address, the times of its recent wrong room codes in a deque, oldest first,
 * trimmed to the last minute whenever it is consulted. mayJoin refuses once 20 remain, wrongCode
 * adds one, and forgetOld drops addresses whose list has emptied.
 */
#include "lobby/join_limiter.h"

namespace vantorra::lobby {

// A time exactly kWindowMs old is dropped: at 60000 a wrong join made at 0 no longer counts.
void JoinLimiter::dropOld(std::deque<std::int64_t>& times, std::int64_t nowMs) const {
  while (!times.empty() && nowMs - times.front() >= kWindowMs) times.pop_front();
}

bool JoinLimiter::mayJoin(const QString& address, std::int64_t nowMs) {
  const auto found = wrongJoins_.find(address);
  if (found == wrongJoins_.end()) return true;
  dropOld(*found, nowMs);
  return found->size() < kWrongJoinsAMinute;
}

void JoinLimiter::wrongCode(const QString& address, std::int64_t nowMs) {
  std::deque<std::int64_t>& times = wrongJoins_[address];
  dropOld(times, nowMs);
  times.push_back(nowMs);
}

void JoinLimiter::forgetOld(std::int64_t nowMs) {
  for (auto it = wrongJoins_.begin(); it != wrongJoins_.end();) {
    dropOld(*it, nowMs);
    it = it->empty() ? wrongJoins_.erase(it) : std::next(it);
  }
}

}  // namespace vantorra::lobby
