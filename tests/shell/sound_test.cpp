/*
 * Tests the shell's sound: the built-in cue effects read from resources, the Speaker with an
 * unknown driver, with ALSA given a missing device and with SDL's disk driver writing its output
 * to a file, and the volume and mute kept in QSettings. Driver tests set SDL's environment
 * variables before a Speaker is built and unset them after.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <sstream>

#include "shell/options/sound_setting.h"
#include "shell/sound/speaker.h"

namespace vantorra::shell::testing {
namespace {

// Every cue has its effect, made at build time: short, starting and ending at silence.
TEST(SoundEffects, EveryCueHasAShortEffectThatStartsAndEndsSilent) {
  for (std::string_view name : kCueNames) {
    // Each cue name maps to a WAV in the Qt resources under :/sounds.
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name.data(), name.size())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    const auto read = readWav(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    ASSERT_TRUE(std::holds_alternative<SoundSamples>(read)) << name;
    const SoundSamples& samples = std::get<SoundSamples>(read);
    EXPECT_GT(samples.size(), kSoundRate / 50u) << name;  // longer than 20 ms
    EXPECT_LT(samples.size(), kSoundRate * 1u) << name;   // shorter than a second
    EXPECT_EQ(samples.front(), 0) << name;
    EXPECT_EQ(samples.back(), 0) << name;
    int loudest = 0;
    // The loudest absolute sample must pass 3000 of the 16-bit range's 32767, so an effect cannot
    // be nearly silent.
    for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_GT(loudest, 3000) << name;
  }
}

TEST(Speaker, WithoutASoundDeviceSaysSoInOneLineAndPlaysNothing) {
  // A driver name SDL does not know makes opening the device fail.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::ostringstream err;
  {
    Speaker speaker(0.8, false, err);
    EXPECT_FALSE(speaker.open());
    // play and setMuted must still work without a device; latency counts no cue, since none
    // reached a callback.
    speaker.play(Cue::Hit);
    speaker.setMuted(true);
    EXPECT_TRUE(speaker.muted());
    EXPECT_EQ(speaker.latency().cues, 0);
  }
  unsetenv("SDL_AUDIODRIVER");
  const std::string said = err.str();
  // The speaker writes its one-line report to the stream it was given.
  EXPECT_TRUE(said.starts_with("vantorra: no sound: ")) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// ALSA complains on standard error of a device it cannot find; the game's line is all that shows.
TEST(Speaker, TheSoundLibrariesComplaintsDoNotReachStandardError) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "no-such-device", 1);
  std::ostringstream err;
  ::testing::internal::CaptureStderr();
  { Speaker speaker(0.8, false, err); }
  // CaptureStderr redirects the standard error descriptor itself, so messages printed by C
  // libraries land in printed too.
  const std::string printed = ::testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("AUDIODEV");
  EXPECT_EQ(printed, "") << printed;
  const std::string said = err.str();
  EXPECT_TRUE(said.starts_with("vantorra: no sound: ")) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// SDL's disk driver writes what a speaker plays to a file of the test's own;
// the driver is unset again however the test ends.
class DiskSpeaker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // file is built from dir's path, so it must be declared after dir, as members initialise in
    // declaration order.
    setenv("SDL_DISKAUDIOFILE", file.constData(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  QTemporaryDir dir;
  const QByteArray file = (dir.path() + QStringLiteral("/sound.raw")).toLocal8Bit();
};

TEST_F(DiskSpeaker, PlaysThroughADeviceAndTellsHowLongACueTookToLeaveTheCallback) {
  std::ostringstream err;
  Speaker::Latency latency;
  {
    Speaker speaker(0.8, false, err);
    ASSERT_TRUE(speaker.open()) << err.str();
    speaker.play(Cue::Hit);
    // Waits up to a second, in 10 ms steps, for the callback to report the cue.
    for (int i = 0; i < 100 && speaker.latency().cues == 0; ++i) QThread::msleep(10);
    latency = speaker.latency();
  }
  EXPECT_EQ(latency.cues, 1);
  EXPECT_GT(latency.largestMs, 0.0);
  // The file is read only after the speaker's block has ended.
  QFile written(QString::fromLocal8Bit(file));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  int loudest = 0;
  // Each pair of bytes is joined low byte first and read as a signed 16-bit sample.
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    const auto s =
        static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  }
  EXPECT_GT(loudest, 1000);
}

// Silent, the device rests; a cue wakes it and is heard, and when it has ended the device rests again.
TEST_F(DiskSpeaker, RestsWhileSilentAndWakesForACue) {
  std::ostringstream err;
  {
    Speaker speaker(0.8, false, err);
    ASSERT_TRUE(speaker.open()) << err.str();
    auto restsWithin = [&speaker](int ms) {
      // Each 10 ms step asks the speaker to rest if silent, then sleeps, until it rests or ms have
      // passed.
      for (int waited = 0; waited < ms && !speaker.resting(); waited += 10) {
        speaker.restWhenSilent();
        QThread::msleep(10);
      }
      return speaker.resting();
    };
    EXPECT_TRUE(restsWithin(1000)) << "once the volume has settled";
    speaker.play(Cue::Hit);
    EXPECT_FALSE(speaker.resting());
    for (int i = 0; i < 100 && speaker.latency().cues == 0; ++i) QThread::msleep(10);
    EXPECT_EQ(speaker.latency().cues, 1) << "the cue reached the callback";
    EXPECT_TRUE(restsWithin(2000)) << "once the cue has ended";
    speaker.setMuted(true);
    EXPECT_FALSE(speaker.resting()) << "the volume glides to silence";
    EXPECT_TRUE(restsWithin(1000));
  }
}

TEST(SoundSetting, RemembersVolumeAndMuteAndBringsAStrangeVolumeIntoRange) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings settings(dir.path() + QStringLiteral("/v.conf"), QSettings::IniFormat);
  // An empty settings file gives volume 80 and not muted.
  EXPECT_EQ(rememberedSound(settings).volume, 80);
  EXPECT_FALSE(rememberedSound(settings).muted);
  rememberSound(settings, {35, true});
  EXPECT_EQ(rememberedSound(settings).volume, 35);
  EXPECT_TRUE(rememberedSound(settings).muted);
  // Out-of-range volumes are clamped to 0 to 100, and one that is not a number falls back to 80.
  const std::pair<QVariant, int> volumes[] = {{250, 100}, {-4, 0}, {QStringLiteral("loud"), 80}};
  for (const auto& [kept, read] : volumes) {
    settings.setValue(QStringLiteral("sound/volume"), kept);
    EXPECT_EQ(rememberedSound(settings).volume, read) << kept.toString().toStdString();
  }
}

}  // namespace
}  // namespace vantorra::shell::testing
