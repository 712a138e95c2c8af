#pragma once

#include <optional>
#include <string_view>

namespace vantorra::script {

// Values as scripts and command lines write them: whole decimal numbers
// within a range (no sign for positive ones, no spaces), and true or false.
std::optional<long long> parseWhole(std::string_view text, long long min, long long max);
std::optional<bool> parseBool(std::string_view text);

}  // namespace vantorra::script
