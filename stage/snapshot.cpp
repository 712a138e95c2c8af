#include "stage/snapshot.h"

#include <stdexcept>
#include <utility>

#include "stage/stage.h"

namespace vantorra::stage {
namespace {

// Every value is folded in as a 64-bit word; each step is a bijection of the
// running sum, so two sequences that differ in one word always differ.
class Checksum {
 public:
  void add(std::uint64_t word) {
    sum_ ^= word;
    sum_ *= 0x100000001B3ull;
    sum_ ^= sum_ >> 29;
  }
  void add(const std::string& text) { addBytes(text.data(), text.size()); }
  void addBytes(const void* data, std::size_t size) {
    add(size);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) {
      word = (word << 8) | bytes[i];
      if (i % 8 == 7) add(std::exchange(word, 0));
    }
    if (size % 8 != 0) add(word);
  }
  std::uint64_t value() const {
    std::uint64_t x = sum_;  // a final avalanche, so that near sums look unrelated
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return x;
  }

 private:
  std::uint64_t sum_ = 0xCBF29CE484222325ull;
};

std::uint64_t word(std::int64_t value) { return static_cast<std::uint64_t>(value); }

bool hasCaption(const Object& object) { return object.kind() == Kind::Label || object.kind() == Kind::CommandButton; }

const std::string& captionOf(const Object& object) {
  return object.kind() == Kind::Label ? static_cast<const Label&>(object).caption()
                                      : static_cast<const CommandButton&>(object).caption();
}

void setCaption(Object& object, const std::string& caption) {
  if (object.kind() == Kind::Label) {
    static_cast<Label&>(object).setCaption(caption);
  } else {
    static_cast<CommandButton&>(object).setCaption(caption);
  }
}

std::string text(bool value) { return value ? "true" : "false"; }
std::string text(std::int64_t value) { return std::to_string(value); }

template <class T>
std::string differs(const std::string& name, const T& a, const T& b) {
  return name + ": " + text(a) + " / " + text(b);
}

}  // namespace

std::uint64_t checksum(const Snapshot& snapshot) {
  Checksum sum;
  sum.add(word(snapshot.now));
  sum.add(snapshot.ended);
  // Only a waiting result holds a step; the sum of a running game pays nothing for it.
  if (snapshot.heldStepEnd != Clock::kNoHeldStep) {
    sum.add(snapshot.waitingMessage);
    sum.add(word(snapshot.heldStepEnd));
  }
  sum.add(snapshot.random);
  for (const auto& screen : snapshot.screens) {
    sum.add(screen.loaded);
    sum.add(screen.visible);
    sum.add(screen.backColor);
  }
  sum.add(snapshot.objects.size());
  for (const auto& object : snapshot.objects) {
    sum.add(word(object.left));
    sum.add(word(object.width));
    sum.add(object.visible);
    sum.add(word(object.picture));
  }
  sum.add(snapshot.captions.size());
  for (const std::string& caption : snapshot.captions) sum.add(caption);
  sum.add(snapshot.timers.size());
  for (const auto& timer : snapshot.timers) {
    // Both flags in one word: a held step costs the sum nothing.
    sum.add(std::uint64_t{timer.enabled} | std::uint64_t{timer.tickedInHeldStep} << 1);
    sum.add(word(timer.due));
  }
  sum.addBytes(snapshot.blocks.data(), snapshot.blocks.size());
  return sum.value();
}

std::size_t Stage::blockBytes() const {
  std::size_t total = 0;
  for (const StateBlock& block : blocks_) total += block.size;
  return total;
}

Snapshot Stage::save() const {
  Snapshot snapshot;
  save(snapshot);
  return snapshot;
}

