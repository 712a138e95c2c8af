/*
 * Reports how two acknowledgement records differ, writing each record as two digits.
 */
#include "game/acknowledgements.h"

namespace vantorra::game {

namespace {

// Player 1's digit, then Player 2's, 1 when given: "1 0".
std::string both(const Acknowledgements& a) {
  return std::string(a.given[0] ? "1" : "0") + ' ' + (a.given[1] ? "1" : "0");
}

}  // namespace

std::string firstDifference(const Acknowledgements& a, const Acknowledgements& b) {
  if (a.given == b.given) return "";
  return "acknowledged: " + both(a) + " / " + both(b);
}

}  // namespace vantorra::game
