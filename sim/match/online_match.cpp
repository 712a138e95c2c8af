#include "sim/match/online_match.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <variant>

#include "net/stop_signals.h"
#include "net/udp_transport.h"
#include "net/version.h"
#include "online/match_recording.h"
#include "online/session.h"
#include "portmap/port_mapping.h"
#include "portmap/upnp_gateway.h"
#include "script/script_file.h"
#include "sim/match/lobby_path.h"
#include "sim/match/match_counters.h"
#include "sim/match/match_script.h"

namespace vantorra::sim {
namespace {

constexpr std::int64_t kNsPerFrame = 1'000'000'000 / 60;
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
// After a stall the frames owed are dropped past this many, not raced through.
constexpr std::int64_t kMostFramesAtOnce = 4;
constexpr int kJoinGivesUpMs = 10'000;
// How long a side that printed its confirmed frame stays, so its acknowledgements reach the other.
constexpr std::int64_t kLingerMs = 1'000;

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// One side of the match: the script's inputs at 60 frames a second until
// both sides confirmed its last frame, or the match ends otherwise.
class Match {
 public:
  Match(const MatchOptions& options, const MatchScript& script, std::ostream* checksums, std::ofstream* record,
        std::ostream& out, std::ostream& err)
      : options_(options), script_(script), checksums_(checksums), record_(record), out_(out), err_(err) {
    // The game at the start of this frame holds every input of the script.
    target_ = script.frames() + options.inputDelay;
    clock_.start();
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setSingleShot(true);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    QObject::connect(&transport_, &net::UdpTransport::failed,
                     [this](const QString& message) { finish(kMatchPeerLost, message.toStdString()); });
  }

  // Starts the match; the event loop then plays it. A status at once if it cannot start.
  std::optional<int> start() {
    if (!options_.lobbyUrl.empty()) {
      lobby_ = std::make_unique<LobbyPath>(QUrl(QString::fromStdString(options_.lobbyUrl)), options_.hosting,
                                           QString::fromStdString(options_.roomCode), out_, err_);
      lobby_->start([this] { startSession(); }, [this](const std::string& why) { finish(kMatchPeerLost, why); });
    } else if (options_.hosting) {
      if (const auto why = transport_.listen(options_.port)) {
        err_ << "vantorra-sim: " << *why << '\n';
        return kMatchPeerLost;
      }
      err_ << "vantorra-sim: waiting for a player on port " << options_.port << '\n';
      startSession();
      mapPort();
    } else {
      QObject::connect(&transport_, &net::UdpTransport::resolved, [this] { startSession(); });
      transport_.join(options_.destination);
      QTimer::singleShot(kJoinGivesUpMs, Qt::PreciseTimer, &transport_, [this] {
        if (!session_ || session_->state() == online::State::Synchronising)
          finish(kMatchPeerLost, "no answer from " + transport_.peerText().toStdString() + " within 10 s");
      });
    }
    schedule();
    return std::nullopt;
  }

  int status() const { return status_; }

  // SIGTERM or Ctrl+C: the other side hears goodbye, and the router gets its port back.
  void stop() {
    if (session_ && session_->state() != online::State::Ended) session_->leave();
    finish(kMatchStopped, "stopped by a signal");
  }

 private:
  // Asks the router to forward the host's port, and says in one line what it got.
  void mapPort() {
    if (!options_.portMapping) {
      out_ << portmap::describe({portmap::Outcome::Kind::Off, options_.port}) << std::endl;
      return;
    }
    mapping_ = std::make_unique<portmap::PortMapping>(std::make_unique<portmap::UpnpGateway>(), options_.port);
    QObject::connect(mapping_.get(), &portmap::PortMapping::settled,
                     [this](const portmap::Outcome& outcome) { out_ << portmap::describe(outcome) << std::endl; });
    QObject::connect(mapping_.get(), &portmap::PortMapping::renewalFailed,
                     [this](const QString& line) { err_ << "vantorra-sim: " << line.toStdString() << '\n'; });
    mapping_->start();
  }

