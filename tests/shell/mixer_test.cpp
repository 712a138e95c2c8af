/*
 * Tests Mixer, which sums 16-bit sounds at kSoundRate into an output buffer, and readWav, which
 * loads sounds from WAV bytes. mix() fills a caller's buffer and advances every playing sound, so
 * playing(), silent() and a volume change only take effect as samples are mixed. The tests cover
 * plain addition at low levels, a soft bend under full scale when many loud sounds stack up, a
 * volume glide instead of a jump, a cap of kVoices sounds, and the error text readWav returns for
 * each malformed input.
 */
#include "shell/sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace vantorra::shell {
namespace {

// A sound of count samples, each equal to value.
SoundSamples constant(std::int16_t value, int count) { return SoundSamples(static_cast<std::size_t>(count), value); }

// Mixes count samples into a fresh buffer, which advances the mixer's sounds by that many.
std::vector<std::int16_t> mixed(Mixer& mixer, int count) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(count));
  mixer.mix(out.data(), count);
  return out;
}

// The first 4 samples sum to 700, samples 4 to 9 are 1000, and the last two are 0. The tolerance
// of 1 allows for the bend being near flat at these levels.
TEST(Mixer, QuietSoundsAddUpAndEachEndsWhereItsSamplesDo) {
  Mixer mixer;
  const SoundSamples a = constant(1000, 10), b = constant(-300, 4);
  mixer.play(a);
  mixer.play(b);
  const auto out = mixed(mixer, 12);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(out[i], (i < 10 ? 1000 : 0) + (i < 4 ? -300 : 0), 1) << i;
  EXPECT_EQ(mixer.playing(), 0);
}

TEST(Mixer, ACrowdOfLoudSoundsBendsUnderFullScaleWithoutJumps) {
  Mixer mixer;
  // Rising from silence to full scale: four of them sum to four times full scale.
  SoundSamples ramp(3200);
  // Each step is about 32767 / 3199, roughly 10.24, so the four ramps together rise about 41 per
  // sample.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i * 32767 / (ramp.size() - 1));
  for (int i = 0; i < 4; ++i) mixer.play(ramp);
  // At sample 800 the plain sum is 4 × 8194 = 32776, just past full scale.
  const auto out = mixed(mixer, 3200);
  int largestStep = 0;
  for (std::size_t i = 1; i < out.size(); ++i) {
    EXPECT_GE(out[i], out[i - 1]) << i;  // never folds back
    largestStep = std::max(largestStep, std::abs(out[i] - out[i - 1]));
  }
  // Where the plain sum reaches full scale it is already bent under it; a clipper would stand there.
  EXPECT_LT(out[800], 31500);
  EXPECT_GT(out[800], 29000);
  EXPECT_GT(out.back(), 32000);
  // The bend may only shrink steps, never add to them.
  EXPECT_LE(largestStep, 4 * 41 + 1);  // no step larger than the sum's own
}

// After 10 samples at full volume, setVolume(0) must lower the output by at most 200 per sample
// and reach silence within 200 samples.
TEST(Mixer, MutingGlidesToSilenceInAFewMillisecondsAndDropsSoundsBeyondItsVoices) {
  Mixer mixer;
  const SoundSamples loud = constant(20000, 1000);
  mixer.play(loud);
  mixed(mixer, 10);
  mixer.setVolume(0);
  const auto out = mixed(mixer, 400);
  for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(std::abs(out[i] - out[i - 1]), 200) << i;
  EXPECT_EQ(out[200], 0);  // 5 ms at 32000 Hz is 160 samples
  // Sounds started while muted still take voices, and those beyond kVoices are dropped.
  for (int i = 0; i < Mixer::kVoices + 3; ++i) mixer.play(loud);
  EXPECT_EQ(mixer.playing(), Mixer::kVoices);
}

// Silent: nothing sounds and the volume stands where it was set, so the device may rest.
TEST(Mixer, IsSilentOnlyWithNoSoundLeftAndTheVolumeSettled) {
  // 100 samples, so mixing 50 leaves it half played and mixing 100 ends it.
  const SoundSamples shortSound = constant(1000, 100);
  struct Case {
    const char* what;
    std::function<void(Mixer&)> change;
    bool silent;
  };
  // Gliding to mute takes more than 80 samples and at most 200. Setting 1.0 leaves a new mixer
  // silent, so the test expects its volume to start at 1.0.
  const Case cases[] = {
      {"new", [](Mixer&) {}, true},
      {"a sound started", [&](Mixer& m) { m.play(shortSound); }, false},
      {"a sound half played", [&](Mixer& m) { m.play(shortSound), mixed(m, 50); }, false},
      {"a sound played to its end", [&](Mixer& m) { m.play(shortSound), mixed(m, 100); }, true},
      {"an empty sound", [](Mixer& m) { m.play(SoundSamples{}); }, true},
      {"muted, not yet glided", [](Mixer& m) { m.setVolume(0), mixed(m, 80); }, false},
      {"muted and glided", [](Mixer& m) { m.setVolume(0), mixed(m, 200); }, true},
      {"a volume set to what it was", [](Mixer& m) { m.setVolume(1.0); }, true},
      {"a half volume glided", [](Mixer& m) { m.setVolume(0.5), mixed(m, 100); }, true},
  };
  for (const Case& test : cases) {
    Mixer mixer;
    test.change(mixer);
    EXPECT_EQ(mixer.silent(), test.silent) << test.what;
  }
}

// Builds a little-endian RIFF/WAVE file with a 16-byte fmt chunk and then the data chunk. The byte
// rate of rate × 2 and the block align of 2 fit mono 16-bit samples only.
std::string wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                const std::string& data) {
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * 2) + u16(2) + u16(bits);
  const std::string chunks = "fmt " + u32(16) + fmt + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The four data bytes come back as the two samples expected.
TEST(ReadWav, ReadsTheGamesFormatAndSaysWhatIsWrongWithAnyOther) {
  const auto good = readWav(wav(1, 1, kSoundRate, 16, std::string("\x01\x00\xff\xff", 4)));
  ASSERT_TRUE(std::holds_alternative<SoundSamples>(good));
  EXPECT_EQ(std::get<SoundSamples>(good), (SoundSamples{1, -1}));
  // Each pair is the bytes and the exact text readWav must return. Cutting the 48-byte file to 47
  // leaves the data chunk claiming 4 bytes with only 3 there. The last input is a bare RIFF/WAVE
  // header with no chunks at all.
  const std::pair<std::string, std::string> bad[] = {
      {"", "not a WAV file"},
      {"RIFF0000WAVX", "not a WAV file"},
      {wav(1, 2, kSoundRate, 16, "ab"), "not PCM, mono, 16-bit at 32000 Hz"},
      {wav(1, 1, 44100, 16, "ab"), "not PCM, mono, 16-bit at 32000 Hz"},
      {wav(3, 1, kSoundRate, 16, "ab"), "not PCM, mono, 16-bit at 32000 Hz"},
      {wav(1, 1, kSoundRate, 16, "abcd").substr(0, 47), "a chunk runs past the end of the file"},
      {std::string("RIFF\x04\x00\x00\x00WAVE", 12), "no samples"},
  };
  // Every bad input must come back as a message, not as samples.
  for (const auto& [bytes, why] : bad) {
    const auto read = readWav(bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << why;
    EXPECT_EQ(std::get<std::string>(read), why);
  }
}

}  // namespace
}  // namespace vantorra::shell
