/*
 * Keeps a short history of one player's keys: key() folds each key event into a held mask and a
 * mask of this frame's presses, and afterFrame() turns them into rows that text() writes out.
 */
#include "training/input_display.h"

namespace vantorra::training {

void InputDisplay::key(int code, bool down) {
  const auto role = control::roleOf(keys_, code);
  // Keys of the other player's set leave both masks untouched.
  if (!role) return;
  const unsigned bit = 1u << static_cast<unsigned>(*role);
  held_ = down ? held_ | bit : held_ & ~bit;
  if (down) pressed_ |= bit;
}

void InputDisplay::afterFrame() {
  // A key pressed and let go within one frame shows for that frame.
  const unsigned shown = held_ | pressed_;
  pressed_ = 0;
  // Unchanged keys lengthen the newest row; a change pushes a new row and drops the oldest past
  // kRows.
  if (!rows_.empty() && rows_.front().held == shown) {
    ++rows_.front().frames;
    return;
  }
  rows_.push_front({shown, 1});
  if (rows_.size() > kRows) rows_.pop_back();
}

void InputDisplay::clear() {
  held_ = pressed_ = 0;
  rows_.clear();
}

std::string InputDisplay::heldText(unsigned held) {
  std::string text;
  for (int role = 0; role < static_cast<int>(control::KeyRole::Count); ++role) {
    if ((held & (1u << role)) == 0) continue;
    if (!text.empty()) text += '+';
    text += control::nameOf(static_cast<control::KeyRole>(role));
  }
  return text.empty() ? "-" : text;
}

std::string InputDisplay::text() const {
  std::string text;
  for (const Row& row : rows_) {
    if (!text.empty()) text += ", ";
    text += heldText(row.held) + ' ' + std::to_string(row.frames);
  }
  return text;
}

}  // namespace vantorra::training
