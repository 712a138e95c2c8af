// A UDP relay that plays a bad network between a guest and a host: every
// datagram is held for a delay with jitter, and may be lost, duplicated or
// sent out of turn. The guest sends to the relay's listening address; the
// relay sends on to the host from a second socket, and the host's replies go
// back to the last guest heard. This machine's kernel has no netem, so the
// network namespace test puts this between its two namespaces.
//
//   vantorra_udp_relay --listen ADDR:PORT --host ADDR:PORT [--delay MS] [--jitter MS]
//                      [--loss P] [--duplicate P] [--reorder P] [--seed N]
//
// It runs until SIGTERM or SIGINT, then prints what it did on standard error.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Bounds: what one wake-up reads and sends, and what may wait in flight.
constexpr int kMostReadsAWake = 256;
constexpr int kMostSendsAWake = 256;
// admit() stops queueing past this many and counts each copy it turns away as overflowed.
constexpr std::size_t kMostInFlight = 8192;
// Larger than any IPv4 UDP payload, so recvfrom never truncates a datagram.
constexpr std::size_t kLargestDatagram = 65536;

// Written only by the signal handler and read by run() between polls, which wait at most 100 ms,
// so a stop is seen within about that long.
volatile std::sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }

// Without --seed the seed is 1, so runs given the same traffic make the same choices.
struct Settings {
  sockaddr_in listen{};
  sockaddr_in host{};
  double delayMs = 0;
  double jitterMs = 0;
  double loss = 0;
  double duplicate = 0;
  double reorder = 0;
  std::uint64_t seed = 1;
};

// Each pair is indexed by Direction; overflowed covers both directions together.
struct Counts {
  long long received[2] = {};
  long long sent[2] = {};
  long long lost[2] = {};
  long long duplicated[2] = {};
  long long reordered[2] = {};
  long long overflowed = 0;
};

enum Direction { ToHost = 0, ToGuest = 1 };

// With std::greater the queue's top is the earliest due; order breaks ties, so two copies due at
// the same instant with orders 5 and 6 leave as 5, then 6.
struct InFlight {
  Clock::time_point due;
  std::uint64_t order;  // ties keep their arrival order
  Direction direction;
  std::vector<std::uint8_t> bytes;
  bool operator>(const InFlight& other) const { return due != other.due ? due > other.due : order > other.order; }
};

std::optional<sockaddr_in> parseAddress(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string host(text.substr(0, colon));
  const std::string port(text.substr(colon + 1));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return std::nullopt;
  char* end = nullptr;
  const long number = std::strtol(port.c_str(), &end, 10);
  if (port.empty() || *end != '\0' || number < 1 || number > 65535) return std::nullopt;
  address.sin_port = htons(static_cast<std::uint16_t>(number));
  return address;
}

// The whole text must be a number inside [low, high]; written as a negated range test, it also
// turns NaN away, and "5%" fails on its trailing sign.
std::optional<double> parseNumber(const char* text, double low, double high) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(value >= low && value <= high)) return std::nullopt;
  return value;
}

// The 2 it returns becomes main's exit status for bad arguments.
int usage(const std::string& why) {
  std::fprintf(stderr,
               "vantorra_udp_relay: %s\n"
               "usage: vantorra_udp_relay --listen ADDR:PORT --host ADDR:PORT [--delay MS] [--jitter MS]\n"
               "                          [--loss P] [--duplicate P] [--reorder P] [--seed N]\n",
               why.c_str());
  return 2;
}

