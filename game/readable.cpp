#include "game/readable.h"

#include <cstdio>

#include "script/echo.h"
#include "script/numbers.h"

namespace vantorra::game {
namespace {

using script::parseBool;
using script::parseWhole;
using stage::Kind;

std::string boolText(bool b) { return b ? "true" : "false"; }

std::string hexColor(stage::Color color) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(color));
  return text;
}

// The properties each kind shows to a script, in dump order.
std::vector<std::string_view> propertiesOf(Kind kind) {
  switch (kind) {
    case Kind::Image: return {"Picture", "Left", "Visible"};
    case Kind::Shape: return {"Width"};
    case Kind::Label: return {"Caption", "Visible"};
    case Kind::CommandButton: return {"Caption"};
    case Kind::Timer: return {"Enabled"};
    case Kind::Line:
    case Kind::TextBox: return {};
  }
  return {};
}

std::optional<std::string> readProperty(const stage::Object& object, std::string_view property) {
  switch (object.kind()) {
    case Kind::Image: {
      const auto& image = static_cast<const stage::Image&>(object);
      if (property == "Picture") return image.picture() ? image.picture()->imageName : "";
      if (property == "Left") return std::to_string(image.left());
      if (property == "Visible") return boolText(image.visible());
      break;
    }
    case Kind::Shape:
      if (property == "Width") return std::to_string(object.width());
      break;
    case Kind::Label:
      if (property == "Caption") return static_cast<const stage::Label&>(object).caption();
      if (property == "Visible") return boolText(object.visible());
      break;
    case Kind::CommandButton:
      if (property == "Caption") return static_cast<const stage::CommandButton&>(object).caption();
      break;
    case Kind::Timer:
      if (property == "Enabled") return boolText(static_cast<const stage::Timer&>(object).enabled());
      break;
    case Kind::Line:
    case Kind::TextBox: break;
  }
  return std::nullopt;
}

const fight::VariableRow* findVariable(std::string_view name) {
  for (const auto& row : fight::variables()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

std::string noSuchObject(std::string_view kind, std::string_view name) {
  return "no such " + std::string(kind) + ": " + script::echoed(name);
}

std::optional<Readable::Target> Readable::resolve(std::string_view name) const {
  stage::Stage& stage = game_.stage();
  stage::Screen* only = nullptr;
  for (stage::Screen* screen : {&stage.fight(), &stage.title()}) {
    const std::string prefix = screen->name() + ".";
    if (name.starts_with(prefix)) {
      only = screen;
      name.remove_prefix(prefix.size());
      break;
    }
  }
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    if (only == nullptr) return std::nullopt;
    return Target{only, nullptr, std::string(name)};  // FightScreen.Visible and the like
  }
  const std::string_view objectName = name.substr(0, dot);
  const std::string property(name.substr(dot + 1));
  for (stage::Screen* screen : {&stage.fight(), &stage.title()}) {
    if (only != nullptr && screen != only) continue;
    if (stage::Object* object = screen->find(objectName)) return Target{screen, object, property};
  }
  return std::nullopt;
}

std::optional<std::string> Readable::read(std::string_view name) const {
  if (const auto* variable = findVariable(name)) return std::to_string(game_.fight().state.*(variable->member));
  if (name == "time") return std::to_string(game_.stage().clock().now() / stage::kUnitsPerMs);
  if (name == "MessageBox.Count") return std::to_string(log_.messages.size());
  if (name == "MessageBox.Last") return log_.messages.empty() ? "" : log_.messages.back();
  if (name == "Ended") return boolText(log_.ended);
  const auto target = resolve(name);
  if (!target) return std::nullopt;
  if (target->object != nullptr) return readProperty(*target->object, target->property);
  const stage::Screen& screen = *target->screen;
  if (target->property == "Visible") return boolText(screen.visible());
  if (target->property == "Loaded" && &screen == &game_.stage().title()) return boolText(screen.loaded());
  if (target->property == "BackColor" && &screen == &game_.stage().fight()) return hexColor(screen.backColor());
  return std::nullopt;
}

std::vector<std::string> Readable::names() const {
  std::vector<std::string> all;
  for (const auto& row : fight::variables()) all.emplace_back(row.name);
  all.emplace_back("time");
  stage::Stage& stage = game_.stage();
  for (const stage::Screen* screen : {&stage.fight(), &stage.title()}) {
    auto addObject = [&](const stage::Object* object) {
      for (std::string_view property : propertiesOf(object->kind())) {
        all.push_back(object->name() + "." + std::string(property));
      }
    };
    for (const stage::Object* object : screen->drawOrder()) addObject(object);
    for (const stage::Timer* timer : screen->timers()) addObject(timer);
  }
  for (const char* name : {"FightScreen.BackColor", "FightScreen.Visible", "Title.Visible", "Title.Loaded",
                           "MessageBox.Count", "MessageBox.Last", "Ended"}) {
    all.emplace_back(name);
  }
  return all;
}

Readable::WriteResult Readable::write(std::string_view name, std::string_view value) {
  if (const auto* variable = findVariable(name)) {
    const auto number = parseWhole(value, -32768, 32767);
    if (!number) return WriteResult::BadValue;
    game_.fight().state.*(variable->member) = static_cast<std::int16_t>(*number);
    return WriteResult::Done;
  }
  const auto target = resolve(name);
  if (!target || target->object == nullptr) return WriteResult::UnknownName;
  stage::Object& object = *target->object;
  const Kind kind = object.kind();
  const std::string& property = target->property;
  if (property == "Left" && kind != Kind::Timer && kind != Kind::Line) {
    const auto number = parseWhole(value, -1000000, 1000000);
    if (!number) return WriteResult::BadValue;
    object.setLeft(static_cast<int>(*number));
  } else if (property == "Visible" && (kind == Kind::Image || kind == Kind::Label)) {
    const auto flag = parseBool(value);
    if (!flag) return WriteResult::BadValue;
    object.setVisible(*flag);
  } else if (property == "Width" && kind == Kind::Shape) {
    const auto number = parseWhole(value, 0, 1000000);  // a width is never below 0
    if (!number) return WriteResult::BadValue;
    object.setWidth(static_cast<int>(*number));
  } else if (property == "Enabled" && kind == Kind::Timer) {
    const auto flag = parseBool(value);
    if (!flag) return WriteResult::BadValue;
    static_cast<stage::Timer&>(object).setEnabled(*flag);
  } else {
    return WriteResult::UnknownName;
  }
  return WriteResult::Done;
}

}  // namespace vantorra::game
