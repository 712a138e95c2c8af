/*
 * Turns text names into game values for scripts and dumps, and sets some of them. A name can be a
 * fight variable, one of a few fixed names (the clock, the message boxes, the end flag), or a path
 * that resolve splits into screen, object and property. Object properties come from a table keyed
 * by object kind and property name; screen properties come from a second table. names() walks the
 * same tables in the same order, and dump() reads each of those names, so the dump lists exactly
 * what read answers. write goes through the same lookup but accepts only fight variables and table
 * rows that have a setter, and it parses the text within fixed ranges.
 */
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

// The buffer holds "0x", eight hex digits and the terminator with room to spare; a color of 255
// prints as "0x000000FF".
std::string hexColor(stage::Color color) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(color));
  return text;
}

template <class T>
const T& the(const stage::Object& object) {
  return static_cast<const T&>(object);
}

std::string pictureOf(const stage::Object& o) {
  // An image with no picture reads as the empty string.
  const stage::Picture* picture = the<stage::Image>(o).picture();
  return picture ? picture->imageName : "";
}
std::string leftOf(const stage::Object& o) { return std::to_string(o.left()); }
std::string widthOf(const stage::Object& o) { return std::to_string(o.width()); }
std::string visibleOf(const stage::Object& o) { return boolText(o.visible()); }
std::string labelCaptionOf(const stage::Object& o) { return the<stage::Label>(o).caption(); }
std::string buttonCaptionOf(const stage::Object& o) { return the<stage::CommandButton>(o).caption(); }
std::string enabledOf(const stage::Object& o) { return boolText(the<stage::Timer>(o).enabled()); }

using WriteResult = Readable::WriteResult;

WriteResult setLeft(stage::Object& o, std::string_view value) {
  // Text that is not a whole number, or falls outside ±1000000, gives BadValue and leaves the
  // object unchanged; within that range the narrowing to int cannot overflow.
  const auto number = parseWhole(value, -1000000, 1000000);
  if (!number) return WriteResult::BadValue;
  o.setLeft(static_cast<int>(*number));
  return WriteResult::Done;
}
WriteResult setWidth(stage::Object& o, std::string_view value) {
  const auto number = parseWhole(value, 0, 1000000);  // a width is never below 0
  if (!number) return WriteResult::BadValue;
  o.setWidth(static_cast<int>(*number));
  return WriteResult::Done;
}
WriteResult setVisible(stage::Object& o, std::string_view value) {
  const auto flag = parseBool(value);
  if (!flag) return WriteResult::BadValue;
  o.setVisible(*flag);
  return WriteResult::Done;
}
WriteResult setEnabled(stage::Object& o, std::string_view value) {
  const auto flag = parseBool(value);
  if (!flag) return WriteResult::BadValue;
  // Reached only from the Timer row, so the object is a Timer here.
  static_cast<stage::Timer&>(o).setEnabled(*flag);
  return WriteResult::Done;
}

// What a script reads and sets of each kind, a row a property: the names
// and the dump list every row that reads, in this order within a kind. A
// script may move any object that has a place, but reads the place only of
// an image, as the dump has always shown it.
struct PropertyRow {
  Kind kind;
  std::string_view property;
  std::string (*read)(const stage::Object&);               // null: set only
  WriteResult (*write)(stage::Object&, std::string_view);  // null: read only
};
// Each kind and property pair appears once, since findProperty returns the first match. Rows with
// a null reader are accepted by write but left out of names() and the dump.
constexpr PropertyRow kProperties[] = {
    {Kind::Image, "Picture", pictureOf, nullptr},
    {Kind::Image, "Left", leftOf, setLeft},
    {Kind::Image, "Visible", visibleOf, setVisible},
    {Kind::Shape, "Width", widthOf, setWidth},
    {Kind::Shape, "Left", nullptr, setLeft},
    {Kind::Label, "Caption", labelCaptionOf, nullptr},
    {Kind::Label, "Visible", visibleOf, setVisible},
    {Kind::Label, "Left", nullptr, setLeft},
    {Kind::CommandButton, "Caption", buttonCaptionOf, nullptr},
    {Kind::CommandButton, "Left", nullptr, setLeft},
    {Kind::TextBox, "Left", nullptr, setLeft},
    {Kind::Timer, "Enabled", enabledOf, setEnabled},
};

const PropertyRow* findProperty(Kind kind, std::string_view property) {
  for (const PropertyRow& row : kProperties) {
    if (row.kind == kind && row.property == property) return &row;
  }
  return nullptr;
}

// What a script reads of the screens themselves, in dump order.
struct ScreenRow {
  // The screen is found by calling this member on the live stage at read time, so the table holds
  // no pointer to a screen.
  stage::Screen& (stage::Stage::*screen)();
  std::string_view property;
  std::string (*read)(const stage::Screen&);
};
const ScreenRow kScreenProperties[] = {
    {&stage::Stage::fight, "BackColor", [](const stage::Screen& s) { return hexColor(s.backColor()); }},
    {&stage::Stage::fight, "Visible", [](const stage::Screen& s) { return boolText(s.visible()); }},
    {&stage::Stage::title, "Visible", [](const stage::Screen& s) { return boolText(s.visible()); }},
    {&stage::Stage::title, "Loaded", [](const stage::Screen& s) { return boolText(s.loaded()); }},
};