  void startSession() {
    online::Settings settings;
    settings.role = options_.hosting ? online::Role::Host : online::Role::Guest;
    settings.nonce = net::randomNonce();
    settings.gameVersion = net::gameVersion();
    settings.inputDelay = options_.inputDelay;
    if (lobby_) {
      session_ = std::make_unique<online::Session>(settings, *lobby_);
      lobby_->attach(*session_);
      return;
    }
    session_ = std::make_unique<online::Session>(settings, transport_);
    transport_.attach(*session_);
  }

  void schedule() {
    const std::int64_t next = startNs_ + (framesDone_ + 1) * kNsPerFrame;
    const std::int64_t waitMs = std::max<std::int64_t>(0, (next - clock_.nsecsElapsed()) / 1'000'000);
    ticker_.start(static_cast<int>(waitMs));
  }

  void tick() {
    if (status_ >= 0) return;
    if (!session_ || session_->state() == online::State::Synchronising) {
      // Frames count from the end of the handshake.
      startNs_ = clock_.nsecsElapsed();
      framesDone_ = 0;
    } else {
      if (!running_) {
        running_ = true;
        runningSinceNs_ = clock_.nsecsElapsed();
      }
      std::int64_t due = (clock_.nsecsElapsed() - startNs_) / kNsPerFrame - framesDone_;
      if (due > kMostFramesAtOnce) {
        framesDone_ += due - kMostFramesAtOnce;
        due = kMostFramesAtOnce;
      }
      for (; due > 0 && status_ < 0; --due) {
        ++framesDone_;
        playFrame();
      }
    }
    if (status_ < 0) schedule();
  }

  void playFrame() {
    online::Session& session = *session_;
    if (session.state() == online::State::Ended) return ended();
    // While this side waits, the session keeps what it was given for the next frame that plays: the
    // script's next frame waits too, so each frame of the script is one frame of the game.
    online::Input input;
    if (!inputHeld_ && scriptFrame_ < script_.frames()) input = script_.inputAt(scriptFrame_);
    // The runner's player acknowledges a result at once, once.
    input.acknowledged =
        session.game().stage().messageWaiting() && !session.waitingForPeerAcknowledgement() && !inputHeld_;
    session.frame(input);
    inputHeld_ = session.waitingForPeer();
    if (!inputHeld_) ++scriptFrame_;
    if (session.state() == online::State::Ended) return ended();
    record();
    writeChecksums(session);
    if (!targetChecksum_ && session.confirmedFrame() >= target_) targetChecksum_ = session.checksumAt(target_);
    if (targetChecksum_ && !lingerSinceMs_ && session.confirmedByBoth() >= target_) {
      printConfirmed();
      lingerSinceMs_ = transport_.nowMs();
    }
    if (lingerSinceMs_ && transport_.nowMs() - *lingerSinceMs_ >= kLingerMs) {
      session.leave();
      finish(kMatchConfirmed, "");
    }
  }

  // The recording stops at the frame this side prints: both games stand there alike. Without one
  // the confirmed inputs the session hands over are let go.
  void record() {
    for (const online::ConfirmedFrame& confirmed : session_->takeConfirmed()) {
      if (record_ != nullptr && confirmed.frame < target_) recording_.add(confirmed);
    }
  }

  void writeRecording() {
    if (record_ == nullptr || !running_) return;
    record();
    *record_ << recording_.script() << std::flush;
    if (!*record_) err_ << "vantorra-sim: cannot write the recording to " << options_.recordPath << '\n';
  }

  // Every frame confirmed since the last call, up to the script's last; the
  // session keeps the last 64 frames' snapshots, far more than it runs ahead.
  void writeChecksums(const online::Session& session) {
    if (!checksums_) return;
    const std::int64_t upTo = std::min(session.confirmedFrame(), target_);
    for (; checksumsWritten_ <= upTo; ++checksumsWritten_) {
      const auto sum = session.checksumAt(checksumsWritten_);
      *checksums_ << checksumsWritten_ << ' ' << (sum ? hex(*sum) : std::string("no-longer-kept")) << '\n';
    }
  }

  void printConfirmed() { out_ << "confirmed " << target_ << " checksum " << hex(*targetChecksum_) << std::endl; }

