#pragma once

#include <QLabel>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/match.h"
#include "shell/host/driver.h"
#include "shell/host/host_loop.h"
#include "shell/input/input_path.h"
#include "shell/options/command_line.h"
#include "shell/view/game_windows.h"

namespace vantorra::shell {

// What drives the window's game in a match: the match's session plays both
// fighters' inputs, the local player's from the keyboard (either key set), the
// controllers and the buttons of their own, at 60 frames a second. Until the
// handshake ends a small window says whom it waits for; over the fight a line
// says what holds the match up or who started the round.
class MatchDriver : public Driver {
 public:
  explicit MatchDriver(const OnlineOptions& options);
  ~MatchDriver() override;

  // The game both machines play.
  game::Game& game() { return match_.session().game(); }
  online::Session& session() { return match_.session(); }

  // The window's parts the match plays in, before start(). The sounds hear each frame the game moved on.
  void attach(GameWindows& windows, HostLoop& loop, InputPath& input, FightSounds sounds);
  // Starts waiting or joining: an outcome at once when it cannot (a port in use).
  std::optional<MatchOutcome> start() override;
  // One turn of the window's loop: the frames due.
  void frame() override;
  // The session takes the keys itself, with the frame they play in.
  void keysArrived() override {}
  // A click on a button of the game: only the local player's own buttons play.
  void click(stage::CommandButton& button) override;
  // Escape or Pause over the fight: a match cannot stand still for one player. Refused, and told why.
  bool pauseAllowed(bool paused) override;
  // The window's close box or a signal: the match ends for both, and the program.
  void close() override;

  // Why the event loop was told to end.
  const MatchOutcome& outcome() const { return outcome_; }
  bool finished() const { return finished_; }
  // What the fight screen says over the match now ("The connection is interrupted"), or nothing.
  QString status() const { return status_ == nullptr || status_->isHidden() ? QString() : status_->text(); }

 private:
  void showRouter(const QString& line);
  void playFrames(const std::function<void()>& stepped);
  // The match stands still at the frame asked for with --hold-at.
  bool holding() const { return options_.holdAtFrame && match_.session().currentFrame() >= *options_.holdAtFrame; }
  online::Input localInput();
  void confirmed(const online::ConfirmedFrame& frame);
  void tell(const QString& notice);
  void showStatus();
  void followResult();
  void ended(const match::Ending& ending);
  void finish(MatchOutcome outcome);
  void saveDesync();

  OnlineOptions options_;
  match::Match match_;
  GameWindows* windows_ = nullptr;
  HostLoop* loop_ = nullptr;
  InputPath* input_ = nullptr;
  FightSounds sounds_;
  bool heard_ = false;  // the game is launched and listened to
  QLabel waiting_;      // before the match: whom it waits for, where the guest sends
  QString waitingText_;
  QLabel* status_ = nullptr;  // over the fight screen: waiting, interrupted, who started the round
  std::vector<online::Button> clicks_;
  bool acknowledging_ = false;  // the player closed the result box; the ack goes with the next frame
  bool acknowledged_ = false;   // for the result that waits now
  bool started_ = false;
  bool heldAndConfirmed_ = false;
  QString notice_;  // a line shown for a while: why a pause was refused, who started the round
  std::int64_t noticeUntilMs_ = 0;
  QString lastStatus_;
  bool finished_ = false;
  MatchOutcome outcome_;
};

}  // namespace vantorra::shell
