/*
 * Reads whole numbers within a caller's inclusive range, and the words true and false, from script
 * text; any other text gets no value rather than a partial or clamped one.
 */
#include "script/numbers.h"

#include <charconv>

namespace vantorra::script {

std::optional<long long> parseWhole(std::string_view text, long long min, long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is not part of a number, so "12x" leaves ptr
  // short of end and is refused, and 7 with a range of 1 to 5 is refused too.
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<bool> parseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

}  // namespace vantorra::script
