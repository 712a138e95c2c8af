#include "online/session.h"

namespace vantorra::online {

namespace {

// The game of a match needs no window: results are read from the stage, and
// Exit never reaches the game (it ends the match).
class MatchPlatform : public stage::Platform {
 public:
  void endProgram() override {}
};

}  // namespace

struct Session::Impl {
  MatchPlatform platform;
};

std::string_view describe(EndReason reason) {
  switch (reason) {
    case EndReason::None: return "";
    case EndReason::LocalExit: return "You left the match";
    case EndReason::PeerExit: return "The other player left the match";
    case EndReason::PeerSilent: return "The other player is gone: nothing came for 5 seconds";
    case EndReason::Desync: return "The two games no longer agree; the match is saved for a bug report";
    case EndReason::VersionMismatch: return "The other machine plays another version of the game";
    case EndReason::HostFull: return "The host already plays with someone else";
    case EndReason::Unreachable: return "No answer from the host";
  }
  return "";
}

Session::Session(Settings settings, Link& link)
    : impl_(std::make_unique<Impl>()),
      settings_(std::move(settings)),
      link_(link),
      game_(std::make_unique<game::Game>(impl_->platform)) {}

Session::~Session() = default;

void Session::datagram(std::span<const std::uint8_t> bytes) {
  if (!read(bytes).ok()) ++counters_.droppedMalformed;
}

void Session::poll(std::int64_t nowMs) { (void)nowMs; }

void Session::frame(const Input& local) { (void)local; }

void Session::leave() {
  state_ = State::Ended;
  endReason_ = EndReason::LocalExit;
}

std::int64_t Session::confirmedFrame() const { return 0; }
std::int64_t Session::confirmedByBoth() const { return 0; }
bool Session::waitingForPeerAcknowledgement() const { return false; }
std::vector<ConfirmedFrame> Session::takeConfirmed() { return {}; }
std::optional<std::uint64_t> Session::checksumAt(std::int64_t frame) const {
  (void)frame;
  return std::nullopt;
}

}  // namespace vantorra::online
