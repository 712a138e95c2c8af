/*
 * Runs an online match in the game's window: a UDP transport carries the session, a host loop
 * paces frames, and keys and button clicks become each frame's local input. Until the handshake
 * ends, a small window shows this machine's addresses or the address being joined, plus the
 * router's answer when hosting. After that, each frame plays the steps due, records confirmed
 * frames, follows the result box and shows a status line. A transport failure, the session ending
 * or close() all lead to finish(), which saves the recording, gives the port back, closes the
 * windows and ends the event loop.
 */
#include "shell/host/online_shell.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <iostream>

#include "game/readable.h"
#include "net/stop_signals.h"
#include "net/version.h"
#include "portmap/upnp_gateway.h"
#include "shell/session/recording_folder.h"

namespace vantorra::shell {
namespace {

// Exit statuses when the match could not be played.
constexpr int kMatchFailed = 4;

// Each shell gets a fresh random nonce; the role follows whether this side hosts.
online::Settings settingsFor(const OnlineOptions& options) {
  online::Settings settings;
  settings.role = options.hosting ? online::Role::Host : online::Role::Guest;
  settings.nonce = net::randomNonce();
  settings.gameVersion = net::gameVersion();
  return settings;
}

// This machine's addresses a guest may join, loopback left out.
QString ownAddresses() {
  QStringList addresses;
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.isLoopback() || address.isLinkLocal()) continue;
    addresses << address.toString();
  }
  // With no address left, the text says so instead of showing an empty list.
  return addresses.isEmpty() ? QStringLiteral("(no network address)") : addresses.join(QStringLiteral(", "));
}

// A path is listed as saved only when the file opened and every byte was written; otherwise
// standard error is told and the list is unchanged.
void writeFile(const QString& path, const std::string& text, std::vector<std::string>& saved) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size())) {
    saved.push_back(path.toStdString());
  } else {
    std::cerr << "vantorra: cannot write " << path.toStdString() << '\n';
  }
}

}  // namespace

// Each initialiser uses earlier ones: the windows draw the session's stage, and the input path
// takes the fight window's key receiver and the loop's clock.
OnlineShell::OnlineShell(const OnlineOptions& options, bool holdBackReleases, RepeatTiming repeatTiming)
    : options_(options),
      session_(std::make_unique<online::Session>(settingsFor(options), transport_)),
      windows_(std::make_unique<GameWindows>(session_->game().stage())),
      loop_([this] { frame(); }),
      input_(windows_->fight().keyReceiver(), loop_.clock(), holdBackReleases, repeatTiming, [] {}) {
  windows_->onClick = [this](stage::CommandButton& button) {
    // Names that are not match buttons are dropped; the rest wait in clicks_ for the next frame's
    // input.
    if (const auto id = online::buttonNamed(button.name())) clicks_.push_back(*id);
  };
  windows_->onClose = [this] { close(); };
  status_ = new QLabel(&windows_->fight());
  status_->setStyleSheet(QStringLiteral("background: #ffffe0; color: black; padding: 2px;"));
  status_->hide();
  waiting_.setWindowTitle(QStringLiteral("Vantorra"));
  waiting_.setMargin(24);
  QObject::connect(&transport_, &net::UdpTransport::failed, [this](const QString& message) {
    finish({kMatchFailed, message.toStdString()});
  });
  // A guest attaches the session only once its destination is resolved; the host attaches in
  // start(), right after listening.
  QObject::connect(&transport_, &net::UdpTransport::resolved, [this] { transport_.attach(*session_); });
}

OnlineShell::~OnlineShell() { transport_.detach(); }

std::optional<MatchOutcome> OnlineShell::start() {
  if (options_.hosting) {
    // The listen failure's reason becomes the outcome's message, and no window is shown.
    if (const auto why = transport_.listen(options_.port)) return MatchOutcome{kMatchFailed, *why};
    transport_.attach(*session_);
    waitingText_ = QStringLiteral("Waiting for a player on port %1\nThis machine's addresses: %2")
                       .arg(options_.port)
                       .arg(ownAddresses());
    mapPort();
  } else {
    transport_.join(options_.destination);
    waiting_.setText(QStringLiteral("Joining %1...")
                         .arg(QString::fromStdString(options_.destination.host) + QLatin1Char(':') +
                              QString::number(options_.destination.port)));
  }
  waiting_.show();
  loop_.start();
  return std::nullopt;
}

