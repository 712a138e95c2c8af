#pragma once

#include <string>
#include <string_view>

namespace vantorra::script {

// A token of a script as an error message shows it: bytes that do not print
// are written as \xHH, and a long token is cut to its start and its length.
std::string echoed(std::string_view token);

}  // namespace vantorra::script