// Options come in pairs; a repeated option overwrites the earlier one. Each branch for a number
// leaves number set or empty, and one check after the branches turns away an empty one.
std::optional<Settings> parseSettings(int argc, char** argv, std::string& why) {
  Settings settings;
  bool haveListen = false, haveHost = false;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) {
      why = std::string(option) + " needs a value";
      return std::nullopt;
    }
    const char* value = argv[i + 1];
    std::optional<double> number;
    auto fraction = [&](double& into) {
      number = parseNumber(value, 0, 1);
      if (number) into = *number;
    };
    if (option == "--listen" || option == "--host") {
      const auto address = parseAddress(value);
      if (!address) {
        why = std::string(option) + " takes an IPv4 ADDR:PORT: " + value;
        return std::nullopt;
      }
      (option == "--listen" ? settings.listen : settings.host) = *address;
      (option == "--listen" ? haveListen : haveHost) = true;
      // Address options never set number, so they skip that check.
      continue;
    } else if (option == "--delay" || option == "--jitter") {
      number = parseNumber(value, 0, 10'000);
      if (number) (option == "--delay" ? settings.delayMs : settings.jitterMs) = *number;
    } else if (option == "--loss") {
      fraction(settings.loss);
    } else if (option == "--duplicate") {
      fraction(settings.duplicate);
    } else if (option == "--reorder") {
      fraction(settings.reorder);
    } else if (option == "--seed") {
      // Read as a double and truncated: "--seed 2.7" gives 2. Integers up to 1e15 are exact in a
      // double.
      number = parseNumber(value, 0, 1e15);
      if (number) settings.seed = static_cast<std::uint64_t>(*number);
    } else {
      why = "unknown option: " + std::string(option);
      return std::nullopt;
    }
    if (!number) {
      why = "bad value for " + std::string(option) + ": " + value;
      return std::nullopt;
    }
  }
  if (!haveListen || !haveHost) {
    why = "--listen and --host are needed";
    return std::nullopt;
  }
  return settings;
}

// Non-blocking, so readFrom can read until recvfrom finds nothing more waiting.
int boundSocket(const sockaddr_in& address) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

class Relay {
 public:
  // sockets_ is ordered by the direction a datagram leaves in: to the host from hostSide, to the
  // guest from the listening socket, so the guest hears replies from the address it sent to.
  Relay(const Settings& settings, int guestSide, int hostSide)
      : settings_(settings), random_(settings.seed), sockets_{hostSide, guestSide} {}

  int run() {
    std::array<pollfd, 2> watched{pollfd{sockets_[ToGuest], POLLIN, 0}, pollfd{sockets_[ToHost], POLLIN, 0}};
    while (!stopping) {
      // Even with nothing in flight, poll wakes every 100 ms so a stop is noticed.
      int timeoutMs = 100;
      if (!inFlight_.empty()) {
        // Rounded up so poll does not wake just before the head is due: 2.3 ms waits 3. An overdue
        // head gives a negative wait, clamped to 0.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(inFlight_.top().due - Clock::now()).count();
        timeoutMs = static_cast<int>(std::clamp<long long>(wait, 0, 100));
      }
      const int ready = poll(watched.data(), watched.size(), timeoutMs);
      // EINTR, as when a signal arrives, counts as an ordinary wake; the loop then checks
      // stopping.
      if (ready < 0 && errno != EINTR) {
        std::perror("vantorra_udp_relay: poll");
        return 1;
      }
      if (ready > 0) {
        if (watched[0].revents & POLLIN) readFrom(sockets_[ToGuest], ToHost);
        if (watched[1].revents & POLLIN) readFrom(sockets_[ToHost], ToGuest);
      }
      // Runs on every pass, timeouts included, since due times pass without any socket becoming
      // readable.
      sendDue();
    }
    report();
    return 0;
  }

