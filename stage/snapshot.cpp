/*
 * Saves, restores, compares and checksums snapshots of a stage. The walks from snapshot_walk.h
 * drive one visitor each: SumOfFields folds every value into a Checksum, Saver copies live values
 * out, Restorer writes them back, and Comparer names the first field that differs. OverStage
 * supplies the loops these visitors share, always the fight screen before the title screen, so an
 * index means the same object in every pass. Before walking, save sizes the snapshot's lists from
 * the stage's current counts, and restore checks them against those counts; both refuse to run
 * inside a tick.
 */
#include "stage/snapshot.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#include "stage/snapshot_walk.h"
#include "stage/stage.h"

namespace vantorra::stage {
namespace {

// Every value is folded in as a 64-bit word; each step is a bijection of the
// running sum, so two sequences that differ in one word always differ.
class Checksum {
 public:
  void add(std::uint64_t word) {
    sum_ ^= word;
    // The multiplier is odd, so the multiplication can be undone modulo 2^64, and the xor-shifts
    // can be undone as well.
    sum_ *= 0x100000001B3ull;
    sum_ ^= sum_ >> 29;
  }
  void add(const std::string& text) { addBytes(text.data(), text.size()); }
  void addBytes(const void* data, std::size_t size) {
    // The length goes in first, so "ab" then "c" sums differently from "a" then "bc", and trailing
    // zero bytes still count.
    add(size);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) {
      // Bytes fill a word eight at a time, the first byte ending up highest. For 10 bytes, bytes 0
      // to 7 make one word and bytes 8 and 9 a last, partial word.
      word = (word << 8) | bytes[i];
      if (i % 8 == 7) add(std::exchange(word, 0));
    }
    // The partial word holds only the leftover bytes, in its low end: two bytes give a value below
    // 65536.
    if (size % 8 != 0) add(word);
  }
  // Does not change the running sum, so more words may still be added after it is read.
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

// The checksum reads every field of a snapshot, and each list's length.
// Flags that follow each other share a word (a timer's two, a screen's two):
// the walk's order fixes which flag is which.
class SumOfFields {
 public:
  void length(std::size_t n) { add(n); }
  template <class T>
  void value(const FieldName&, const T& value) {
    // Booleans are packed one bit each, the first in bit 0; a 65th flag in a row first flushes the
    // 64 already gathered.
    if constexpr (std::is_same_v<T, bool>) {
      if (flagCount_ == 64) flush();
      flags_ |= std::uint64_t{value} << flagCount_++;
    } else if constexpr (std::is_same_v<T, std::string>) {
      flush();
      sum_.add(value);
    } else if constexpr (std::is_same_v<T, std::vector<std::byte>>) {
      flush();
      sum_.addBytes(value.data(), value.size());
    } else {
      // Any other value is converted to int64 and its bits taken, so -1 becomes a word with all 64
      // bits set.
      add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    }
  }
  // Flushes trailing flags so that the last bits of a walk count.
  std::uint64_t sum() {
    flush();
    return sum_.value();
  }

 private:
  void add(std::uint64_t word) {
    flush();
    sum_.add(word);
  }
  // Runs before every non-flag word. With no flags pending it adds nothing, so a walk without
  // booleans sums exactly its words.
  void flush() {
    if (flagCount_ == 0) return;
    sum_.add(flags_);
    flags_ = 0;
    flagCount_ = 0;
  }
  Checksum sum_;
  std::uint64_t flags_ = 0;
  // How many low bits of flags_ are in use, 0 to 64.
  int flagCount_ = 0;
};

// These overloads render values for Comparer's message: strings quoted, booleans as words,
// anything else as a signed integer.
std::string text(bool value) { return value ? "true" : "false"; }
std::string text(const std::string& value) { return '"' + value + '"'; }
template <class T>
std::string text(T value) {
  return std::to_string(static_cast<std::int64_t>(value));
}

// A field of the stage itself is named by its field name alone.
std::string nameOf(const Stage*) { return ""; }
std::string nameOf(const Screen* screen) { return screen->name(); }
std::string nameOf(const Object* object) { return object->screen().name() + "." + object->name(); }

}  // namespace

// Needs only the snapshot, not a stage, so two snapshots can be compared by checksum anywhere.
std::uint64_t checksum(const Snapshot& snapshot) {
  SumOfFields reader;
  walkFields(reader, snapshot);
  return reader.sum();
}

// The loops of a walk over a stage's own screens, objects and timers.
template <class G>
class Stage::OverStage {
 public:
  explicit OverStage(G& stage) : stage_(stage) {}
  G* stage() const { return &stage_; }

