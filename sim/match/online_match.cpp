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

#include "match/match.h"
#include "net/lobby_transport.h"
#include "net/stop_signals.h"
#include "net/udp_transport.h"
#include "online/protocol.h"
#include "script/script_file.h"
#include "sim/match/match_counters.h"
#include "sim/match/match_script.h"

namespace vantorra::sim {
namespace {

constexpr std::int64_t kNsPerFrame = 1'000'000'000 / 60;
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
// After a stall the frames owed are dropped past this many, not raced through.
constexpr std::int64_t kMostFramesAtOnce = 4;
// How long a side that printed its confirmed frame stays, so its acknowledgements reach the other.
constexpr std::int64_t kLingerMs = 1'000;

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

match::Settings settingsFor(const MatchOptions& options, std::int64_t recordBefore) {
  match::Settings settings;
  settings.hosting = options.hosting;
  settings.port = options.port;
  settings.destination = options.destination;
  settings.inputDelay = options.inputDelay;
  settings.portMapping = options.portMapping;
  settings.recordBefore = recordBefore;
  return settings;
}

// The way to the other machine: through the lobby, saying the room's code and
// the path chosen as they come; or UDP, straight to the host's address.
std::unique_ptr<net::Transport> transportFor(const MatchOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.lobbyUrl.empty()) {
    auto lobby = std::make_unique<net::LobbyTransport>(QUrl(QString::fromStdString(options.lobbyUrl)), options.hosting,
                                                       QString::fromStdString(options.roomCode));
    lobby->onRoom = [&out](const std::string& code) { out << "room " << code << std::endl; };
    lobby->onPath = [&out, &err](bool relayed, const std::string& how) {
      out << "path " << (relayed ? "relayed" : "direct") << std::endl;
      err << "vantorra-sim: path " << how << std::endl;
    };
    lobby->onNotice = [&err](const std::string& line) { err << "vantorra-sim: " << line << std::endl; };
    return lobby;
  }
  // One byte past the largest packet: a larger datagram is cut, and refused as malformed all the same.
  constexpr std::size_t readSize = online::kLargestPacket + 1;
  if (options.hosting) return std::make_unique<net::UdpTransport>(options.port, readSize);
  return std::make_unique<net::UdpTransport>(options.destination, readSize);
}

// The runner's side of the match: the script's inputs at 60 frames a second
// until both sides confirmed its last frame, or the match ends otherwise.
class ScriptedSide {
 public:
  ScriptedSide(const MatchOptions& options, const MatchScript& script, std::ostream* checksums, std::ofstream* record,
               std::ostream& out, std::ostream& err)
      : options_(options),
        script_(script),
        checksums_(checksums),
        record_(record),
        out_(out),
        err_(err),
        // The game at the start of this frame holds every input of the script.
        target_(script.frames() + options.inputDelay),
        match_(settingsFor(options, target_), transportFor(options, out, err)) {
    clock_.start();
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setSingleShot(true);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    // Through the lobby no router is asked for a port.
    if (options.lobbyUrl.empty()) match_.onRouter = [this](const std::string& line) { out_ << line << std::endl; };
    match_.onRouterTrouble = [this](const std::string& line) { err_ << "vantorra-sim: " << line << '\n'; };
    match_.onEnded = [this](const match::Ending& ending) { ended(ending); };
  }

  // Starts the match; the event loop then plays it. A status at once if it cannot start.
  std::optional<int> start() {
    if (const auto cannot = match_.start()) {
      err_ << "vantorra-sim: " << cannot->message << '\n';
      return cannot->exitStatus();
    }
    if (options_.hosting && options_.lobbyUrl.empty())
      err_ << "vantorra-sim: waiting for a player on port " << options_.port << '\n';
    schedule();
    return std::nullopt;
  }

  int status() const { return status_; }

  // SIGTERM or Ctrl+C: the other side hears goodbye, and the router gets its port back.
  void stop() { match_.stop(); }

 private:
  void schedule() {
    const std::int64_t next = startNs_ + (framesDone_ + 1) * kNsPerFrame;
    const std::int64_t waitMs = std::max<std::int64_t>(0, (next - clock_.nsecsElapsed()) / 1'000'000);
    ticker_.start(static_cast<int>(waitMs));
  }