// An exact, case-sensitive match on the variable's name; null sends the caller on to its other
// kinds of name.
const fight::VariableRow* findVariable(std::string_view name) {
  for (const auto& row : fight::variables()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

std::string noSuchObject(std::string_view kind, std::string_view name) {
  // The name goes through script::echoed rather than being pasted in raw; the kind is inserted as
  // given.
  return "no such " + std::string(kind) + ": " + script::echoed(name);
}

// A leading screen name plus dot limits the search to that screen. What remains is split at its
// last dot: "Hero.Left" gives object "Hero" and property "Left", searched on the fight screen and
// then on the title screen. A remainder with no dot is a property of the prefixed screen itself,
// with a null object; without a prefix it names nothing.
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
    // With a prefix only that screen is searched; without one the fight screen wins when both
    // screens hold the name.
    if (only != nullptr && screen != only) continue;
    if (stage::Object* object = screen->find(objectName)) return Target{screen, object, property};
  }
  return std::nullopt;
}

std::optional<std::string> Readable::read(std::string_view name) const {
  // Fight variables are checked first, so a variable shadows any object path of the same name.
  if (const auto* variable = findVariable(name)) return std::to_string(game_.fight().state.*(variable->member));
  // Clock units are turned into milliseconds by integer division, so a part of a millisecond is
  // dropped.
  if (name == "time") return std::to_string(game_.stage().clock().now() / stage::kUnitsPerMs);
  if (name == "MessageBox.Count") return std::to_string(log_.messages.size());
  if (name == "MessageBox.Last") return log_.messages.empty() ? "" : log_.messages.back();
  if (name == "Ended") return boolText(log_.ended);
  const auto target = resolve(name);
  if (!target) return std::nullopt;
  if (target->object != nullptr) {
    const PropertyRow* row = findProperty(target->object->kind(), target->property);
    // A set-only row reads as nothing, just like an unknown name.
    if (row == nullptr || row->read == nullptr) return std::nullopt;
    return row->read(*target->object);
  }
  for (const ScreenRow& row : kScreenProperties) {
    // Screens are matched by address: the row's member is called on the live stage and compared
    // with the screen that resolve found.
    if (&(game_.stage().*row.screen)() == target->screen && row.property == target->property) {
      return row.read(*target->screen);
    }
  }
  return std::nullopt;
}

// Order: fight variables, then "time", then, for the fight screen and then the title screen, each
// drawn object followed by each timer with its kind's readable rows in table order, then the
// screen rows, then the platform names. Object names are not prefixed with their screen.
std::vector<std::string> Readable::names() const {
  std::vector<std::string> all;
  for (const auto& row : fight::variables()) all.emplace_back(row.name);
  all.emplace_back("time");
  stage::Stage& stage = game_.stage();
  for (const stage::Screen* screen : {&stage.fight(), &stage.title()}) {
    auto addObject = [&](const stage::Object* object) {
      for (const PropertyRow& row : kProperties) {
        if (row.kind == object->kind() && row.read != nullptr) {
          all.push_back(object->name() + "." + std::string(row.property));
        }
      }
    };
    for (const stage::Object* object : screen->drawOrder()) addObject(object);
    for (const stage::Timer* timer : screen->timers()) addObject(timer);
  }
  for (const ScreenRow& row : kScreenProperties)
    all.push_back((stage.*row.screen)().name() + "." + std::string(row.property));
  for (const char* name : {"MessageBox.Count", "MessageBox.Last", "Ended"}) all.emplace_back(name);
  return all;
}

Readable::WriteResult Readable::write(std::string_view name, std::string_view value) {
  if (const auto* variable = findVariable(name)) {
    // Fight variables are 16-bit: "40000" or "-40000" gives BadValue, and "32767" is stored as is.
    const auto number = parseWhole(value, -32768, 32767);
    if (!number) return WriteResult::BadValue;
    game_.fight().state.*(variable->member) = static_cast<std::int16_t>(*number);
    return WriteResult::Done;
  }
  const auto target = resolve(name);
  // Screen properties and the fixed names resolve to no object, so they cannot be written and
  // count as unknown names.
  if (!target || target->object == nullptr) return WriteResult::UnknownName;
  const PropertyRow* row = findProperty(target->object->kind(), target->property);
  if (row == nullptr || row->write == nullptr) return WriteResult::UnknownName;
  return row->write(*target->object, value);
}

std::string Readable::dump() const {
  std::string text;
  // A name that reads nothing still gets a line, with an empty value, such as "MessageBox.Last="
  // when no message has been shown.
  for (const std::string& name : names()) text += name + '=' + read(name).value_or("") + '\n';
  return text;
}

}  // namespace vantorra::game
