#pragma once

#include <cstddef>
#include <string>

#include "stage/snapshot.h"
#include "stage/stage.h"

namespace vantorra::stage {

// The labels and buttons show a caption; the snapshot keeps them in a list of their own.
inline bool hasCaption(const Object& object) {
  return object.kind() == Kind::Label || object.kind() == Kind::CommandButton;
}
inline const std::string& captionOf(const Object& object) {
  return object.kind() == Kind::Label ? static_cast<const Label&>(object).caption()
                                      : static_cast<const CommandButton&>(object).caption();
}
inline void setCaption(Object& object, const std::string& caption) {
  if (object.kind() == Kind::Label) {
    static_cast<Label&>(object).setCaption(caption);
  } else {
    static_cast<CommandButton&>(object).setCaption(caption);
  }
}

// Every field of the game's state, once, in the snapshot's order. Each field
// is named (as a difference names it), read from the stage, set on the stage
// and kept in the snapshots walked beside it. Saving, restoring, the checksum
// and the first difference are visitors of this one walk, so a field added
// here is saved, restored, summed and named at once.
//
// A visitor V gives:
//   stage()                            the stage it reads or sets, or null
//   field(live, name, get, set, v...)  one value of each snapshot; get(stage,
//                                      *live) reads it, set(stage, *live, v)
//                                      sets it
//   picture(...)                       the same, for an image's picture
//   screens(body), objects(body), captions(body), timers(body): calls
//                                      body(index, live) for each one
//   blocks(bytes...)                   the logic's state blocks
// where live is the screen, object or timer the field belongs to (the stage
// itself for the stage's own fields), null when the visitor has no stage.
template <class V, class... S>
void Stage::walk(V& v, S&... s) {
  auto* stage = v.stage();
  v.field(
      stage, "time (1/60000 s)", [](const Stage& g, const Stage&) { return g.clock_.now(); },
      [](Stage& g, Stage&, VirtualTime now) { g.clock_.restoreNow(now); }, s.now...);
  v.field(
      stage, "Ended", [](const Stage& g, const Stage&) { return g.clock_.halted(); },
      [](Stage& g, Stage&, bool ended) { g.clock_.restoreHalted(ended); }, s.ended...);
  v.field(
      stage, "WaitingMessage", [](const Stage& g, const Stage&) -> const std::string& { return g.waitingMessage_; },
      [](Stage& g, Stage&, const std::string& message) { g.waitingMessage_ = message; }, s.waitingMessage...);
  v.field(
      stage, "held step's end (1/60000 s)",
      [](const Stage& g, const Stage&) { return g.clock_.held() ? g.clock_.heldStepEnd() : Clock::kNoHeldStep; },
      [](Stage& g, Stage&, VirtualTime end) { g.clock_.restoreHeldStepEnd(end); }, s.heldStepEnd...);
  v.field(
      stage, "random position", [](const Stage& g, const Stage&) { return g.random_.position(); },
      [](Stage& g, Stage&, std::uint32_t position) { g.random_.setPosition(position); }, s.random...);

  v.screens([&](std::size_t i, auto* screen) {
    v.field(
        screen, ".Loaded", [](const Stage&, const Screen& live) { return live.loaded(); },
        [](Stage&, Screen& live, bool loaded) { live.loaded_ = loaded; }, s.screens[i].loaded...);
    v.field(
        screen, ".Visible", [](const Stage&, const Screen& live) { return live.visible(); },
        [](Stage&, Screen& live, bool visible) { live.visible_ = visible; }, s.screens[i].visible...);
    v.field(
        screen, ".BackColor", [](const Stage&, const Screen& live) { return live.backColor(); },
        [](Stage&, Screen& live, Color color) { live.backColor_ = color; }, s.screens[i].backColor...);
  });

  v.objects([&](std::size_t i, auto* object) {
    v.field(
        object, ".Left", [](const Stage&, const Object& live) { return live.left(); },
        [](Stage&, Object& live, int left) { live.setLeft(left); }, s.objects[i].left...);
    v.field(
        object, ".Width", [](const Stage&, const Object& live) { return live.width(); },
        [](Stage&, Object& live, int width) { live.setWidth(width); }, s.objects[i].width...);
    v.field(
        object, ".Visible", [](const Stage&, const Object& live) { return live.visible(); },
        [](Stage&, Object& live, bool visible) { live.setVisible(visible); }, s.objects[i].visible...);
    v.picture(
        object, ".Picture", [](const Stage& g, const Object& live) { return g.pictureId(live); },
        [](Stage& g, Object& live, std::int32_t id) {
          if (auto* image = as<Image>(&live)) image->setPicture(g.pictureOf(id));
        },
        s.objects[i].picture...);
  });

  v.captions([&](std::size_t i, auto* object) {
    v.field(
        object, ".Caption", [](const Stage&, const Object& live) -> const std::string& { return captionOf(live); },
        [](Stage&, Object& live, const std::string& caption) { setCaption(live, caption); }, s.captions[i]...);
  });

  v.timers([&](std::size_t i, auto* timer) {
    v.field(
        timer, ".Enabled", [](const Stage&, const Timer& live) { return live.enabled(); },
        [](Stage&, Timer& live, bool enabled) { live.restoreEnabled(enabled); }, s.timers[i].enabled...);
    v.field(
        timer, " ticked in the held step",
        [](const Stage& g, const Timer& live) { return g.clock_.held() && g.clock_.tickedInHeldStep(live); },
        [](Stage&, Timer& live, bool ticked) { live.restoreTickedInHeldStep(ticked); },
        s.timers[i].tickedInHeldStep...);
    // After the flag: only a running timer books its tick.
    v.field(
        timer, " next tick (1/60000 s)", [](const Stage&, const Timer& live) { return live.due(); },
        [](Stage&, Timer& live, VirtualTime due) { live.restoreDue(due); }, s.timers[i].due...);
  });

  v.blocks(s.blocks...);
}

// The name of a field as a walk over snapshots alone gives it: the list and
// place it sits in ("objects", 3), then its own name (".Left").
struct FieldName {
  const char* list = nullptr;  // null for the snapshot's own fields
  std::size_t index = 0;
  const char* name = "";
  std::string text() const {
    return list == nullptr ? std::string(name) : std::string(list) + "[" + std::to_string(index) + "]" + name;
  }
};

// A visitor of the walk without a stage: the lists are as long as the first
// snapshot's, and each field goes to reader.value(name, values...). The
// lengths go to reader.length(n) before each list's fields.
template <class Reader, class First>
class SnapshotFields {
 public:
  SnapshotFields(Reader& reader, First& first) : reader_(reader), first_(first) {}

