/*
 * Builds each fight sound as floating-point samples in a Sound buffer, then turns it into 16-bit
 * PCM. A recipe function makes a Sound of fixed length and calls sweep, noise or whoosh on it;
 * these add onto what is already in the buffer, so several calls mix together. finish then fades
 * both ends and clamps and rounds every sample. Every Noise starts from the same seed, so each run
 * gives the same bytes, and recipes() pairs each recipe function with the file name main writes.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantorra::soundgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kFadeInSeconds = 0.002;
constexpr double kFadeOutSeconds = 0.010;

// A sound being built: floating-point samples from -1 to 1.
struct Sound {
  std::vector<double> data;
  // The sample count is the length in seconds times the rate, rounded down: 0.25 s gives 8000
  // samples.
  explicit Sound(double seconds) : data(static_cast<std::size_t>(seconds * kSampleRate), 0.0) {}
  double seconds() const { return static_cast<double>(data.size()) / kSampleRate; }
};

// Repeatable noise: the same sounds on every build.
class Noise {
 public:
  double next() {
    // Unsigned multiplication wraps modulo 2^64, so the state never overflows in the undefined
    // sense.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Shifting right by 11 keeps the top 53 bits; dividing by 2^53 gives [0, 1), and times 2 minus
    // 1 gives [-1, 1).
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
  }

 private:
  // Each Noise starts from this seed, so two noise() calls in one sound repeat the same sequence.
  std::uint64_t state_ = 0x5eed;
};

// A sine sweeping from one frequency to another, its loudness falling as
// exp(-decay * t), added from `start` seconds on for `length` seconds.
void sweep(Sound& s, double start, double length, double fromHz, double toHz, double gain, double decay) {
  // Adding a per-sample step to the phase, rather than computing sin(2π·hz·t), makes the pitch
  // heard at t equal hz as it glides.
  double phase = 0;
  const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
  const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
  // Samples past the end of the buffer are dropped, so a sweep that runs past the sound's end is
  // cut off. A zero length gives a count of zero, so the division below never runs.
  for (std::size_t i = 0; i < count && first + i < s.data.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double hz = fromHz + (toHz - fromHz) * t / length;
    phase += kTwoPi * hz / kSampleRate;
    // Loudness falls as exp(-decay·t): with decay 30 at t = 0.1 s, it is e^-3, about 5% of gain.
    s.data[first + i] += gain * std::exp(-decay * t) * std::sin(phase);
  }
}

// Noise through a one-pole low-pass filter (smaller `smooth` is darker).
void noise(Sound& s, double start, double length, double gain, double decay, double smooth) {
  Noise source;
  double low = 0;
  const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
  const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
  for (std::size_t i = 0; i < count && first + i < s.data.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Each step moves `low` a fraction `smooth` of the way toward the new noise value: 1 passes
    // the noise unchanged, while 0.06 leaves a slow rumble.
    low += smooth * (source.next() - low);
    s.data[first + i] += gain * std::exp(-decay * t) * low;
  }
}

// Noise swelling and fading: something flying past.
void whoosh(Sound& s, double gain) {
  Noise source;
  double low = 0;
  for (std::size_t i = 0; i < s.data.size(); ++i) {
    // Here t is the position through the whole sound, from 0 to 1, not seconds.
    const double t = static_cast<double>(i) / static_cast<double>(s.data.size());
    // The filter opens from 0.02 at both ends to 0.12 in the middle, while the sine loudness
    // envelope peaks at the same point.
    const double smooth = 0.02 + 0.10 * std::sin(std::numbers::pi * t);
    low += smooth * (source.next() - low);
    s.data[i] += gain * std::sin(std::numbers::pi * t) * low * 3.0;
  }
}

// The fade-in lasts about 64 samples and the fade-out about 320. Where the two overlap, the
// smaller envelope wins, and both the first and the last sample become 0. Clamping keeps mixed
// sweeps that sum past ±1 from overflowing int16. An empty sound skips the loop.
Samples finish(Sound s) {
  const std::size_t fadeIn = static_cast<std::size_t>(kFadeInSeconds * kSampleRate);
  const std::size_t fadeOut = static_cast<std::size_t>(kFadeOutSeconds * kSampleRate);
  const std::size_t n = s.data.size();
  for (std::size_t i = 0; i < n; ++i) {
    double envelope = 1.0;
    if (i < fadeIn) envelope = static_cast<double>(i) / fadeIn;
    if (n - 1 - i < fadeOut) envelope = std::min(envelope, static_cast<double>(n - 1 - i) / fadeOut);
    s.data[i] *= envelope;
  }
  Samples out(n);
  std::transform(s.data.begin(), s.data.end(), out.begin(),
                 [](double v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); });
  return out;
}

Samples hit() {
  Sound s(0.14);
  sweep(s, 0, 0.14, 180, 60, 0.55, 30);
  noise(s, 0, 0.06, 0.45, 60, 0.5);
  return finish(s);
}

Samples block() {
  Sound s(0.09);
  sweep(s, 0, 0.09, 1100, 900, 0.35, 45);
  noise(s, 0, 0.03, 0.30, 90, 0.9);
  return finish(s);
}

Samples knockDown() {
  Sound s(0.35);
  sweep(s, 0, 0.35, 110, 40, 0.7, 10);
  noise(s, 0, 0.2, 0.35, 18, 0.08);
  return finish(s);
}

Samples special() {
  Sound s(0.25);
  sweep(s, 0, 0.25, 300, 900, 0.30, 4);
  // The second sweep starts at 1.5 times the first and, like it, triples.
  sweep(s, 0, 0.25, 450, 1350, 0.12, 4);
  return finish(s);
}

Samples super() {
  Sound s(0.55);
  // Three stacked sweeps, each rising about fourfold over the whole sound.
  sweep(s, 0, 0.55, 220, 880, 0.25, 2);
  sweep(s, 0, 0.55, 277, 1109, 0.18, 2);
  sweep(s, 0, 0.55, 330, 1320, 0.15, 2);
  return finish(s);
}

Samples flight() {
  Sound s(0.4);
  whoosh(s, 0.5);
  return finish(s);
}

Samples explosion() {
  Sound s(0.6);
  noise(s, 0, 0.6, 0.9, 6, 0.06);
  sweep(s, 0, 0.4, 70, 35, 0.5, 8);
  return finish(s);
}

Samples tick() {
  Sound s(0.06);
  // The same start and end frequency gives a steady tone.
  sweep(s, 0, 0.06, 1000, 1000, 0.3, 20);
  return finish(s);
}

Samples knockOut() {
  Sound s(0.8);
  sweep(s, 0, 0.8, 600, 150, 0.35, 2.5);
  sweep(s, 0, 0.3, 90, 40, 0.5, 10);
  return finish(s);
}

Samples timeUp() {
  Sound s(0.7);
  sweep(s, 0, 0.35, 880, 880, 0.3, 6);
  // The second tone starts at 0.3 s, overlapping the first by 0.05 s, and ends exactly at the
  // sound's 0.7 s end.
  sweep(s, 0.3, 0.4, 660, 660, 0.3, 6);
  return finish(s);
}

}  // namespace

const std::vector<Recipe>& recipes() {
  // This static is built once, on the first call. Its order sets the order of the files and of the
  // entries in sounds.qrc.
  static const std::vector<Recipe> all{
      {"hit", hit},
      {"block", block},
      {"knock-down", knockDown},
      {"special", special},
      {"super", super},
      {"flight", flight},
      {"explosion", explosion},
      {"tick", tick},
      {"knock-out", knockOut},
      {"time-up", timeUp},
  };
  return all;
}

}  // namespace vantorra::soundgen
