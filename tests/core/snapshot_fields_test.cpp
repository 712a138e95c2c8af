#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "game/game.h"
#include "stage/snapshot_walk.h"
#include "tests/core/test_platform.h"

namespace vantorra::testing {
namespace {

// A fight held by its result: the judge has announced it, a step is held and
// timers have ticked in it, so that every field of the state has a say.
struct HeldFight {
  RecordingPlatform platform;
  game::Game game{platform};
  HeldFight() {
    game.launch();
    auto& stage = game.stage();
    stage.show(stage.title());
    stage.hide(stage.title());
    for (int key : {39, 45, 36}) {
      stage.keyDown(key);
      stage.keyUp(key);
      stage.advance(stage::milliseconds(150));
    }
    game.fight().state.Player2healthInt = 0;
    for (int ms = 0; ms < 5000 && !stage.messageWaiting(); ++ms) stage.advance(stage::kUnitsPerMs);
  }
};

std::string textOf(bool value) { return value ? "true" : "false"; }
std::string textOf(const std::string& value) { return '"' + value + '"'; }
std::string textOf(const std::vector<std::byte>& bytes) { return std::to_string(std::to_integer<int>(bytes.at(0))); }
template <class T>
std::string textOf(const T& value) {
  return std::to_string(static_cast<long long>(value));
}

// Another value the field can hold.
void change(bool& value, bool) { value = !value; }
void change(std::string& value, bool) { value += "!"; }
void change(std::vector<std::byte>& bytes, bool) { bytes.at(0) ^= std::byte{1}; }
template <class T>
void change(T& value, bool picture) {
  const T serial = value % stage::Snapshot::kTitlePictures;
  if (picture) {
    value = serial == 0 ? value + 1 : value - serial;  // the first picture of its screen, or the second for the first
  } else {
    value = static_cast<T>(value ^ 1);
  }
}

// Visits the fields of a walk in order and looks at one of them.
struct OneField {
  std::size_t place;
  std::size_t at = 0;
  std::string name;
  std::string text;
  bool holdsNone = false;  // no pending tick or no picture: nothing the owner could hold instead
  bool changeIt = false;

  void length(std::size_t) {}
  template <class T>
  void value(const stage::FieldName& field, T& value) {
    if (at++ != place) return;
    name = field.text();
    if constexpr (std::is_integral_v<T> && !std::is_same_v<std::remove_cv_t<T>, bool>) {
      const auto number = static_cast<long long>(value);
      holdsNone = (name.ends_with("next tick (1/60000 s)") && number == stage::Timer::kNotScheduled) ||
                  (name.ends_with(".Picture") && number == stage::Snapshot::kNoPicture);
    }
    if constexpr (!std::is_const_v<T>) {
      if (changeIt) change(value, name.ends_with(".Picture") && !holdsNone);
    }
    text = textOf(value);
  }
};

std::size_t fieldCount(const stage::Snapshot& snapshot) {
  OneField none{static_cast<std::size_t>(-1)};
  stage::walkFields(none, snapshot);
  return none.at;
}

OneField look(const stage::Snapshot& snapshot, std::size_t place) {
  OneField field{place};
  stage::walkFields(field, snapshot);
  return field;
}

// One field after another is changed in a snapshot of a held fight: the
// checksum changes, the first difference names it, and restoring the changed
// snapshot then saving the game gives the changed value back, so each field
// is saved, restored, summed and compared. A field left out of any of the four
// fails here, named.
TEST(SnapshotFields, EveryFieldChangesTheSumIsNamedAndGoesThroughRestoreAndSave) {
  HeldFight rig;
  stage::Stage& stage = rig.game.stage();
  ASSERT_TRUE(stage.messageWaiting());
  const stage::Snapshot original = stage.save();
  const std::uint64_t originalSum = stage::checksum(original);
  const std::size_t fields = fieldCount(original);
  ASSERT_GT(fields, original.objects.size() + original.timers.size());

  for (std::size_t place = 0; place < fields; ++place) {
    stage::Snapshot changed = original;
    OneField field{place};
    field.changeIt = true;
    stage::walkFields(field, changed);
    SCOPED_TRACE(field.name + " = " + field.text);

    EXPECT_NE(stage::checksum(changed), originalSum);
    EXPECT_NE(stage.firstDifference(original, changed), "");
    if (!field.holdsNone) {
      stage.restore(changed);
      EXPECT_EQ(look(stage.save(), place).text, field.text);
    }
    stage.restore(original);
    ASSERT_EQ(stage.firstDifference(original, stage.save()), "");
  }
}

// A snapshot's record with a member the walk does not visit would be left
// out of everything above: each record has as many members as the walk visits
// fields in it.
struct AnyValue {
  template <class T>
  operator T() const {
    return T{};
  }
};
template <class Record, class... Members>
constexpr std::size_t membersOf() {
  if constexpr (requires { Record{Members{}..., AnyValue{}}; }) {
    return membersOf<Record, Members..., AnyValue>();
  } else {
    return sizeof...(Members);
  }
}

struct FieldsOfFirst {
  std::string list;
  std::size_t count = 0;
  void length(std::size_t) {}
  template <class T>
  void value(const stage::FieldName& field, const T&) {
    if (field.list != nullptr && field.list == list && field.index == 0) ++count;
  }
};

TEST(SnapshotFields, EveryMemberOfEachRecordIsAField) {
  HeldFight rig;
  const stage::Snapshot snapshot = rig.game.stage().save();
  struct Case {
    const char* list;
    std::size_t members;
  };
  for (const Case& c : {Case{"screens", membersOf<stage::Snapshot::ScreenState>()},
                        Case{"objects", membersOf<stage::Snapshot::ObjectState>()},
                        Case{"timers", membersOf<stage::Snapshot::TimerState>()}}) {
    FieldsOfFirst first{c.list};
    stage::walkFields(first, snapshot);
    EXPECT_EQ(first.count, c.members) << c.list;
  }
}

}  // namespace
}  // namespace vantorra::testing
