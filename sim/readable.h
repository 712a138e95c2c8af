#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

namespace vantorra::sim {

// What the runner can read and write by name: the fight state, the objects'
// properties, the screens, the clock and what the platform has seen.
struct PlatformLog {
  std::vector<std::string> messages;
  bool ended = false;
};

class Readable {
 public:
  Readable(game::Game& game, const PlatformLog& log) : game_(game), log_(log) {}

  // The value as text, or nothing for an unknown name.
  std::optional<std::string> read(std::string_view name) const;
  // Every readable name, in a fixed order.
  std::vector<std::string> names() const;

  enum class WriteResult { Done, UnknownName, BadValue };
  WriteResult write(std::string_view name, std::string_view value);

 private:
  struct Target {
    stage::Screen* screen = nullptr;  // a screen property when object is null
    stage::Object* object = nullptr;
    std::string property;
  };
  std::optional<Target> resolve(std::string_view name) const;

  game::Game& game_;
  const PlatformLog& log_;
};

// Number parsing shared by the runner: whole decimal numbers within a range.
std::optional<long long> parseWhole(std::string_view text, long long min, long long max);
std::optional<bool> parseBool(std::string_view text);

}  // namespace vantorra::sim