  // Screen indices are fixed: 0 for the fight screen, 1 for the title screen.
  template <class Body>
  void screens(const Body& body) {
    body(0, &stage_.fight_);
    body(1, &stage_.title_);
  }
  template <class Body>
  void objects(const Body& body) {
    // Indices run on across screens: with n objects on the fight screen, the title screen's first
    // object is index n.
    std::size_t i = 0;
    for (auto* screen : {&stage_.fight_, &stage_.title_}) {
      for (auto* object : screen->drawOrder()) body(i++, object);
    }
  }
  template <class Body>
  void captions(const Body& body) {
    std::size_t i = 0;
    for (auto* screen : {&stage_.fight_, &stage_.title_}) {
      for (auto* object : screen->drawOrder()) {
        // Only captioned objects take a slot, so caption indices count those alone, matching the
        // captions count from lengths().
        if (hasCaption(*object)) body(i++, object);
      }
    }
  }
  template <class Body>
  void timers(const Body& body) {
    std::size_t i = 0;
    for (auto* screen : {&stage_.fight_, &stage_.title_}) {
      // Timer indices run on across screens in the same way.
      for (auto* timer : screen->timers()) body(i++, timer);
    }
  }

 protected:
  G& stage_;
};

class Stage::Saver : public OverStage<const Stage> {
 public:
  using OverStage::OverStage;
  template <class Live, class Get, class Set, class T>
  void field(const Live* live, const char*, const Get& get, const Set&, T& into) {
    // Copies the live value out through the walk's getter; saving never uses the setter.
    into = get(stage_, *live);
  }
  template <class Live, class Get, class Set, class T>
  void picture(const Live* live, const char* name, const Get& get, const Set& set, T& into) {
    field(live, name, get, set, into);
  }
  // Lays the stage's state blocks end to end in list order. into must already be blockBytes()
  // long, as save resizes it.
  void blocks(std::vector<std::byte>& into) {
    std::byte* out = into.data();
    for (const StateBlock& block : stage_.blocks_) {
      std::memcpy(out, block.data, block.size);
      out += block.size;
    }
  }
};

class Stage::Restorer : public OverStage<Stage> {
 public:
  using OverStage::OverStage;
  template <class Live, class Get, class Set, class T>
  void field(Live* live, const char*, const Get&, const Set& set, const T& value) {
    set(stage_, *live, value);
  }
  template <class Live, class Get, class Set, class T>
  void picture(Live* live, const char* name, const Get& get, const Set& set, const T& value) {
    field(live, name, get, set, value);
  }
  // Reads the blocks back in the order Saver wrote them, after restore has checked the total
  // length.
  void blocks(const std::vector<std::byte>& from) {
    const std::byte* in = from.data();
    for (const StateBlock& block : stage_.blocks_) {
      std::memcpy(block.data, in, block.size);
      in += block.size;
    }
  }
};

// Names the first field in which two snapshots differ, with both values.
class Stage::Comparer : public OverStage<const Stage> {
 public:
  using OverStage::OverStage;
  std::string found;

  template <class Live, class Get, class Set, class T>
  void field(const Live* live, const char* name, const Get&, const Set&, const T& a, const T& b) {
    // Only the first difference is kept; later fields are still visited but leave found alone.
    if (found.empty() && a != b) found = nameOf(live) + name + ": " + text(a) + " / " + text(b);
  }
  template <class Live, class Get, class Set, class T>
  void picture(const Live* live, const char* name, const Get&, const Set&, const T& a, const T& b) {
    // Picture ids are compared as numbers and shown as their owning screen's name and image name.
    if (found.empty() && a != b) found = nameOf(live) + name + ": " + pictureName(a) + " / " + pictureName(b);
  }
  void blocks(const std::vector<std::byte>& a, const std::vector<std::byte>& b) {
    std::size_t offset = 0;
    for (const StateBlock& block : stage_.blocks_) {
      // Ends once something has been found, or when the next block would run past the end of a.
      if (!found.empty() || offset + block.size > a.size()) return;
      found = block.describe(a.data() + offset, b.data() + offset);
      offset += block.size;
    }
  }