void Stage::save(Snapshot& into) const {
  if (clock_.inTick()) throw std::logic_error("a snapshot is taken between steps, not inside a tick");
  into.now = clock_.now();
  into.ended = clock_.halted();
  into.waitingMessage = waitingMessage_;
  const bool held = clock_.held();
  into.heldStepEnd = held ? clock_.heldStepEnd() : Clock::kNoHeldStep;
  into.random = random_.position();
  into.objects.clear();
  into.timers.clear();
  std::size_t captions = 0;
  const Screen* screens[] = {&fight_, &title_};
  for (int s = 0; s < 2; ++s) {
    const Screen& screen = *screens[s];
    into.screens[s] = {screen.loaded(), screen.visible(), screen.backColor()};
    for (const Object* object : screen.drawOrder()) {
      Snapshot::ObjectState state{object->left(), object->width(), object->visible(), Snapshot::kNoPicture};
      if (object->kind() == Kind::Image) {
        const Picture* picture = static_cast<const Image*>(object)->picture();
        if (fight_.owns(picture)) {
          state.picture = picture->serial;
        } else if (title_.owns(picture)) {
          state.picture = Snapshot::kTitlePictures + picture->serial;
        }
      }
      into.objects.push_back(state);
      if (hasCaption(*object)) {
        // Assigning over a kept string reuses its storage.
        if (captions == into.captions.size()) into.captions.emplace_back();
        into.captions[captions++] = captionOf(*object);
      }
    }
    for (const Timer* timer : screen.timers()) {
      into.timers.push_back({timer->enabled(), held && clock_.tickedInHeldStep(*timer), timer->due()});
    }
  }
  into.captions.resize(captions);
  into.blocks.resize(blockBytes());
  std::byte* out = into.blocks.data();
  for (const StateBlock& block : blocks_) {
    std::memcpy(out, block.data, block.size);
    out += block.size;
  }
}

void Stage::restore(const Snapshot& snapshot) {
  if (clock_.inTick()) throw std::logic_error("a snapshot is restored between steps, not inside a tick");
  Screen* screens[] = {&fight_, &title_};
  std::size_t objects = 0, captions = 0, timers = 0;
  for (Screen* screen : screens) {
    objects += screen->drawOrder().size();
    timers += screen->timers().size();
    for (const Object* object : screen->drawOrder()) captions += hasCaption(*object) ? 1 : 0;
  }
  if (snapshot.objects.size() != objects || snapshot.captions.size() != captions || snapshot.timers.size() != timers ||
      snapshot.blocks.size() != blockBytes()) {
    throw std::invalid_argument("the snapshot was taken of another kind of stage");
  }
  for (const auto& object : snapshot.objects) {
    const int serial = object.picture % Snapshot::kTitlePictures;
    const Screen& owner = object.picture >= Snapshot::kTitlePictures ? title_ : fight_;
    if (object.picture != Snapshot::kNoPicture && owner.picture(serial) == nullptr) {
      throw std::invalid_argument("the snapshot names a picture this stage does not have");
    }
  }

  clock_.restore(snapshot.now, snapshot.ended, snapshot.heldStepEnd);
  waitingMessage_ = snapshot.waitingMessage;
  random_.setPosition(snapshot.random);
  const auto* object = snapshot.objects.data();
  const auto* caption = snapshot.captions.data();
  const auto* timer = snapshot.timers.data();
  for (int s = 0; s < 2; ++s) {
    Screen& screen = *screens[s];
    screen.loaded_ = snapshot.screens[s].loaded;
    screen.visible_ = snapshot.screens[s].visible;
    screen.backColor_ = snapshot.screens[s].backColor;
    for (Object* target : screen.drawOrder()) {
      const Snapshot::ObjectState& state = *object++;
      target->setLeft(state.left);
      target->setWidth(state.width);
      target->setVisible(state.visible);
      if (target->kind() == Kind::Image) {
        const Screen& owner = state.picture >= Snapshot::kTitlePictures ? title_ : fight_;
        static_cast<Image*>(target)->setPicture(owner.picture(state.picture % Snapshot::kTitlePictures));
      }
      if (hasCaption(*target)) setCaption(*target, *caption++);
    }
    for (Timer* target : screen.timers()) {
      target->restore(timer->enabled, timer->due, timer->tickedInHeldStep);
      ++timer;
    }
    // The windows paint the restored screens afresh.
    screen.markChanged();
  }
  const std::byte* in = snapshot.blocks.data();
  for (const StateBlock& block : blocks_) {
    std::memcpy(block.data, in, block.size);
    in += block.size;
  }
}