 private:
  // Reads what waits on one socket, at most kMostReadsAWake datagrams.
  void readFrom(int fd, Direction direction) {
    std::vector<std::uint8_t> buffer(kLargestDatagram);
    for (int n = 0; n < kMostReadsAWake; ++n) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t size = recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      // Failing with nothing left to read ends the drain; any other error ends it too.
      if (size < 0) return;
      // Only the host's replies travel back; the guest is whoever spoke last on the listening side.
      if (direction == ToGuest && !sameAddress(from, settings_.host)) continue;
      // Every datagram on the listening side moves guest_, so replies follow whoever sent last.
      if (direction == ToHost) guest_ = from;
      ++counts_.received[direction];
      admit(direction, std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size));
    }
  }

  // Loss is drawn once per datagram, before duplication; each copy then draws its own delay and
  // reordering. With delay 50 and jitter 10 a copy waits 40 to 60 ms; a reordered one waits 70 to
  // 90, behind anything plain sent after it.
  void admit(Direction direction, std::vector<std::uint8_t> bytes) {
    if (chance(settings_.loss)) {
      ++counts_.lost[direction];
      return;
    }
    const int copies = chance(settings_.duplicate) ? 2 : 1;
    if (copies == 2) ++counts_.duplicated[direction];
    for (int copy = 0; copy < copies; ++copy) {
      double delay = settings_.delayMs + settings_.jitterMs * (2 * unit() - 1);
      // Sent out of turn: held back long enough for later datagrams to overtake it.
      if (chance(settings_.reorder)) {
        ++counts_.reordered[direction];
        delay += settings_.jitterMs + 20;
      }
      // Checked for each copy, so a duplicate's second copy can be turned away after its first was
      // queued.
      if (inFlight_.size() >= kMostInFlight) {
        ++counts_.overflowed;
        return;
      }
      // A negative delay, when jitter exceeds delay, is sent at once.
      const auto due = Clock::now() + std::chrono::microseconds(static_cast<long long>(std::max(0.0, delay) * 1000));
      inFlight_.push(InFlight{due, order_++, direction, bytes});
    }
  }

  // Sends at most kMostSendsAWake due datagrams; the rest wait for the next pass, when poll's
  // timeout is 0 because the head is overdue.
  void sendDue() {
    const auto now = Clock::now();
    for (int n = 0; n < kMostSendsAWake && !inFlight_.empty() && inFlight_.top().due <= now; ++n) {
      const InFlight& next = inFlight_.top();
      const sockaddr_in to = next.direction == ToHost ? settings_.host : guest_;
      // With no guest heard yet guest_ has no family set, so a reply for the guest is popped
      // without being sent or counted; a failed send is popped the same way.
      if (to.sin_family == AF_INET && sendto(sockets_[next.direction], next.bytes.data(), next.bytes.size(), 0,
                                             reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0)
        ++counts_.sent[next.direction];
      inFlight_.pop();
    }
  }

  // Compares the IPv4 address and port only.
  static bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
  }
  double unit() { return std::uniform_real_distribution<double>(0, 1)(random_); }
  // A zero probability draws nothing, so options left at 0 do not shift the random sequence; 1 is
  // always true since unit() stays below 1.
  bool chance(double p) { return p > 0 && unit() < p; }

  void report() const {
    for (const Direction d : {ToHost, ToGuest}) {
      std::fprintf(stderr, "relay %s: received %lld sent %lld lost %lld duplicated %lld reordered %lld\n",
                   d == ToHost ? "to host" : "to guest", counts_.received[d], counts_.sent[d], counts_.lost[d],
                   counts_.duplicated[d], counts_.reordered[d]);
    }
    if (counts_.overflowed > 0) std::fprintf(stderr, "relay: %lld dropped, too many in flight\n", counts_.overflowed);
  }

  Settings settings_;
  std::mt19937_64 random_;
  int sockets_[2];  // indexed by the direction a datagram leaves in
  sockaddr_in guest_{};
  std::priority_queue<InFlight, std::vector<InFlight>, std::greater<>> inFlight_;
  std::uint64_t order_ = 0;
  Counts counts_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  const auto settings = parseSettings(argc, argv, why);
  if (!settings) return usage(why);
  const int guestSide = boundSocket(settings->listen);
  if (guestSide < 0) {
    std::fprintf(stderr, "vantorra_udp_relay: cannot listen: %s\n", std::strerror(errno));
    return 1;
  }
  // Any address, port 0: the kernel picks the port the host hears the relay from and answers to.
  sockaddr_in any{};
  any.sin_family = AF_INET;
  const int hostSide = boundSocket(any);
  if (hostSide < 0) {
    std::fprintf(stderr, "vantorra_udp_relay: cannot open the host's side: %s\n", std::strerror(errno));
    return 1;
  }
  // Installed before run() so a signal ends the loop cleanly and report() still prints.
  std::signal(SIGTERM, stop);
  std::signal(SIGINT, stop);
  const int status = Relay(*settings, guestSide, hostSide).run();
  close(guestSide);
  close(hostSide);
  return status;
}
