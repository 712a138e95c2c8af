#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantorra::shell {

// The rate and format the game plays at: mono, signed 16-bit samples.
inline constexpr int kSoundRate = 32000;
using SoundSamples = std::vector<std::int16_t>;

// Reads a WAV file of the game's format (PCM, mono, 16-bit, kSoundRate), or
// says why it is not one.
std::variant<SoundSamples, std::string> readWav(std::string_view bytes);

// Mixes the sounds that play at once into one stream: each sound plays from
// its start to its end beside the others, their sum brought softly under
// full scale instead of clipped, and the volume glides to a new setting over
// a few milliseconds, so neither a crowd of sounds nor muting clicks. Not
// safe across threads: whoever calls mix from another thread holds a lock.
class Mixer {
 public:
  static constexpr int kVoices = 16;  // sounds at once; more are dropped

  // Starts a sound; the samples must outlive its playing.
  void play(const SoundSamples& sound);
  // The volume from 0 (silent) to 1.
  void setVolume(double volume) { targetGain_ = volume; }
  // The next `count` samples of the stream.
  void mix(std::int16_t* out, int count);
  int playing() const { return static_cast<int>(voices_.size()); }
  // Nothing to play: no sound sounds and the volume has settled where it was set.
  bool silent() const;

 private:
  struct Voice {
    const SoundSamples* sound;
    std::size_t next;
  };
  std::vector<Voice> voices_;
  double gain_ = 1.0;
  double targetGain_ = 1.0;
};

}  // namespace vantorra::shell
