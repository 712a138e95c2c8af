// The window's side of a match, against a guest played by the test over the
// loopback: what the fight screen says when the guest goes quiet, the end of
// the match 5 s later, and a desync's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <cstdlib>

#include "match/match.h"
#include "online/protocol.h"
#include "shell/host/shell.h"

namespace vantorra::shell::testing {
namespace {

bool processUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

quint16 freePort() {
  QUdpSocket socket;
  return socket.bind(QHostAddress::LocalHost, 0) ? socket.localPort() : 0;
}

// The test's guest machine: a session fed over a socket of its own, the
// feeding stopped and started at will, as a cable cut and mended.
class GuestLink : public online::Link {
 public:
  explicit GuestLink(quint16 hostPort) {
    socket_.connectToHost(QHostAddress::LocalHost, hostPort);
    clock_.start();
    QObject::connect(&poll_, &QTimer::timeout, [this] { feed(); });
  }
  void send(std::span<const std::uint8_t> bytes) override {
    if (attached_) socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  void attach(online::Session& session) {
    session_ = &session;
    attached_ = true;
    poll_.start(10);
  }
  void detach() {
    attached_ = false;
    poll_.stop();
  }

 private:
  void feed() {
    session_->poll(clock_.elapsed());
    while (socket_.hasPendingDatagrams()) {
      const QByteArray data = socket_.receiveDatagram(online::kLargestPacket + 1).data();
      session_->datagram(
          {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
    }
  }

  QUdpSocket socket_;
  QElapsedTimer clock_;
  QTimer poll_;
  online::Session* session_ = nullptr;
  bool attached_ = false;
};

// A window hosting a match on the loopback and a guest the test plays: one
// frame every 1/60 s until it goes quiet. Recordings and desync files go to
// a data folder of the test's own.
class MatchInWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data_.isValid());
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    dataFolder_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(dataFolder_.startsWith(data_.path()));
    OnlineOptions options;
    options.hosting = true;
    options.port = freePort();
    options.portMapping = false;  // the match stays on this machine
    ASSERT_NE(options.port, 0);
    host_.emplace(options, true, RepeatTiming{});
    ASSERT_FALSE(host_->start().has_value());

    guestLink_.emplace(options.port);
    match::Settings guest;
    guest.hosting = false;
    guest_.emplace(match::sessionSettings(guest), *guestLink_);
    guestLink_->attach(*guest_);
    frames_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frames_, &QTimer::timeout, [this] { guest_->frame({}); });
    frames_.start(16);
    ASSERT_TRUE(processUntil([this] { return host_->match()->session().currentFrame() > 60; }, 5000));
    ASSERT_EQ(host_->match()->status(), QString());
  }
  void TearDown() override {
    frames_.stop();
    guestLink_->detach();
    host_.reset();
  }
  // The guest sends nothing more, as over a cut cable.
  void silenceGuest() {
    frames_.stop();
    guestLink_->detach();
  }

