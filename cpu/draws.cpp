/*
 * Turns random draws in [0, 1) into the whole numbers the CPU controller picks with.
 */
#include "cpu/draws.h"

#include <cmath>

namespace vantorra::cpu {

// For example r = 0.99 gives floor(49.51) = 49.
std::int16_t choiceNumber(double r) { return static_cast<std::int16_t>(std::floor(49.0 * r + 1.0)); }

std::int16_t coin(double r) { return static_cast<std::int16_t>(std::floor(2.0 * r + 1.0)); }

}  // namespace vantorra::cpu
