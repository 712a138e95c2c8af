/*
 * Reads a script file whole into a string, or gives the one error line the runner shows for it.
 * The path is checked with stat before it is opened, so only regular files are read, and the text
 * is read in 64 KiB chunks. One message is for a path that could not be opened, the other for a
 * read that failed partway.
 */
#include "script/script_file.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "script/echo.h"

namespace vantorra::script {

std::optional<std::string> openScriptFile(const std::string& path, std::ifstream& file) {
  // Opening a pipe or a device could wait for ever or read nothing at all: such paths are refused unopened.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "it is a directory, not a script";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  file.open(path);
  if (!file) return std::strerror(errno);
  return std::nullopt;
}

std::string cannotRead(std::string_view path, std::string_view why) {
  return "line 0: cannot read " + echoed(path) + ": " + std::string(why);
}

std::string cannotReadAll(std::string_view path, std::string_view why) {
  return "cannot read all of " + echoed(path) + ": " + std::string(why);
}

std::variant<std::string, Unreadable> readScriptFile(const std::string& path) {
  std::ifstream file;
  if (const auto why = openScriptFile(path, file)) return Unreadable{cannotRead(path, *why)};
  std::string text;
  std::array<char, 1 << 16> chunk;
  while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) text.append(chunk.data(), file.gcount());
  if (file.bad()) return Unreadable{cannotReadAll(path, std::strerror(errno))};
  return text;
}

}  // namespace vantorra::script
