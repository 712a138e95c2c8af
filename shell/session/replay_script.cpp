/*
 * Both readers hand the text or path to the tape library, with tape::Door::Window choosing what
 * the window accepts.
 */
#include "shell/session/replay_script.h"

#include "tape/reader.h"

namespace vantorra::shell {

std::variant<ReplayScript, std::string> readReplay(std::string_view text) {
  return tape::readTape(text, tape::Door::Window);
}

std::variant<ReplayScript, std::string> loadReplay(const std::string& path) {
  return tape::loadTape(path, tape::Door::Window);
}

}  // namespace vantorra::shell
