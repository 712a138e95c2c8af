// Preloaded into a server of the NAT lab, this puts its wall clock
// VANTORRA_CLOCK_BEHIND seconds in the past (and only the wall clock: its
// timers keep the steady one), so that the TURN credentials the lobby hands
// out have already expired when the players present them to the relay.
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <cstdlib>

namespace {

long secondsBehind() {
  static const long behind = [] {
    const char* text = std::getenv("VANTORRA_CLOCK_BEHIND");
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0L;
  }();
  return behind;
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Qt reads the wall clock through any of the three.
extern "C" int clock_gettime(clockid_t clock, timespec* time) {
  static const auto next = real<int (*)(clockid_t, timespec*)>("clock_gettime");
  const int status = next(clock, time);
  if (status == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) time->tv_sec -= secondsBehind();
  return status;
}

extern "C" int gettimeofday(timeval* time, void* zone) {
  static const auto next = real<int (*)(timeval*, void*)>("gettimeofday");
  const int status = next(time, zone);
  if (status == 0) time->tv_sec -= secondsBehind();
  return status;
}

extern "C" time_t time(time_t* out) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (out != nullptr) *out = now.tv_sec;
  return now.tv_sec;
}