  QTemporaryDir data_;
  QString dataFolder_;
  std::optional<Shell> host_;
  std::optional<GuestLink> guestLink_;
  std::optional<online::Session> guest_;
  QTimer frames_;
};

// After 1 s without a packet the fight screen says the connection is
// interrupted; after 5 s the match ends with a message and the program goes
// back to a game on this machine.
TEST_F(MatchInWindowTest, AGuestGoneQuietIsShownInterruptedThenLeft) {
  silenceGuest();
  QElapsedTimer quiet;
  quiet.start();
  ASSERT_TRUE(processUntil([this] { return host_->match()->status() == "The connection is interrupted"; }, 3000))
      << host_->match()->status().toStdString();
  EXPECT_GE(quiet.elapsed(), 900);
  EXPECT_LT(quiet.elapsed(), 2000);
  EXPECT_FALSE(host_->match()->finished());
  ASSERT_TRUE(processUntil([this] { return host_->match()->finished(); }, 8000));
  EXPECT_GE(quiet.elapsed(), 4900);
  const MatchOutcome& outcome = host_->match()->outcome();
  EXPECT_EQ(outcome.message, "The other player is gone: nothing came for 5 seconds");
  EXPECT_TRUE(outcome.backToLocalGame);
  EXPECT_TRUE(outcome.shownInWindow);
  EXPECT_NE(outcome.exitStatus, 0);
  // The match is kept among the recordings.
  EXPECT_EQ(QDir(dataFolder_ + "/replays").entryList({"round-*.sim"}, QDir::Files).size(), 1);
}

// Packets that come back in time end the interruption: the match goes on.
TEST_F(MatchInWindowTest, AnInterruptionEndsWhenPacketsComeAgain) {
  silenceGuest();
  ASSERT_TRUE(processUntil([this] { return host_->match()->status() == "The connection is interrupted"; }, 3000));
  guestLink_->attach(*guest_);
  frames_.start(16);
  ASSERT_TRUE(processUntil([this] { return host_->match()->status() != "The connection is interrupted"; }, 3000));
  processUntil([] { return false; }, 5000);
  EXPECT_FALSE(host_->match()->finished());
  EXPECT_EQ(host_->match()->session().state(), online::State::Running);
}

// Each player hands only their own fighter to the computer: the host's button
// for Player 2 takes no mouse click and a click on it never reaches the game,
// while the host's own button plays in both games.
TEST_F(MatchInWindowTest, APlayersCpuButtonIsTheirOwnFightersOnly) {
  ScreenWindow& fight = host_->fightWindow();
  ASSERT_NE(fight.button("Player1CPUButton"), nullptr);
  ASSERT_NE(fight.button("Player2CPUButton"), nullptr);
  EXPECT_FALSE(fight.button("Player1CPUButton")->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(fight.button("Player2CPUButton")->testAttribute(Qt::WA_TransparentForMouseEvents));
  auto& stage = host_->match()->session().game().stage();
  auto* other = stage::as<stage::CommandButton>(stage.fight().find("Player2CPUButton"));
  auto* own = stage::as<stage::CommandButton>(stage.fight().find("Player1CPUButton"));
  ASSERT_NE(other, nullptr);
  ASSERT_NE(own, nullptr);
  std::vector<online::ConfirmedFrame> confirmed;
  auto clickedIn = [&](online::Button button) {
    for (const online::ConfirmedFrame& frame : guest_->takeConfirmed()) confirmed.push_back(frame);
    for (const online::ConfirmedFrame& frame : confirmed) {
      if (frame.player1.clicked(button)) return true;
    }
    return false;
  };
  host_->windows().onClick(*other);
  host_->windows().onClick(*own);
  // The guest's game hears the host's own button, and never the other.
  ASSERT_TRUE(processUntil([&] { return clickedIn(online::Button::Player1CPU); }, 3000));
  EXPECT_FALSE(clickedIn(online::Button::Player2CPU));
}

// Escape over the fight does not pause a match: one line over the fight says
// why, and the frames go on.
TEST_F(MatchInWindowTest, EscapeDoesNotPauseAndSaysWhy) {
  const std::int64_t before = host_->match()->session().currentFrame();
  EXPECT_TRUE(host_->windowKey(WindowKey::Escape));
  EXPECT_FALSE(host_->paused());
  EXPECT_EQ(host_->match()->status(), "A match cannot pause: the other player plays on");
  EXPECT_TRUE(host_->windowKey(WindowKey::Pause));
  EXPECT_FALSE(host_->paused());
  EXPECT_TRUE(processUntil([&] { return host_->match()->session().currentFrame() > before + 30; }, 3000));
}

// Two games that no longer agree end the match with the message, and the
// window keeps the match's recording and the dumps of the last frame both
// agreed on and of the first whose checksums differ.
TEST_F(MatchInWindowTest, ADesyncEndsTheMatchAndSavesItsFiles) {
  guest_->game().fight().state.Player1healthInt = 3400;  // what no input did
  ASSERT_TRUE(processUntil([this] { return host_->match()->finished(); }, 5000));
  const MatchOutcome& outcome = host_->match()->outcome();
  EXPECT_EQ(outcome.message, "The two games no longer agree; the match is saved for a bug report");
  EXPECT_EQ(outcome.exitStatus, 3);
  EXPECT_TRUE(outcome.backToLocalGame);
  const QDir desyncs(dataFolder_ + "/desyncs");
  const QStringList files = desyncs.entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
  ASSERT_EQ(outcome.savedFiles.size(), 3u);
  const online::DesyncReport& report = *host_->match()->session().desync();
  auto read = [&](const QString& suffix) {
    for (const QString& name : files) {
      if (name.endsWith(suffix)) {
        QFile file(desyncs.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
      }
    }
    ADD_FAILURE() << "no file ending " << suffix.toStdString();
    return std::string();
  };
  const std::string agreed = read(QString("-last-agreed-frame-%1.txt").arg(report.lastAgreedFrame));
  const std::string differing = read(QString("-first-differing-frame-%1.txt").arg(report.firstDifferingFrame));
  EXPECT_EQ(agreed, report.lastAgreedDump);
  EXPECT_EQ(differing, report.firstDifferingDump);
  EXPECT_NE(differing.find("Player1healthInt=3500"), std::string::npos);
  // The recording plays in the runner to the frame the host had confirmed.
  const std::string recording = read("-match.sim");
  EXPECT_NE(recording.find("acknowledge later"), std::string::npos);
  const std::string command = std::string(VANTORRA_SIM_PATH) + " " +
                              desyncs.filePath(files.filter("-match.sim").value(0)).toStdString() + " >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace vantorra::shell::testing
