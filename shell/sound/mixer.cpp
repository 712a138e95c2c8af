/*
 * Reads the game's WAV sounds into sample vectors and mixes up to kVoices of them into one 16-bit
 * stream. play stores only a pointer and a position. mix advances every voice one sample per
 * output sample, then applies the gliding gain and the soft knee, and drops finished voices once
 * the whole block is written.
 */
#include "shell/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantorra::shell {
namespace {

constexpr double kKnee = 0.75;  // below it the sum passes as it is
// At 32000 Hz the gain moves at most 1/160 per sample, so a swing from 1 to 0 takes 160 samples.
constexpr double kGainGlideSeconds = 0.005;

// Bends a sum above the knee softly towards full scale: loud crowds never clip.
double soften(double v) {
  const double size = std::abs(v);
  if (size <= kKnee) return v;
  // The excess above the knee is squeezed by tanh into the last quarter of the scale. A sum of 1.0
  // gives 0.75 + 0.25 * tanh(1), about 0.94, and no sum ever reaches 1.0.
  const double above = kKnee + (1.0 - kKnee) * std::tanh((size - kKnee) / (1.0 - kKnee));
  return std::copysign(above, v);
}

// Little-endian reads with no bounds check: each caller keeps the last byte read inside bytes.
std::uint32_t read32(std::string_view b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t read16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

}  // namespace

std::variant<SoundSamples, std::string> readWav(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return "not a WAV file";
  bool formatSeen = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = read32(bytes, at + 4);
    const std::size_t body = at + 8;
    // Testing against the bytes left, rather than computing body + size, keeps a huge size read
    // from the file from overflowing.
    if (size > bytes.size() - body) return "a chunk runs past the end of the file";
    if (id == "fmt ") {
      if (size < 16) return "a format chunk too short";
      // Checks the format tag 1 (PCM), one channel, kSoundRate and 16 bits per sample; the
      // byte-rate and alignment fields are not checked.
      if (read16(bytes, body) != 1 || read16(bytes, body + 2) != 1 || read32(bytes, body + 4) != kSoundRate ||
          read16(bytes, body + 14) != 16) {
        return "not PCM, mono, 16-bit at " + std::to_string(kSoundRate) + " Hz";
      }
      formatSeen = true;
    } else if (id == "data") {
      if (!formatSeen) return "samples before their format";
      // An odd data size drops its last byte: a size of 7 gives 3 samples.
      SoundSamples samples(size / 2);
      for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(read16(bytes, body + 2 * i));
      return samples;
    }
    // Without a data chunk the loop runs off the end and the result is "no samples".
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return "no samples";
}

void Mixer::play(const SoundSamples& sound) {
  // A sound beyond kVoices playing at once is dropped, not queued, and an empty sound is ignored.
  if (sound.empty() || voices_.size() >= kVoices) return;
  voices_.push_back({&sound, 0});
}

bool Mixer::silent() const { return voices_.empty() && std::abs(targetGain_ - gain_) < 1e-9; }

void Mixer::mix(std::int16_t* out, int count) {
  const double glide = 1.0 / (kGainGlideSeconds * kSoundRate);
  for (int i = 0; i < count; ++i) {
    double sum = 0;
    for (Voice& voice : voices_) {
      if (voice.next < voice.sound->size()) sum += (*voice.sound)[voice.next++] / 32768.0;
    }
    gain_ += std::clamp(targetGain_ - gain_, -glide, glide);
    // The gain moves one glide step per sample before scaling the sum, so a volume change is
    // spread across the block.
    out[i] = static_cast<std::int16_t>(std::lround(soften(sum * gain_) * 32767.0));
  }
  // A voice that ends partway through a block adds nothing for the rest of it and is removed only
  // here.
  std::erase_if(voices_, [](const Voice& voice) { return voice.next >= voice.sound->size(); });
}

}  // namespace vantorra::shell
