#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "stage/clock.h"
#include "stage/platform.h"
#include "stage/screen.h"
#include "stage/snapshot.h"

namespace vantorra::stage {

// The two screens, the clock and the platform services, and the one door
// through which outside events (keys, clicks, time) reach the game logic.
class Stage {
 public:
  explicit Stage(Platform& platform);
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Screen& fight() { return fight_; }
  Screen& title() { return title_; }
  const Screen& fight() const { return fight_; }
  const Screen& title() const { return title_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Launch: the fight screen is loaded (its Load runs) and shown.
  void launch() { show(fight_); }

  // Show loads a screen first if it has not been loaded yet.
  void show(Screen& screen);
  void hide(Screen& screen);
  void refresh(Screen& screen) { screen.requestRepaint(); }

  // A result the players must see before the game goes on, in a box titled
  // "Vantorra" with one OK button. Announced from a handler, it holds the
  // clock once that handler is done: until the host acknowledges it, no time
  // passes and the game takes no input. Acknowledging runs onAcknowledge (the
  // rest of the announcing handler's work) and then the rest of the held step.
  void announce(const std::string& text);
  // Only a waiting message holds the clock.
  bool messageWaiting() const { return clock_.held(); }
  const std::string& waitingMessage() const { return waitingMessage_; }
  void acknowledge();
  std::function<void()> onAcknowledge;

  double random();
  void end();
  bool ended() const { return clock_.halted(); }

  // Outside events. Keys go to the fight screen's text box while that screen
  // is shown; nothing reaches the game while a message waits or once it has ended.
  void keyDown(int keyCode, int shift = kNoShift);
  void keyUp(int keyCode, int shift = kNoShift);
  void click(CommandButton& button);
  void advance(VirtualTime step) { clock_.advance(step); }
  bool takesInput() const { return !ended() && !messageWaiting(); }

  // Snapshots of the whole game, taken and restored between steps (inside a
  // tick both throw std::logic_error). Restoring one taken of another kind of
  // stage throws std::invalid_argument and changes nothing.
  Snapshot save() const;
  void save(Snapshot& into) const;  // reuses the snapshot's storage: no allocation once warm
  void restore(const Snapshot& snapshot);
  // The first value in which two snapshots of this stage differ, named and
  // with both values ("FightScreen.Player1.Left: 3000 / 3100"); empty when equal.
  std::string firstDifference(const Snapshot& a, const Snapshot& b) const;

  // Walks every field of the game's state with a visitor, beside the same
  // field of each snapshot given (stage/snapshot_walk.h).
  template <class V, class... S>
  static void walk(V& v, S&... snapshots);

  // State the logic keeps beside the objects (the fight state) joins every
  // snapshot. It must be a plain value without padding that outlives the
  // stage's use; describe names the first difference of two values, or gives
  // an empty text when they are equal.
  template <class T>
  void keepInSnapshots(T& state, std::function<std::string(const T&, const T&)> describe) {
    static_assert(std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>);
    blocks_.push_back(
        StateBlock{reinterpret_cast<std::byte*>(&state), sizeof(T), [describe](const std::byte* a, const std::byte* b) {
                     T first, second;
                     std::memcpy(&first, a, sizeof(T));
                     std::memcpy(&second, b, sizeof(T));
                     return describe(first, second);
                   }});
  }

 private:
  struct StateBlock {
    std::byte* data;
    std::size_t size;
    std::function<std::string(const std::byte*, const std::byte*)> describe;
  };
  std::size_t blockBytes() const;
  // A picture as a snapshot names it: by its screen and serial.
  std::int32_t pictureId(const Object& object) const;
  const Picture* pictureOf(std::int32_t id) const;
  // How many of each a snapshot of this stage holds.
  struct Lengths {
    std::size_t objects = 0, captions = 0, timers = 0, blockBytes = 0;
  };
  Lengths lengths() const;

  template <class G>
  class OverStage;
  class Saver;
  class Restorer;
  class Comparer;

  Platform& platform_;
  FixedSequenceRandom random_;
  std::vector<StateBlock> blocks_;
  Clock clock_;
  Screen fight_;
  Screen title_;
  TextBox* keyReceiver_ = nullptr;
  std::string waitingMessage_;
};

}  // namespace vantorra::stage
