// Two runners play a match over the loopback with two knock-outs, each
// keeping its recording; the runner plays the recording to the very game
// both sides confirmed at the match's last frame.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <sstream>
#include <string>

#include "stage/snapshot.h"
#include "tests/core/runner_rig.h"

namespace vantorra::sim {
namespace {

// Frames each side's script plays: two rounds of 1362 frames.
constexpr int kRoundFrames = 1362;

// Player 1, each round: walks up to Player 2, slashes with the full bar a
// round starts with, cuts once a second until Player 2 is down, then clicks
// FIGHT twice on the title screen (the second click finds the round begun).
std::string hostScript() {
  std::string text;
  for (int round = 0; round < 2; ++round) {
    text += "frames 30\n";
    for (int i = 0; i < 14; ++i) text += "key 39\nframes 4\n";
    for (int key : {39, 40, 37, 45}) text += "key " + std::to_string(key) + "\nframes 4\n";
    text += "frames 120\n";
    for (int i = 0; i < 17; ++i) text += "key 46\nframes 60\n";
    text += "click HumanHuman\nframes 60\nclick HumanHuman\nframes 60\n";
  }
  return text;
}

// Player 2 walks in twice a second and clicks FIGHT when Player 1 first does.
std::string guestScript() {
  std::string text;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 20; ++i) text += "key 65\nframes 4\nkey 65\nframes 56\n";
    text += "frames 42\nclick HumanHuman\nframes 120\n";
  }
  return text;
}

bool write(const QString& path, const std::string& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

std::string read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

int linesEqualTo(const std::string& text, const std::string& line) {
  int n = 0;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) n += l == line ? 1 : 0;
  return n;
}

// A UDP port nobody on the loopback holds now.
quint16 freePort() {
  QUdpSocket socket;
  return socket.bind(QHostAddress::LocalHost, 0) ? socket.localPort() : 0;
}

TEST(RecordedMatch, ReplaysInTheRunnerToTheChecksumBothSidesConfirmed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(write(dir.filePath("host.sim"), hostScript()));
  ASSERT_TRUE(write(dir.filePath("guest.sim"), guestScript()));
  const quint16 port = freePort();
  ASSERT_NE(port, 0);

  QProcess host, guest;
  // No router is asked: the match stays on this machine.
  host.start(VANTORRA_SIM_PATH, {"--host", QString::number(port), dir.filePath("host.sim"), "--record",
                                 dir.filePath("host-match.sim"), "--no-port-mapping"});
  ASSERT_TRUE(host.waitForStarted());
  QThread::msleep(300);  // the host listens before the guest's first hello
  guest.start(VANTORRA_SIM_PATH, {"--join", "127.0.0.1:" + QString::number(port), dir.filePath("guest.sim"), "--record",
                                  dir.filePath("guest-match.sim")});
  ASSERT_TRUE(guest.waitForStarted());
  const int limitMs = 2 * kRoundFrames * 1000 / 60 + 60'000;
  ASSERT_TRUE(host.waitForFinished(limitMs)) << "the host still plays";
  ASSERT_TRUE(guest.waitForFinished(limitMs)) << "the guest still plays";
  const QString hostOut = host.readAllStandardOutput(), guestOut = guest.readAllStandardOutput();
  ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  ASSERT_EQ(guest.exitCode(), 0) << guest.readAllStandardError().toStdString();

  // Both printed the frame after the script's last input (2 frames of input delay) and one checksum.
  const QRegularExpression confirmed(QStringLiteral("^confirmed (\\d+) checksum ([0-9a-f]{16})$"),
                                     QRegularExpression::MultilineOption);
  const auto hostLine = confirmed.match(hostOut);
  ASSERT_TRUE(hostLine.hasMatch()) << hostOut.toStdString();
  EXPECT_EQ(hostLine.captured(0), confirmed.match(guestOut).captured(0)) << guestOut.toStdString();
  EXPECT_EQ(hostLine.captured(1).toLongLong(), 2 * kRoundFrames + 2);
  bool ok = false;
  const std::uint64_t checksum = hostLine.captured(2).toULongLong(&ok, 16);
  ASSERT_TRUE(ok);

  // The two recordings are one; both results were acknowledged in it.
  const std::string recording = read(dir.filePath("host-match.sim"));
  EXPECT_EQ(recording, read(dir.filePath("guest-match.sim")));
  EXPECT_EQ(linesEqualTo(recording, "acknowledge later"), 1);
  EXPECT_EQ(linesEqualTo(recording, "acknowledge"), 2);

  testing::RunnerRig rig;
  const testing::Outcome replayed = rig.play(recording);
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(linesEqualTo(replayed.out, "msgbox: Player 1 WINS!"), 2) << replayed.out;
  EXPECT_EQ(stage::checksum(rig.stage().save()), checksum) << recording;
}

}  // namespace
}  // namespace vantorra::sim