  void tick() {
    if (status_ >= 0) return;
    if (!match_.started()) {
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
    online::Session& session = match_.session();
    // While this side waits, the session keeps what it was given for the next frame that plays: the
    // script's next frame waits too, so each frame of the script is one frame of the game.
    online::Input input;
    if (!inputHeld_ && scriptFrame_ < script_.frames()) input = script_.inputAt(scriptFrame_);
    // The runner's player acknowledges a result at once, once.
    input.acknowledged =
        session.game().stage().messageWaiting() && !session.waitingForPeerAcknowledgement() && !inputHeld_;
    match_.frame(input);
    if (status_ >= 0) return;
    inputHeld_ = session.waitingForPeer();
    if (!inputHeld_) ++scriptFrame_;
    writeChecksums(session);
    if (!targetChecksum_ && session.confirmedFrame() >= target_) targetChecksum_ = session.checksumAt(target_);
    if (targetChecksum_ && !lingerSinceMs_ && session.confirmedByBoth() >= target_) {
      printConfirmed();
      lingerSinceMs_ = match_.nowMs();
    }
    if (lingerSinceMs_ && match_.nowMs() - *lingerSinceMs_ >= kLingerMs) {
      match_.leave();
      match_.end({match::Outcome::Played, online::EndReason::LocalExit, ""});
    }
  }

  // The recording stops at the frame this side prints: both games stand there alike.
  void writeRecording() {
    if (record_ == nullptr || !running_) return;
    *record_ << match_.recording().script() << std::flush;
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

  // How the runner reads the match's ending: the other side leaving once both confirmed the script's
  // last frame makes the match whole; a desync tells where the games parted.
  void ended(match::Ending ending) {
    const online::Session& session = match_.session();
    if (ending.reason == online::EndReason::Desync) {
      if (const auto& report = session.desync()) {
        ending.message += " (frame " + std::to_string(report->firstDifferingFrame) + ": here " +
                          hex(report->localChecksum) + ", there " + hex(report->remoteChecksum) + ")";
      }
    }
    if (ending.reason == online::EndReason::PeerExit && targetChecksum_) {
      if (!lingerSinceMs_) printConfirmed();
      ending = {match::Outcome::Played, ending.reason, ""};
    }
    finish(ending);
  }

  void finish(const match::Ending& ending) {
    if (status_ >= 0) return;
    status_ = ending.exitStatus();
    if (!ending.message.empty()) err_ << "vantorra-sim: " << ending.message << '\n';
    const online::Session& session = match_.session();
    const double seconds = running_ ? double(clock_.nsecsElapsed() - runningSinceNs_) / kNsPerSecond : 0.0;
    err_ << countersLine({session.counters(), session.currentFrame(), seconds, match_.droppedForeign(),
                          session.quality().roundTripMs})
         << '\n';
    if (checksums_) checksums_->flush();
    writeRecording();
    ticker_.stop();
    QCoreApplication::exit(status_);
  }

  const MatchOptions& options_;
  const MatchScript& script_;
  std::ostream* checksums_;
  std::int64_t checksumsWritten_ = 0;
  std::ofstream* record_;
  std::ostream& out_;
  std::ostream& err_;
  std::int64_t target_ = 0;
  match::Match match_;
  QElapsedTimer clock_;
  QTimer ticker_;
  std::int64_t startNs_ = 0;
  std::int64_t framesDone_ = 0;
  bool running_ = false;
  std::int64_t runningSinceNs_ = 0;
  long long scriptFrame_ = 0;
  bool inputHeld_ = false;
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
    return match::exitStatus(match::Outcome::Refused);
  }
  auto read = readMatchScript(file);
  if (const auto* error = std::get_if<std::string>(&read)) {
    err << options.scriptPath << ": " << *error << '\n';
    return match::exitStatus(match::Outcome::Refused);
  }
  const MatchScript script = std::get<MatchScript>(std::move(read));
  std::ofstream checksums;
  if (!options.checksumsPath.empty()) {
    checksums.open(options.checksumsPath, std::ios::trunc);
    if (!checksums) {
      err << "vantorra-sim: cannot write the checksums to " << options.checksumsPath << ": " << std::strerror(errno)
          << '\n';
      return match::exitStatus(match::Outcome::Refused);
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
      return match::exitStatus(match::Outcome::Refused);
    }
  }

  QCoreApplication app(argc, argv);
  ScriptedSide side(options, script, checksums.is_open() ? &checksums : nullptr, record.is_open() ? &record : nullptr,
                    out, err);
  if (const auto status = side.start()) return *status;
  const net::StopSignals stopSignals([&side] { side.stop(); });
  QCoreApplication::exec();
  return side.status();
}

}  // namespace vantorra::sim
