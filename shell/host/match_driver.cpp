#include "shell/host/match_driver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <iostream>

#include "shell/session/recording_folder.h"

namespace vantorra::shell {
namespace {

// How long a notice stays over the fight.
constexpr std::int64_t kNoticeMs = 3000;

match::Settings settingsFor(const OnlineOptions& options) {
  match::Settings settings;
  settings.hosting = options.hosting;
  settings.port = options.port;
  settings.destination = options.destination;
  settings.portMapping = options.portMapping;
  return settings;
}

// This machine's addresses a guest may join, loopback left out.
QString ownAddresses() {
  QStringList addresses;
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.isLoopback() || address.isLinkLocal()) continue;
    addresses << address.toString();
  }
  return addresses.isEmpty() ? QStringLiteral("(no network address)") : addresses.join(QStringLiteral(", "));
}

void writeFile(const QString& path, const std::string& text, std::vector<std::string>& saved) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size())) {
    saved.push_back(path.toStdString());
  } else {
    std::cerr << "vantorra: cannot write " << path.toStdString() << '\n';
  }
}

// The fighter's button a player may not click: each hands only their own fighter to the computer.
online::Button otherCpuButton(online::Player player) {
  return player == online::Player::One ? online::Button::Player2CPU : online::Button::Player1CPU;
}

}  // namespace

MatchDriver::MatchDriver(const OnlineOptions& options) : options_(options), match_(settingsFor(options)) {
  waiting_.setWindowTitle(QStringLiteral("Vantorra"));
  waiting_.setMargin(24);
  match_.onRouter = [this](const std::string& line) { showRouter(QString::fromStdString(line)); };
  match_.onRouterTrouble = [](const std::string& line) { std::cerr << "vantorra: " << line << '\n'; };
  match_.onConfirmed = [this](const online::ConfirmedFrame& frame) { confirmed(frame); };
  match_.onEnded = [this](const match::Ending& ending) { ended(ending); };
}

MatchDriver::~MatchDriver() {
  match_.onEnded = nullptr;
  match_.onConfirmed = nullptr;
}

void MatchDriver::attach(GameWindows& windows, HostLoop& loop, InputPath& input, FightSounds sounds) {
  windows_ = &windows;
  loop_ = &loop;
  input_ = &input;
  sounds_ = std::move(sounds);
  status_ = new QLabel(&windows.fight());
  status_->setStyleSheet(QStringLiteral("background: #ffffe0; color: black; padding: 2px;"));
  status_->hide();
  // The other player's fighter is theirs to hand to the computer: their button takes no click here. It
  // keeps its look, so that both machines show the same picture of the same frame.
  const std::string_view other = online::objectName(otherCpuButton(match_.session().localPlayer()));
  if (QWidget* button = windows.fight().button(other)) {
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setFocusPolicy(Qt::NoFocus);
  }
}

std::optional<MatchOutcome> MatchDriver::start() {
  if (options_.hosting) {
    waitingText_ = QStringLiteral("Waiting for a player on port %1\nThis machine's addresses: %2")
                       .arg(options_.port)
                       .arg(ownAddresses());
    // The router is asked on a thread of its own: the window shows and plays meanwhile, and its answer
    // (the address to give the other player, or why there is none) joins the waiting window's text.
    if (options_.portMapping)
      waiting_.setText(waitingText_ + QStringLiteral("\nAsking the router to forward port %1...").arg(options_.port));
  } else {
    waiting_.setText(QStringLiteral("Joining %1...")
                         .arg(QString::fromStdString(options_.destination.host) + QLatin1Char(':') +
                              QString::number(options_.destination.port)));
  }
  if (const auto cannot = match_.start()) return MatchOutcome{cannot->exitStatus(), cannot->message};
  waiting_.show();
  loop_->start();
  return std::nullopt;
}

void MatchDriver::showRouter(const QString& line) {
  std::cerr << "vantorra: " << line.toStdString() << '\n';
  waiting_.setText(waitingText_ + QLatin1Char('\n') + line);
  // The window takes the width of its longest line, which adjustSize() would cut at two thirds of a small screen.
  waiting_.ensurePolished();
  waiting_.resize(waiting_.sizeHint());
}

void MatchDriver::close() {
  match_.leave();
  match_.end({match::Outcome::Played, online::EndReason::LocalExit, ""});
}

void MatchDriver::click(stage::CommandButton& button) {
  const auto id = online::buttonNamed(button.name());
  if (!id || *id == otherCpuButton(match_.session().localPlayer())) return;
  clicks_.push_back(*id);
}

bool MatchDriver::pauseAllowed(bool paused) {
  if (paused) {
    tell(QStringLiteral("A match cannot pause: the other player plays on"));
    showStatus();
  }
  return false;
}

void MatchDriver::tell(const QString& notice) {
  notice_ = notice;
  noticeUntilMs_ = match_.nowMs() + kNoticeMs;
}

void MatchDriver::frame() {
  // The session launches the game as the handshake ends: the fight is listened to from there.
  if (!heard_ && match_.session().state() != online::State::Synchronising) {
    heard_ = true;
    sounds_.listenFromHere();
  }
  if (finished_) return;
  if (!match_.started()) {
    loop_->standStill();
    return;
  }
  if (!started_) {
    // The handshake ended: both machines play from the game's launch at frame 0.
    started_ = true;
    waiting_.hide();
  }
  playFrames(sounds_.heard);
  if (finished_) return;
  followResult();
  showStatus();
  windows_->sync();
}

