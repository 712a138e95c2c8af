#pragma once

#include <array>
#include <deque>
#include <string>

#include "control/keys.h"

namespace vantorra::training {

// One player's keys as they changed: the newest row first, each row the keys
// held together and for how many frames.
class InputDisplay {
 public:
  static constexpr std::size_t kRows = 16;
  struct Row {
    unsigned held = 0;  // one bit a KeyRole
    int frames = 0;
  };

  explicit InputDisplay(const control::KeySet& keys) : keys_(keys) {}

  // A key of anyone: only this player's are noted.
  void key(int code, bool down);
  void afterFrame();
  void clear();

  const std::deque<Row>& rows() const { return rows_; }
  // "punch+back 3, - 20": the newest row first, "-" for no key.
  std::string text() const;
  static std::string heldText(unsigned held);

 private:
  const control::KeySet& keys_;
  unsigned held_ = 0;
  unsigned pressed_ = 0;  // pressed during the frame under way
  std::deque<Row> rows_;
};

}  // namespace vantorra::training
