#pragma once

#include <cstdint>
#include <string>

namespace vantorra::stage {

// What the Stage needs from whoever runs it: the window shell or the headless runner.
class Platform {
 public:
  virtual ~Platform() = default;
  // A modal box titled "Vantorra" with one OK button; returns when it is closed.
  virtual void showMessage(const std::string& text) = 0;
  // A number uniform in [0, 1).
  virtual double nextRandom() = 0;
  // The program ends: all screens close. The Stage has already stopped every event.
  virtual void endProgram() = 0;
};

// The random source. It is never seeded, so every launch draws the same sequence.
class FixedSequenceRandom {
 public:
  double next();

 private:
  std::uint32_t state_ = 0x0050000u;  // the same start value every launch
};

}  // namespace vantorra::stage