  void ended() {
    const online::Session& session = *session_;
    const online::EndReason reason = session.endReason();
    const std::string why(online::describe(reason));
    switch (reason) {
      case online::EndReason::Desync: {
        std::string detail = why;
        if (const auto& report = session.desync()) {
          detail += " (frame " + std::to_string(report->firstDifferingFrame) + ": here " + hex(report->localChecksum) +
                    ", there " + hex(report->remoteChecksum) + ")";
        }
        return finish(kMatchDesync, detail);
      }
      case online::EndReason::LocalExit: return finish(kMatchConfirmed, why);
      case online::EndReason::PeerExit:
        // The other side leaves once both confirmed its last frame: when that is ours too, the match is whole.
        if (targetChecksum_) {
          if (!lingerSinceMs_) printConfirmed();
          return finish(kMatchConfirmed, "");
        }
        return finish(kMatchPeerLost, why);
      default: return finish(kMatchPeerLost, why);
    }
  }

  void finish(int status, const std::string& message) {
    if (status_ >= 0) return;
    status_ = status;
    if (!message.empty()) err_ << "vantorra-sim: " << message << '\n';
    if (session_) {
      const double seconds = running_ ? double(clock_.nsecsElapsed() - runningSinceNs_) / kNsPerSecond : 0.0;
      err_ << countersLine({session_->counters(), session_->currentFrame(), seconds,
                            transport_.counters().droppedForeign, session_->quality().roundTripMs})
           << '\n';
    }
    if (checksums_) checksums_->flush();
    writeRecording();
    transport_.detach();
    if (lobby_) lobby_->detach();
    ticker_.stop();
    // The match is over: its port goes back to the router.
    mapping_.reset();
    QCoreApplication::exit(status);
  }

  const MatchOptions& options_;
  const MatchScript& script_;
  std::ostream* checksums_;
  std::int64_t checksumsWritten_ = 0;
  std::ofstream* record_;
  online::MatchRecording recording_;
  std::ostream& out_;
  std::ostream& err_;
  net::UdpTransport transport_;
  std::unique_ptr<LobbyPath> lobby_;  // a path found through the lobby, in place of the UDP transport
  std::unique_ptr<online::Session> session_;
  std::unique_ptr<portmap::PortMapping> mapping_;
  QElapsedTimer clock_;
  QTimer ticker_;
  std::int64_t startNs_ = 0;
  std::int64_t framesDone_ = 0;
  bool running_ = false;
  std::int64_t runningSinceNs_ = 0;
  long long scriptFrame_ = 0;
  bool inputHeld_ = false;
  std::int64_t target_ = 0;
  std::optional<std::uint64_t> targetChecksum_;
  std::optional<std::int64_t> lingerSinceMs_;
  int status_ = -1;
};

}  // namespace

int playOnline(int argc, char** argv, const MatchOptions& options, std::ostream& out, std::ostream& err) {
  // A bad script is refused before anything goes on the network.
  std::ifstream file;
  if (const auto why = script::openScriptFile(options.scriptPath, file)) {
    err << script::cannotRead(options.scriptPath, *why) << '\n';
    return kMatchBadScript;
  }
  auto read = readMatchScript(file);
  if (const auto* error = std::get_if<std::string>(&read)) {
    err << options.scriptPath << ": " << *error << '\n';
    return kMatchBadScript;
  }
  const MatchScript script = std::get<MatchScript>(std::move(read));
  std::ofstream checksums;
  if (!options.checksumsPath.empty()) {
    checksums.open(options.checksumsPath, std::ios::trunc);
    if (!checksums) {
      err << "vantorra-sim: cannot write the checksums to " << options.checksumsPath << ": " << std::strerror(errno)
          << '\n';
      return kMatchBadScript;
    }
  }

  // So is a recording that could not be written.
  std::ofstream record;
  if (!options.recordPath.empty()) {
    record.open(options.recordPath, std::ios::trunc);
    if (!record) {
      err << "vantorra-sim: cannot write the recording to " << options.recordPath << ": " << std::strerror(errno)
          << '\n';
      // A refused command line leaves no file behind.
      if (checksums.is_open()) std::remove(options.checksumsPath.c_str());
      return kMatchBadScript;
    }
  }

  QCoreApplication app(argc, argv);
  Match match(options, script, checksums.is_open() ? &checksums : nullptr, record.is_open() ? &record : nullptr, out,
              err);
  if (const auto status = match.start()) return *status;
  const net::StopSignals stopSignals([&match] { match.stop(); });
  QCoreApplication::exec();
  return match.status();
}

}  // namespace vantorra::sim
