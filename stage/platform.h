#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantorra::stage {

// What the Stage needs from whoever runs it: the window shell or the headless runner.
class Platform {
 public:
  virtual ~Platform() = default;
  // The game has announced a result from inside a tick (Stage::announce) and
  // now waits for the host to show it and acknowledge it. Told at once, so a
  // host can note the state the result was announced in; it must not block.
  virtual void announced(const std::string& text) { (void)text; }
  // A number in [0, 1) to draw instead of the next of the random source, or
  // none. The source itself belongs to the game, so that a snapshot holds its
  // position. Only the headless runner chooses numbers: a script's rnd, a soak's seed.
  virtual std::optional<double> scriptedRandom() { return std::nullopt; }
  // The program ends: all screens close. The Stage has already stopped every event.
  virtual void endProgram() = 0;
};

// A host with nothing to show or close: the game inside another program (an
// online match's game, a replay's check of its buttons, a benchmark, the fuzzer).
class QuietPlatform : public Platform {
 public:
  void endProgram() override {}
};

// The random source. It is never seeded, so every launch draws the same sequence.
class FixedSequenceRandom {
 public:
  double next();
  // Where in the sequence the source stands; a snapshot keeps it.
  std::uint32_t position() const { return state_; }
  void setPosition(std::uint32_t position) { state_ = position & 0xFFFFFFu; }

 private:
  std::uint32_t state_ = 0x0050000u;  // the same start value every launch
};

}  // namespace vantorra::stage