 private:
  std::string pictureName(std::int32_t id) const {
    const Picture* picture = stage_.pictureOf(id);
    const Screen& owner = id >= Snapshot::kTitlePictures ? stage_.title_ : stage_.fight_;
    return picture == nullptr ? "(none)" : owner.name() + "." + picture->imageName;
  }
};

std::size_t Stage::blockBytes() const {
  std::size_t total = 0;
  for (const StateBlock& block : blocks_) total += block.size;
  return total;
}

// A fight-screen picture's id is its serial, and a title-screen picture's id is kTitlePictures
// plus its serial. A non-image, an image with no picture, or one whose picture neither screen owns
// gets kNoPicture. For example, title serial 3 becomes kTitlePictures + 3.
std::int32_t Stage::pictureId(const Object& object) const {
  const auto* image = as<const Image>(&object);
  const Picture* picture = image == nullptr ? nullptr : image->picture();
  if (fight_.owns(picture)) return picture->serial;
  if (title_.owns(picture)) return Snapshot::kTitlePictures + picture->serial;
  return Snapshot::kNoPicture;
}

const Picture* Stage::pictureOf(std::int32_t id) const {
  if (id == Snapshot::kNoPicture) return nullptr;
  const Screen& owner = id >= Snapshot::kTitlePictures ? title_ : fight_;
  // The remainder strips the offset from a title id and leaves a fight id, which is below
  // kTitlePictures, unchanged. picture() returns null for a serial the screen never made.
  return owner.picture(id % Snapshot::kTitlePictures);
}

// Counts what a snapshot of this stage must hold: the objects and timers of both screens, the
// captioned objects among them, and the total block bytes.
Stage::Lengths Stage::lengths() const {
  Lengths n;
  for (const Screen* screen : {&fight_, &title_}) {
    n.objects += screen->drawOrder().size();
    n.timers += screen->timers().size();
    for (const Object* object : screen->drawOrder()) n.captions += hasCaption(*object) ? 1 : 0;
  }
  n.blockBytes = blockBytes();
  return n;
}

Snapshot Stage::save() const {
  Snapshot snapshot;
  save(snapshot);
  return snapshot;
}

void Stage::save(Snapshot& into) const {
  if (clock_.inTick()) throw std::logic_error("a snapshot is taken between steps, not inside a tick");
  // Resizing keeps the storage, and the captions' strings theirs.
  const Lengths n = lengths();
  into.objects.resize(n.objects);
  into.captions.resize(n.captions);
  into.timers.resize(n.timers);
  into.blocks.resize(n.blockBytes);
  Saver saver(*this);
  // The walk fills every slot just sized, in the same order that restore reads them.
  walk(saver, into);
}

void Stage::restore(const Snapshot& snapshot) {
  if (clock_.inTick()) throw std::logic_error("a snapshot is restored between steps, not inside a tick");
  const Lengths n = lengths();
  // All four lengths are checked before anything is written, so a snapshot of another stage is
  // rejected without touching this one.
  if (snapshot.objects.size() != n.objects || snapshot.captions.size() != n.captions ||
      snapshot.timers.size() != n.timers || snapshot.blocks.size() != n.blockBytes) {
    throw std::invalid_argument("the snapshot was taken of another kind of stage");
  }
  for (const auto& object : snapshot.objects) {
    // Picture ids are checked up front for the same reason, so a rejected snapshot leaves every
    // image as it was.
    if (object.picture != Snapshot::kNoPicture && pictureOf(object.picture) == nullptr) {
      throw std::invalid_argument("the snapshot names a picture this stage does not have");
    }
  }

  clock_.beginRestore();
  Restorer restorer(*this);
  walk(restorer, snapshot);
  // The windows paint the restored screens afresh.
  fight_.markChanged();
  title_.markChanged();
}

std::string Stage::firstDifference(const Snapshot& a, const Snapshot& b) const {
  const Lengths n = lengths();
  // A snapshot of the wrong shape on either side gives a message rather than an exception.
  for (const Snapshot* each : {&a, &b}) {
    if (each->objects.size() != n.objects || each->captions.size() != n.captions || each->timers.size() != n.timers ||
        each->blocks.size() != n.blockBytes) {
      return "the snapshots are of another kind of stage";
    }
  }
  Comparer comparer(*this);
  walk(comparer, a, b);
  if (!comparer.found.empty()) return comparer.found;
  // An empty result means the snapshots are equal. If no named field differed but operator== still
  // disagrees, the message says so rather than returning empty.
  return a == b ? "" : "the snapshots differ in a value this stage does not name";
}

}  // namespace vantorra::stage
