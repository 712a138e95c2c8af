#pragma once

#include <cstdint>

namespace vantorra::cpu {

// The choice number n, 1 to 49, from a random r in [0, 1): the whole part of 49r + 1.
std::int16_t choiceNumber(double r);
// The coin c, 1 or 2, from a second random r: the whole part of 2r + 1.
std::int16_t coin(double r);

}  // namespace vantorra::cpu