std::string Stage::firstDifference(const Snapshot& a, const Snapshot& b) const {
  if (a.now != b.now) return differs("time (1/60000 s)", a.now, b.now);
  if (a.ended != b.ended) return differs("Ended", a.ended, b.ended);
  if (a.waitingMessage != b.waitingMessage) {
    return "WaitingMessage: \"" + a.waitingMessage + "\" / \"" + b.waitingMessage + "\"";
  }
  if (a.heldStepEnd != b.heldStepEnd) return differs("held step's end (1/60000 s)", a.heldStepEnd, b.heldStepEnd);
  if (a.random != b.random) return differs("random position", std::int64_t{a.random}, std::int64_t{b.random});
  if (a.objects.size() != b.objects.size() || a.captions.size() != b.captions.size() ||
      a.timers.size() != b.timers.size() || a.blocks.size() != b.blocks.size()) {
    return "the snapshots are of different kinds of stage";
  }
  const Screen* screens[] = {&fight_, &title_};
  std::size_t object = 0, caption = 0, timer = 0;
  for (int s = 0; s < 2; ++s) {
    const Screen& screen = *screens[s];
    const auto& sa = a.screens[s];
    const auto& sb = b.screens[s];
    if (sa.loaded != sb.loaded) return differs(screen.name() + ".Loaded", sa.loaded, sb.loaded);
    if (sa.visible != sb.visible) return differs(screen.name() + ".Visible", sa.visible, sb.visible);
    if (sa.backColor != sb.backColor) {
      return differs(screen.name() + ".BackColor", std::int64_t{sa.backColor}, std::int64_t{sb.backColor});
    }
    if (screen.drawOrder().size() > a.objects.size() - object) return "the snapshots are of another kind of stage";
    for (const Object* each : screen.drawOrder()) {
      const auto& oa = a.objects[object];
      const auto& ob = b.objects[object++];
      const std::string name = screen.name() + "." + each->name();
      if (oa.left != ob.left) return differs(name + ".Left", std::int64_t{oa.left}, std::int64_t{ob.left});
      if (oa.width != ob.width) return differs(name + ".Width", std::int64_t{oa.width}, std::int64_t{ob.width});
      if (oa.visible != ob.visible) return differs(name + ".Visible", oa.visible, ob.visible);
      if (oa.picture != ob.picture) {
        auto pictureName = [&](std::int32_t id) -> std::string {
          const Screen& owner = id >= Snapshot::kTitlePictures ? title_ : fight_;
          const Picture* picture = id == Snapshot::kNoPicture ? nullptr : owner.picture(id % Snapshot::kTitlePictures);
          return picture == nullptr ? "(none)" : owner.name() + "." + picture->imageName;
        };
        return name + ".Picture: " + pictureName(oa.picture) + " / " + pictureName(ob.picture);
      }
      if (hasCaption(*each) && caption < a.captions.size()) {
        if (a.captions[caption] != b.captions[caption]) {
          return name + ".Caption: \"" + a.captions[caption] + "\" / \"" + b.captions[caption] + "\"";
        }
        ++caption;
      }
    }
    for (const Timer* each : screen.timers()) {
      if (timer >= a.timers.size()) return "the snapshots are of another kind of stage";
      const auto& ta = a.timers[timer];
      const auto& tb = b.timers[timer++];
      const std::string name = screen.name() + "." + each->name();
      if (ta.enabled != tb.enabled) return differs(name + ".Enabled", ta.enabled, tb.enabled);
      if (ta.due != tb.due) return differs(name + " next tick (1/60000 s)", ta.due, tb.due);
      if (ta.tickedInHeldStep != tb.tickedInHeldStep) {
        return differs(name + " ticked in the held step", ta.tickedInHeldStep, tb.tickedInHeldStep);
      }
    }
  }
  std::size_t offset = 0;
  for (const StateBlock& block : blocks_) {
    if (offset + block.size > a.blocks.size()) break;
    std::string difference = block.describe(a.blocks.data() + offset, b.blocks.data() + offset);
    if (!difference.empty()) return difference;
    offset += block.size;
  }
  return a == b ? "" : "the snapshots differ in a value this stage does not name";
}

}  // namespace vantorra::stage
