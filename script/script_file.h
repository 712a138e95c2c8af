#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantorra::script {

// Opens a script file for reading; only a regular file is one. Why it cannot
// be (a directory, a device, a pipe, a missing or locked file), or nothing.
std::optional<std::string> openScriptFile(const std::string& path, std::ifstream& file);

// The one line a path that names no readable script gets.
std::string cannotRead(std::string_view path, std::string_view why);
// The one line a script file that failed while being read gets.
std::string cannotReadAll(std::string_view path, std::string_view why);

// Why a script file was not read, as its one line says it.
struct Unreadable {
  std::string message;
};

// The whole text of a script file, read as the runner reads one.
std::variant<std::string, Unreadable> readScriptFile(const std::string& path);

}  // namespace vantorra::script