void MatchDriver::playFrames(const std::function<void()>& stepped) {
  if (holding()) {
    localInput();  // what the player does now plays no part
    match_.standStill();
    if (!finished_ && !heldAndConfirmed_ && match_.session().confirmedFrame() >= *options_.holdAtFrame) {
      heldAndConfirmed_ = true;
      std::cerr << "vantorra: the match stands still at frame " << *options_.holdAtFrame << ", confirmed\n";
    }
    return;
  }
  for (int steps = loop_->stepsDue(); steps > 0 && !holding(); --steps) {
    // While this side waits, the session keeps what the player did for the next frame that plays.
    match_.frame(localInput());
    if (finished_ || match_.session().waitingForPeer()) return;
    if (stepped) stepped();
  }
}

online::Input MatchDriver::localInput() {
  online::Input input;
  for (const KeyAction& action : input_->state().take()) {
    if (action.down)
      input.keyDown(action.keyCode);
    else
      input.keyUp(action.keyCode);
  }
  for (const online::Button button : clicks_) input.click(button);
  clicks_.clear();
  if (acknowledging_) {
    input.acknowledged = true;
    acknowledging_ = false;
  }
  return input;
}

// A round started by the other player's click on FIGHT is told over the fight, with who it was.
void MatchDriver::confirmed(const online::ConfirmedFrame& frame) {
  const online::Player local = match_.session().localPlayer();
  const bool player1 = frame.player1.clicked(online::Button::Fight);
  const bool player2 = frame.player2.clicked(online::Button::Fight);
  if ((player1 && local != online::Player::One) || (player2 && local != online::Player::Two))
    tell(QStringLiteral("Player %1 started the round").arg(player1 ? 1 : 2));
}

void MatchDriver::followResult() {
  const stage::Stage& stage = match_.session().game().stage();
  if (!stage.messageWaiting()) {
    // A result predicted and rolled back, or acknowledged by both: its box goes.
    acknowledged_ = false;
    if (ResultBox* box = windows_->resultBox()) box->close();
    return;
  }
  if (windows_->resultBox() || acknowledged_) return;
  // The box does not stop the match: the other player's frames keep coming while it is open.
  windows_->showResult(stage.waitingMessage(), [this] {
    if (!match_.session().game().stage().messageWaiting()) return;
    acknowledging_ = true;
    acknowledged_ = true;
  });
}

void MatchDriver::showStatus() {
  const online::Session& session = match_.session();
  QString text;
  if (session.state() == online::State::Interrupted) {
    text = QStringLiteral("The connection is interrupted");
  } else if (!notice_.isEmpty() && match_.nowMs() < noticeUntilMs_) {
    text = notice_;
  } else if (!heldAndConfirmed_ && (session.waitingForPeer() || session.waitingForPeerAcknowledgement())) {
    text = QStringLiteral("Waiting for the other player");
  }
  // Told on standard error too, once each time it changes.
  if (text != lastStatus_ && !text.isEmpty()) std::cerr << "vantorra: " << text.toStdString() << '\n';
  lastStatus_ = text;
  if (text.isEmpty()) {
    status_->hide();
    return;
  }
  status_->setText(text);
  status_->adjustSize();
  status_->move(4, 4);
  status_->show();
  status_->raise();
}

void MatchDriver::ended(const match::Ending& ending) {
  MatchOutcome outcome{ending.exitStatus(), ending.message};
  outcome.shownInWindow = started_;
  outcome.backToLocalGame = ending.playOnLocally();
  if (ending.reason == online::EndReason::Desync) saveDesync();
  finish(outcome);
}

void MatchDriver::saveDesync() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/desyncs");
  QDir().mkpath(folder);
  const QString stem = folder + QLatin1Char('/') + QString::number(QDateTime::currentMSecsSinceEpoch());
  std::vector<std::string> saved;
  writeFile(stem + QStringLiteral("-match.sim"), match_.recording().script(), saved);
  if (const auto& report = match_.session().desync()) {
    writeFile(stem + QStringLiteral("-last-agreed-frame-%1.txt").arg(report->lastAgreedFrame), report->lastAgreedDump,
              saved);
    writeFile(stem + QStringLiteral("-first-differing-frame-%1.txt").arg(report->firstDifferingFrame),
              report->firstDifferingDump, saved);
  }
  outcome_.savedFiles = saved;
}

void MatchDriver::finish(MatchOutcome outcome) {
  if (finished_) return;
  finished_ = true;
  outcome.savedFiles = std::move(outcome_.savedFiles);
  outcome_ = std::move(outcome);
  // An online match is kept like a local round, both players' inputs in it.
  if (started_ && match_.recording().frames() > 0) {
    QString error;
    if (RecordingFolder(defaultRecordingFolder()).save(match_.recording().script(), error).isEmpty())
      std::cerr << "vantorra: the match is not recorded: " << error.toStdString() << '\n';
  }
  if (loop_ != nullptr) loop_->stop();
  waiting_.hide();
  if (windows_ != nullptr) windows_->close();
  QCoreApplication::exit(outcome_.exitStatus);
}

}  // namespace vantorra::shell