  const Stage* stage() const { return nullptr; }
  template <class Live, class Get, class Set, class... T>
  void field(const Live*, const char* name, const Get&, const Set&, T&... values) {
    reader_.value(FieldName{list_, index_, name}, values...);
  }
  template <class Live, class Get, class Set, class... T>
  void picture(const Live* live, const char* name, const Get& get, const Set& set, T&... values) {
    field(live, name, get, set, values...);
  }
  template <class Body>
  void screens(const Body& body) {
    each("screens", first_.screens.size(), body, static_cast<const Screen*>(nullptr));
  }
  template <class Body>
  void objects(const Body& body) {
    each("objects", first_.objects.size(), body, static_cast<const Object*>(nullptr));
  }
  template <class Body>
  void captions(const Body& body) {
    each("captions", first_.captions.size(), body, static_cast<const Object*>(nullptr));
  }
  template <class Body>
  void timers(const Body& body) {
    each("timers", first_.timers.size(), body, static_cast<const Timer*>(nullptr));
  }
  template <class... T>
  void blocks(T&... bytes) {
    reader_.value(FieldName{nullptr, 0, "blocks"}, bytes...);
  }

 private:
  template <class Body, class Live>
  void each(const char* list, std::size_t length, const Body& body, Live* none) {
    reader_.length(length);
    list_ = list;
    for (index_ = 0; index_ < length; ++index_) body(index_, none);
    list_ = nullptr;
  }

  Reader& reader_;
  First& first_;
  const char* list_ = nullptr;
  std::size_t index_ = 0;
};

// Walks the fields of one or more snapshots of the same kind of stage.
template <class Reader, class First, class... Others>
void walkFields(Reader& reader, First& first, Others&... others) {
  SnapshotFields<Reader, First> fields(reader, first);
  Stage::walk(fields, first, others...);
}

}  // namespace vantorra::stage
