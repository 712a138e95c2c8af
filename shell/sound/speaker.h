#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <vector>

#include "shell/sound/cue.h"
#include "shell/sound/mixer.h"

namespace vantorra::shell {

// The fight's sounds through SDL2's audio: a small buffer of 256 samples
// (8 ms) that SDL's callback fills from the mixer. Without a sound device, or
// without the sounds, it plays nothing and says so in one line.
class Speaker {
 public:
  // volume from 0 to 1; err: where the one line goes.
  Speaker(double volume, bool muted, std::ostream& err);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  bool open() const { return device_ != 0; }
  // Starts the cue's sound; a resting device plays again at once.
  void play(Cue cue);
  void setMuted(bool muted);
  // While the mixer has nothing to play, the device rests: SDL's callback is
  // not called. A sound or a new volume wakes it. Called once a frame.
  void restWhenSilent();
  bool resting() const;
  bool muted() const { return muted_; }

  // From the moment a cue was asked for to the end of the callback that
  // first wrote its samples.
  struct Latency {
    int cues = 0;
    double meanMs = 0;
    double largestMs = 0;
  };
  Latency latency();

 private:
  using Clock = std::chrono::steady_clock;
  static void fill(void* speaker, std::uint8_t* stream, int bytes);
  bool loadSounds(std::ostream& err);
  void applyVolume();
  void wake();

  std::array<SoundSamples, kCueNames.size()> sounds_;
  std::mutex lock_;  // the mixer and the cues waiting, between the game and SDL's thread
  Mixer mixer_;
  std::vector<Clock::time_point> asked_;  // cues given to the mixer since the last callback
  double volume_;
  bool muted_;
  Latency latency_;
  double latencySumMs_ = 0;
  std::uint32_t device_ = 0;  // SDL's audio device, 0 for none
  bool resting_ = false;      // paused by restWhenSilent; only the game's thread changes it
};

}  // namespace vantorra::shell