// The router is asked on a thread of its own: the window shows and plays meanwhile, and its answer
// (the address to give the other player, or why there is none) joins the waiting window's text.
void OnlineShell::mapPort() {
  // With mapping off, the router line still appears, describing the Off outcome for this port.
  if (!options_.portMapping)
    return showRouter(QString::fromStdString(portmap::describe({portmap::Outcome::Kind::Off, options_.port})));
  waiting_.setText(waitingText_ + QStringLiteral("\nAsking the router to forward port %1...").arg(options_.port));
  // Kept in mapping_ for the whole match; finish() resets it, which gives the port back.
  mapping_ = std::make_unique<portmap::PortMapping>(std::make_unique<portmap::UpnpGateway>(), options_.port);
  QObject::connect(mapping_.get(), &portmap::PortMapping::settled, [this](const portmap::Outcome& outcome) {
    showRouter(QString::fromStdString(portmap::describe(outcome)));
  });
  QObject::connect(mapping_.get(), &portmap::PortMapping::renewalFailed,
                   [](const QString& line) { std::cerr << "vantorra: " << line.toStdString() << '\n'; });
  mapping_->start();
}

void OnlineShell::showRouter(const QString& line) {
  std::cerr << "vantorra: " << line.toStdString() << '\n';
  waiting_.setText(waitingText_ + QLatin1Char('\n') + line);
  // The window takes the width of its longest line, which adjustSize() would cut at two thirds of a small screen.
  waiting_.ensurePolished();
  waiting_.resize(waiting_.sizeHint());
}

void OnlineShell::setZoom(int zoom) {
  zoom = windows_->zoomThatFits(zoom);
  zoom_ = zoom;
  windows_->setZoom(zoom);
  // The time spent before this is owed nothing, so the first frames do not race to make it up.
  loop_.standStill();
}

void OnlineShell::close() {
  // The session is left only while it has not ended; either way a close ends with status 0 and no
  // message.
  if (session_->state() != online::State::Ended) session_->leave();
  finish({0, ""});
}

void OnlineShell::frame() {
  if (finished_) return;
  input_.poll();
  switch (session_->state()) {
    // No steps are owed for the handshake's time, so play starts at frame 0 without a backlog.
    case online::State::Synchronising: loop_.standStill(); return;
    case online::State::Ended: return ended();
    default: break;
  }
  if (!started_) {
    // The handshake ended: both machines play from the game's launch at frame 0.
    started_ = true;
    waiting_.hide();
  }
  playFrames();
  // Playing can end the session, so its state is checked again before recording or drawing.
  if (session_->state() == online::State::Ended) return ended();
  recordConfirmed();
  followResult();
  showStatus();
  windows_->sync();
}

void OnlineShell::playFrames() {
  if (holding()) {
    // Keys and clicks are still taken so they do not pile up; the confirmation at the hold frame
    // is told once on standard error.
    localInput();  // what the player does now plays no part
    session_->standStill();
    if (!heldAndConfirmed_ && session_->confirmedFrame() >= *options_.holdAtFrame) {
      heldAndConfirmed_ = true;
      std::cerr << "vantorra: the match stands still at frame " << *options_.holdAtFrame << ", confirmed\n";
    }
    return;
  }
  // Each due step plays one session frame. Steps stop early when the session waits for the peer or
  // ends, and the rest of the backlog is lost, since the pacer has already counted it.
  for (int steps = loop_.stepsDue(); steps > 0 && !holding(); --steps) {
    // While this side waits, the session keeps what the player did for the next frame that plays.
    session_->frame(localInput());
    if (session_->waitingForPeer() || session_->state() == online::State::Ended) return;
  }
}

