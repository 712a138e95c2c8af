#pragma once

#include <QLabel>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/udp_transport.h"
#include "online/match_recording.h"
#include "online/session.h"
#include "portmap/port_mapping.h"
#include "shell/host/host_loop.h"
#include "shell/input/input_path.h"
#include "shell/options/command_line.h"
#include "shell/view/game_windows.h"

namespace vantorra::shell {

// How an online match ended, for the program that ran it.
struct MatchOutcome {
  int exitStatus = 0;
  std::string message;                  // for the player; empty: none
  bool shownInWindow = false;           // the match had started: the message goes in a box
  bool backToLocalGame = false;         // the program goes on with a game on this machine
  std::vector<std::string> savedFiles;  // the recording and dumps written after a desync
};

// The game played against another machine: the session plays both fighters'
// inputs, the local player's from the keyboard (either key set) and the
// controllers, and this host drives it at 60 frames a second and paints its
// game. Until the handshake ends a small window says whom it waits for.
class OnlineShell {
 public:
  OnlineShell(const OnlineOptions& options, bool holdBackReleases, RepeatTiming repeatTiming);
  ~OnlineShell();

  // Starts waiting or joining: an outcome at once when it cannot (a port in use).
  std::optional<MatchOutcome> start();
  // Why the event loop was told to end.
  const MatchOutcome& outcome() const { return outcome_; }
  bool finished() const { return finished_; }
  // What the fight screen says over the match now ("The connection is interrupted"), or nothing.
  QString status() const { return status_->isHidden() ? QString() : status_->text(); }
  online::Session& session() { return *session_; }

  void setZoom(int zoom);
  void usePads(std::unique_ptr<GamePads> pads) { input_.usePads(std::move(pads)); }
  // The window's close box or a signal: the match ends for both, and the program.
  void close();

 private:
  void mapPort();
  void showRouter(const QString& line);
  void frame();
  void playFrames();
  // The match stands still at the frame asked for with --hold-at.
  bool holding() const { return options_.holdAtFrame && session_->currentFrame() >= *options_.holdAtFrame; }
  online::Input localInput();
  void showStatus();
  void followResult();
  void ended();
  void finish(MatchOutcome outcome);
  void recordConfirmed();
  void saveDesync();

  OnlineOptions options_;
  net::UdpTransport transport_;
  std::unique_ptr<online::Session> session_;
  std::unique_ptr<GameWindows> windows_;
  std::unique_ptr<portmap::PortMapping> mapping_;  // the host's port forwarded by the router while the match runs
  QLabel waiting_;                                 // before the match: whom it waits for, where the guest sends
  QString waitingText_;
  QLabel* status_ = nullptr;  // over the fight screen: waiting, interrupted
  HostLoop loop_;
  InputPath input_;
  int zoom_ = 1;
  std::vector<online::Button> clicks_;
  bool acknowledging_ = false;        // the player closed the result box; the ack goes with the next frame
  bool acknowledged_ = false;         // for the result that waits now
  online::MatchRecording recording_;  // the confirmed frames
  bool started_ = false;
  bool heldAndConfirmed_ = false;
  QString lastStatus_;
  bool finished_ = false;
  MatchOutcome outcome_;
};

// Plays one online match in its own windows: the outcome's message is on
// standard error, and in a box when the match had started.
MatchOutcome playMatch(const OnlineOptions& options, bool holdBackReleases, RepeatTiming repeatTiming, int zoom);

}  // namespace vantorra::shell
