#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <span>
#include <vector>

#include "online/session.h"

namespace vantorra::online::testing {

// A link that keeps what is sent over it, for a part of the session tested
// alone: the test hands the datagrams on itself.
struct Mailbox : Link {
  std::deque<std::vector<std::uint8_t>> sent;
  std::deque<std::vector<std::uint8_t>> answeredStrangers;
  void send(std::span<const std::uint8_t> bytes) override { sent.emplace_back(bytes.begin(), bytes.end()); }
  void answerStranger(std::span<const std::uint8_t> bytes) override {
    answeredStrangers.emplace_back(bytes.begin(), bytes.end());
  }
  // The oldest datagram not yet taken.
  std::vector<std::uint8_t> take() {
    std::vector<std::uint8_t> first = std::move(sent.front());
    sent.pop_front();
    return first;
  }
};

// How the fake network treats each datagram, each way.
struct Conditions {
  int delayMs = 0;
  int jitterMs = 0;        // the delay varies by up to this either way: datagrams overtake each other
  double loss = 0;         // the share of datagrams lost
  double duplication = 0;  // the share delivered twice
};

// Two sessions in one process, joined by a network with a fake clock.
// The host's nonce and the guest's are fixed, so a test knows the session's.
class FakeMatch {
 public:
  static constexpr std::uint64_t kHostNonce = 0x1111222233334444u;
  static constexpr std::uint64_t kGuestNonce = 0x0F0F0F0F0F0F0F0Fu;
  static constexpr std::uint64_t kSessionNonce = kHostNonce ^ kGuestNonce;

  explicit FakeMatch(Conditions conditions = {}, int inputDelay = 2, unsigned seed = 1)
      : conditions_(conditions),
        random_(seed),
        host_({Role::Host, kHostNonce, "vantorra test", inputDelay}, hostLink_),
        guest_({Role::Guest, kGuestNonce, "vantorra test", inputDelay}, guestLink_) {
    hostLink_.match = this;
    hostLink_.from = 0;
    guestLink_.match = this;
    guestLink_.from = 1;
  }

  Session& host() { return host_; }
  Session& guest() { return guest_; }
  Session& side(int which) { return which == 0 ? host_ : guest_; }
  std::int64_t nowMs() const { return now_; }
  // The last datagram a side sent, whether the network lost it or not.
  const std::vector<std::uint8_t>& lastSent(int from) const { return lastSent_[from]; }

  // While cut, whatever a side sends is lost.
  std::array<bool, 2> cut{};
  // While held, what a side sends waits and goes when released, in order.
  std::array<bool, 2> held{};
  void release(int from) {
    held[from] = false;
    for (auto& datagram : waiting_[from]) enqueue(from, std::move(datagram), 0);
    waiting_[from].clear();
  }

  // Moves the clock on, delivering what falls due, and polls both sides.
  void passMs(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    for (;;) {
      auto next = std::min_element(flight_.begin(), flight_.end(),
                                   [](const InFlight& a, const InFlight& b) { return a.key() < b.key(); });
      if (next == flight_.end() || next->at > until) break;
      now_ = std::max(now_, next->at);
      InFlight datagram = std::move(*next);
      flight_.erase(next);
      Session& to = datagram.from == 0 ? guest_ : host_;
      to.poll(now_);
      to.datagram(datagram.bytes);
    }
    now_ = until;
    host_.poll(now_);
    guest_.poll(now_);
  }

  // One 1/60 s frame on both sides: the clock moves on, then each side plays its input.
  void frame(const Input& hostInput = {}, const Input& guestInput = {}) {
    ++frames_;
    passMs(frames_ * 1000 / 60 - (frames_ - 1) * 1000 / 60);
    host_.frame(hostInput);
    guest_.frame(guestInput);
  }

  // Runs until both sides play (the handshake is over), at most 5 s.
  bool connect() {
    for (int i = 0; i < 300 && !(running(host_) && running(guest_)); ++i) frame();
    return running(host_) && running(guest_);
  }
  static bool running(const Session& s) { return s.state() == State::Running; }

  // Straight into a side, as a datagram from its peer's address.
  void inject(int to, std::span<const std::uint8_t> bytes) {
    side(to).poll(now_);
    side(to).datagram(bytes);
  }

 private:
  struct InFlight {
    std::int64_t at;
    std::int64_t order;
    int from;
    std::vector<std::uint8_t> bytes;
    std::pair<std::int64_t, std::int64_t> key() const { return {at, order}; }
  };
  struct SideLink : Link {
    FakeMatch* match = nullptr;
    int from = 0;
    void send(std::span<const std::uint8_t> bytes) override { match->sent(from, {bytes.begin(), bytes.end()}); }
  };

  void sent(int from, std::vector<std::uint8_t> bytes) {
    lastSent_[from] = bytes;
    if (cut[from]) return;
    if (held[from]) {
      waiting_[from].push_back(std::move(bytes));
      return;
    }
    std::uniform_real_distribution<double> chance(0, 1);
    if (chance(random_) < conditions_.loss) return;
    const bool twice = chance(random_) < conditions_.duplication;
    std::uniform_int_distribution<int> jitter(-conditions_.jitterMs, conditions_.jitterMs);
    if (twice) enqueue(from, bytes, conditions_.delayMs + jitter(random_));
    enqueue(from, std::move(bytes), conditions_.delayMs + jitter(random_));
  }
  void enqueue(int from, std::vector<std::uint8_t> bytes, int delayMs) {
    flight_.push_back({now_ + std::max(0, delayMs), order_++, from, std::move(bytes)});
  }

  Conditions conditions_;
  std::mt19937 random_;
  SideLink hostLink_, guestLink_;
  Session host_;
  Session guest_;
  std::int64_t now_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t order_ = 0;
  std::vector<InFlight> flight_;
  std::array<std::vector<std::vector<std::uint8_t>>, 2> waiting_;
  std::array<std::vector<std::uint8_t>, 2> lastSent_;
};

}  // namespace vantorra::online::testing
