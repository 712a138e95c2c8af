#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "match/ending.h"
#include "net/address.h"
#include "net/transport.h"
#include "online/match_recording.h"
#include "online/session.h"
#include "portmap/port_mapping.h"

namespace vantorra::match {

// A guest that has not met its host within this long gives up.
inline constexpr std::int64_t kJoinTimeoutMs = 10'000;
// How often the session hears the time and the datagrams that came, between frames too.
inline constexpr int kPollIntervalMs = 10;

struct Settings {
  bool hosting = true;
  std::uint16_t port = net::kDefaultPort;  // the host's port
  net::Destination destination;            // the guest's host
  int inputDelay = 2;
  bool portMapping = true;  // the host asks the router to forward its port
  // Frames from this one on are not recorded (the runner stops at the frame it prints); none: every frame.
  std::optional<std::int64_t> recordBefore;
};

// The session's settings for a side of a match: its role, a fresh nonce, this
// game's version, the input delay and the join timeout.
online::Settings sessionSettings(const Settings& settings);

// One online match, whichever door plays it: the transport to the other
// machine, the session on it, the host's port forwarded by the router, the
// recording of every confirmed frame and how the match ended. The door hands
// it its player's input once a frame and shows what it tells; the match
// itself hears the datagrams and the time every 10 ms.
class Match : private online::Link {
 public:
  // Over UDP, the host on its port, the guest to its destination.
  explicit Match(const Settings& settings);
  // Over the transport given.
  Match(const Settings& settings, std::unique_ptr<net::Transport> transport);
  ~Match() override;
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // Starts waiting or joining: the ending at once when it cannot (a port in use).
  std::optional<Ending> start();

  // One frame with the local player's input. Records what was confirmed.
  void frame(const online::Input& input);
  // No frame: what a late input calls for is rolled back and confirmed.
  void standStill();
  // The local player leaves: the other side hears goodbye, and the match ends as played.
  void leave();
  // A signal stopped the match: the other side hears goodbye.
  void stop();
  // Ends the match now (the door refused it, or found it whole): the first ending stays.
  void end(Ending ending);

  online::Session& session() { return *session_; }
  const online::Session& session() const { return *session_; }
  bool hosting() const { return settings_.hosting; }
  // The handshake ended: the match is played.
  bool started() const { return started_; }
  const std::optional<Ending>& ending() const { return ending_; }
  const online::MatchRecording& recording() const { return recording_; }
  // Milliseconds since the match was made.
  std::int64_t nowMs() const { return clock_.elapsed(); }
  // Datagrams from someone other than the peer, dropped.
  std::int64_t droppedForeign() const { return droppedForeign_; }
  // A second guest's hellos, answered "full".
  std::int64_t refusedFull() const { return refusedFull_; }
  // Where the guest sends ("192.0.2.1:7500"), as it is known so far.
  std::string destinationText() const { return transport_->destinationText(); }

  // What the router said of the host's port, in one line; and a renewal that failed later.
  std::function<void(const std::string&)> onRouter;
  std::function<void(const std::string&)> onRouterTrouble;
  // The handshake ended: both machines play from the game's launch at frame 0.
  std::function<void()> onStarted;
  // Every frame once both players' inputs of it are certain, in order.
  std::function<void(const online::ConfirmedFrame&)> onConfirmed;
  // The match ended, once: the port is back with the router, the transport quiet.
  std::function<void(const Ending&)> onEnded;

 private:
  void send(std::span<const std::uint8_t> bytes) override;
  void poll();
  void read();
  void hear(const net::Received& datagram);
  void refuseAsFull(const net::Received& datagram);
  void mapPort();
  void recordConfirmed();
  // After anything that may end the session: the ending, once.
  void follow();

  Settings settings_;
  std::unique_ptr<net::Transport> transport_;
  std::unique_ptr<online::Session> session_;
  std::unique_ptr<portmap::PortMapping> mapping_;
  online::MatchRecording recording_;
  QElapsedTimer clock_;
  QTimer poller_;
  QObject context_;
  bool polling_ = false;
  bool started_ = false;
  // The peer: the guest's host from the start, the host's guest once the handshake ended.
  std::optional<net::Peer> peer_;
  // Before a guest is taken, the host answers whoever spoke last.
  std::optional<net::Peer> replyTo_;
  std::int64_t refusalSecond_ = -1;
  int refusalsThisSecond_ = 0;
  std::int64_t droppedForeign_ = 0;
  std::int64_t refusedFull_ = 0;
  std::optional<Ending> ending_;
};

}  // namespace vantorra::match
