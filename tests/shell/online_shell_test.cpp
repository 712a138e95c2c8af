// The window's side of a match, against a guest played by the test over the
// loopback: what the fight screen says when the guest goes quiet, the end of
// the match 5 s later, and a desync's files.
#include "shell/host/online_shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <cstdlib>

#include "net/udp_transport.h"
#include "net/version.h"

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

// A window hosting a match on the loopback and a guest the test plays: one
// frame every 1/60 s until it goes quiet. Recordings and desync files go to
// a data folder of the test's own.
class OnlineShellTest : public ::testing::Test {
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

    online::Settings settings;
    settings.role = online::Role::Guest;
    settings.nonce = net::randomNonce();
    settings.gameVersion = net::gameVersion();
    guest_.emplace(settings, guestLink_);
    QObject::connect(&guestLink_, &net::UdpTransport::resolved, [this] { guestLink_.attach(*guest_); });
    guestLink_.join({"127.0.0.1", options.port});
    frames_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frames_, &QTimer::timeout, [this] { guest_->frame({}); });
    frames_.start(16);
    ASSERT_TRUE(processUntil([this] { return host_->session().currentFrame() > 60; }, 5000));
    ASSERT_EQ(host_->status(), QString());
  }
  void TearDown() override {
    frames_.stop();
    guestLink_.detach();
    host_.reset();
  }
  // The guest sends nothing more, as over a cut cable.
  void silenceGuest() {
    frames_.stop();
    guestLink_.detach();
  }

  QTemporaryDir data_;
  QString dataFolder_;
  std::optional<OnlineShell> host_;
  net::UdpTransport guestLink_;
  std::optional<online::Session> guest_;
  QTimer frames_;
};

// After 1 s without a packet the fight screen says the connection is
// interrupted; after 5 s the match ends with a message and the program goes
// back to a game on this machine.
TEST_F(OnlineShellTest, AGuestGoneQuietIsShownInterruptedThenLeft) {
  silenceGuest();
  QElapsedTimer quiet;
  quiet.start();
  ASSERT_TRUE(processUntil([this] { return host_->status() == "The connection is interrupted"; }, 3000))
      << host_->status().toStdString();
  EXPECT_GE(quiet.elapsed(), 900);
  EXPECT_LT(quiet.elapsed(), 2000);
  EXPECT_FALSE(host_->finished());
  ASSERT_TRUE(processUntil([this] { return host_->finished(); }, 8000));
  EXPECT_GE(quiet.elapsed(), 4900);
  const MatchOutcome& outcome = host_->outcome();
  EXPECT_EQ(outcome.message, "The other player is gone: nothing came for 5 seconds");
  EXPECT_TRUE(outcome.backToLocalGame);
  EXPECT_TRUE(outcome.shownInWindow);
  EXPECT_NE(outcome.exitStatus, 0);
  // The match is kept among the recordings.
  EXPECT_EQ(QDir(dataFolder_ + "/replays").entryList({"round-*.sim"}, QDir::Files).size(), 1);
}

// Packets that come back in time end the interruption: the match goes on.
TEST_F(OnlineShellTest, AnInterruptionEndsWhenPacketsComeAgain) {
  silenceGuest();
  ASSERT_TRUE(processUntil([this] { return host_->status() == "The connection is interrupted"; }, 3000));
  guestLink_.attach(*guest_);
  frames_.start(16);
  ASSERT_TRUE(processUntil([this] { return host_->status() != "The connection is interrupted"; }, 3000));
  processUntil([] { return false; }, 5000);
  EXPECT_FALSE(host_->finished());
  EXPECT_EQ(host_->session().state(), online::State::Running);
}

// Two games that no longer agree end the match with the message, and the
// window keeps the match's recording and the dumps of the last frame both
// agreed on and of the first whose checksums differ.
TEST_F(OnlineShellTest, ADesyncEndsTheMatchAndSavesItsFiles) {
  guest_->game().fight().state.Player1healthInt = 3400;  // what no input did
  ASSERT_TRUE(processUntil([this] { return host_->finished(); }, 5000));
  const MatchOutcome& outcome = host_->outcome();
  EXPECT_EQ(outcome.message, "The two games no longer agree; the match is saved for a bug report");
  EXPECT_EQ(outcome.exitStatus, 3);
  EXPECT_TRUE(outcome.backToLocalGame);
  const QDir desyncs(dataFolder_ + "/desyncs");
  const QStringList files = desyncs.entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
  ASSERT_EQ(outcome.savedFiles.size(), 3u);
  const online::DesyncReport& report = *host_->session().desync();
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
  EXPECT_NE(differing.find("Player1healthInt 3500"), std::string::npos);
  // The recording plays in the runner to the frame the host had confirmed.
  const std::string recording = read("-match.sim");
  EXPECT_NE(recording.find("acknowledge later"), std::string::npos);
  const std::string command = std::string(VANTORRA_SIM_PATH) + " " +
                              desyncs.filePath(files.filter("-match.sim").value(0)).toStdString() + " >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace vantorra::shell::testing