online::Input OnlineShell::localInput() {
  online::Input input;
  // Every key action, every click and a pending acknowledgement go into this one input and are
  // cleared, so none is sent twice.
  for (const KeyAction& action : input_.state().take()) {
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

void OnlineShell::followResult() {
  const stage::Stage& stage = session_->game().stage();
  if (!stage.messageWaiting()) {
    // A result predicted and rolled back, or acknowledged by both: its box goes.
    acknowledged_ = false;
    if (ResultBox* box = windows_->resultBox()) box->close();
    return;
  }
  // acknowledged_ keeps a box the player closed from opening again while the result still waits
  // for the other side.
  if (windows_->resultBox() || acknowledged_) return;
  // The box does not stop the match: the other player's frames keep coming while it is open.
  windows_->showResult(stage.waitingMessage(), [this] {
    // A click after the result has gone sends no acknowledgement.
    if (!session_->game().stage().messageWaiting()) return;
    acknowledging_ = true;
    acknowledged_ = true;
  });
}

void OnlineShell::showStatus() {
  QString text;
  // An interruption outranks waiting; once the hold is confirmed, waiting is no longer shown.
  if (session_->state() == online::State::Interrupted) {
    text = QStringLiteral("The connection is interrupted");
  } else if (!heldAndConfirmed_ && (session_->waitingForPeer() || session_->waitingForPeerAcknowledgement())) {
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
  // Pinned to the fight's top-left corner and raised above the fight's other widgets.
  status_->move(4, 4);
  status_->show();
  status_->raise();
}

void OnlineShell::recordConfirmed() {
  // Taking the frames empties the session's list, so each confirmed frame is added once; ended()
  // calls this again for frames confirmed in the last step.
  for (const online::ConfirmedFrame& confirmed : session_->takeConfirmed()) recording_.add(confirmed);
}

void OnlineShell::ended() {
  recordConfirmed();
  const online::EndReason reason = session_->endReason();
  // Status 4 unless the reason says otherwise: a local exit gives 0; a peer leaving or falling
  // silent gives 4 but plays on locally; a desync gives 3, plays on locally and saves files.
  MatchOutcome outcome{kMatchFailed, std::string(online::describe(reason))};
  outcome.shownInWindow = started_;
  switch (reason) {
    case online::EndReason::LocalExit: outcome.exitStatus = 0; break;
    case online::EndReason::PeerExit:
    case online::EndReason::PeerSilent: outcome.backToLocalGame = true; break;
    case online::EndReason::Desync:
      outcome.exitStatus = 3;
      outcome.backToLocalGame = true;
      // Done before finish(), which carries outcome_.savedFiles over into the final outcome.
      saveDesync();
      break;
    default: break;
  }
  finish(outcome);
}

void OnlineShell::saveDesync() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/desyncs");
  QDir().mkpath(folder);
  // The current time in milliseconds gives each desync its own file names.
  const QString stem = folder + QLatin1Char('/') + QString::number(QDateTime::currentMSecsSinceEpoch());
  std::vector<std::string> saved;
  writeFile(stem + QStringLiteral("-match.sim"), recording_.script(), saved);
  // The two frame dumps are written only when the session has a desync report.
  if (const auto& report = session_->desync()) {
    writeFile(stem + QStringLiteral("-last-agreed-frame-%1.txt").arg(report->lastAgreedFrame), report->lastAgreedDump,
              saved);
    writeFile(stem + QStringLiteral("-first-differing-frame-%1.txt").arg(report->firstDifferingFrame),
              report->firstDifferingDump, saved);
  }
  outcome_.savedFiles = saved;
}

void OnlineShell::finish(MatchOutcome outcome) {
  // Failure, close and the session's end can each reach here; only the first call counts.
  if (finished_) return;
  finished_ = true;
  outcome.savedFiles = std::move(outcome_.savedFiles);
  outcome_ = std::move(outcome);
  // An online match is kept like a local round, both players' inputs in it.
  if (started_ && recording_.frames() > 0) {
    QString error;
    if (RecordingFolder(defaultRecordingFolder()).save(recording_.script(), error).isEmpty())
      std::cerr << "vantorra: the match is not recorded: " << error.toStdString() << '\n';
  }
  loop_.stop();
  // The match is over: its port goes back to the router.
  mapping_.reset();
  waiting_.hide();
  windows_->close();
  // The event loop ends with the outcome's status, which playMatch reads back through outcome().
  QCoreApplication::exit(outcome_.exitStatus);
}

MatchOutcome playMatch(const OnlineOptions& options, bool holdBackReleases, RepeatTiming repeatTiming, int zoom) {
  OnlineShell shell(options, holdBackReleases, repeatTiming);
  // The zoom is set before start(), so the window opens at a size that fits.
  shell.setZoom(zoom);
  shell.usePads(std::make_unique<GamePads>(std::cerr));
  MatchOutcome outcome;
  if (const auto failed = shell.start()) {
    outcome = *failed;
  } else {
    // SIGTERM and Ctrl+C end the match as the close box does.
    const net::StopSignals stopSignals([&shell] { shell.close(); });
    QCoreApplication::exec();
    outcome = shell.outcome();
  }
  if (!outcome.message.empty()) std::cerr << "vantorra: " << outcome.message << '\n';
  for (const std::string& file : outcome.savedFiles) std::cerr << "vantorra: saved " << file << '\n';
  // Standard error always gets the message; a box shows it only if the match had reached the
  // window.
  if (outcome.shownInWindow && !outcome.message.empty()) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vantorra"), QString::fromStdString(outcome.message),
                    QMessageBox::Ok);
    box.exec();
  }
  return outcome;
}

}  // namespace vantorra::shell
