#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

namespace vantorra::game {

// What the platform has seen: the message boxes and the end of the program.
struct PlatformLog {
  std::vector<std::string> messages;
  bool ended = false;
};

// What a script or a dump reads and writes by name: the fight state, the
// objects' properties, the screens, the clock and what the platform has seen.
class Readable {
 public:
  Readable(Game& game, const PlatformLog& log) : game_(game), log_(log) {}

  // The value as text, or nothing for an unknown name.
  std::optional<std::string> read(std::string_view name) const;
  // Every readable name, in a fixed order.
  std::vector<std::string> names() const;

  // The whole game as "name=value" lines, every readable name in its order:
  // the runner's dump, the window's dump at a result and a desync's dumps.
  std::string dump() const;

  enum class WriteResult { Done, UnknownName, BadValue };
  WriteResult write(std::string_view name, std::string_view value);

 private:
  struct Target {
    stage::Screen* screen = nullptr;  // a screen property when object is null
    stage::Object* object = nullptr;
    std::string property;
  };
  std::optional<Target> resolve(std::string_view name) const;

  Game& game_;
  const PlatformLog& log_;
};

// The object of kind T a script names: looked for on the fight screen, then
// on the title screen; "FightScreen." or "Title." before the name picks one.
// Null when there is none.
template <class T>
T* objectNamed(stage::Stage& stage, std::string_view name) {
  for (stage::Screen* screen : {&stage.fight(), &stage.title()}) {
    const std::string prefix = screen->name() + ".";
    const std::string_view plain = name.starts_with(prefix) ? name.substr(prefix.size()) : name;
    if (auto* found = stage::as<T>(screen->find(plain))) return found;
  }
  return nullptr;
}

// What a script is told of a name objectNamed does not find: "no such button: NAME".
std::string noSuchObject(std::string_view kind, std::string_view name);

}  // namespace vantorra::game
