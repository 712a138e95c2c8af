/*
 * Bridges one text box to the game: its event filter maps each key event with virtualKeyFor, runs
 * it through a KeyRepeatFilter and hands every resulting action to deliver. expire has to be
 * called regularly with the same clock, or a held-back release waits for the next key event.
 */
#include "shell/input/key_relay.h"

#include <QKeyEvent>

#include "shell/input/key_codes.h"

namespace vantorra::shell {

KeyRelay::KeyRelay(QLineEdit& receiver, const QElapsedTimer& clock, bool holdBackReleases, Deliver deliver,
                   FocusLost focusLost)
    : receiver_(receiver),
      clock_(clock),
      filter_(holdBackReleases),
      deliver_(std::move(deliver)),
      focusLost_(std::move(focusLost)) {
  receiver_.installEventFilter(this);
}

KeyRelay::~KeyRelay() { receiver_.removeEventFilter(this); }

void KeyRelay::send(const std::vector<KeyAction>& actions) {
  for (const KeyAction& action : actions) deliver_(action);
}

void KeyRelay::expire() { send(filter_.expire(clock_.elapsed())); }

bool KeyRelay::eventFilter(QObject* watched, QEvent* event) {
  // Only the receiver's events are handled; all others go on.
  if (watched != &receiver_) return false;
  const QEvent::Type type = event->type();
  if (type == QEvent::FocusOut) {
    // Whoever listens releases every key; a release held back for pairing is moot.
    filter_.releaseAll();
    if (focusLost_) focusLost_();
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const int code = virtualKeyFor(key->key());
  // Keys the game never hears pass untouched and leave the filter's state alone.
  if (code == 0) return false;
  const int shift = shiftStateFor(key->modifiers().toInt());
  if (type == QEvent::KeyPress) {
    send(filter_.press(code, shift, key->timestamp()));
  } else {
    send(filter_.release(code, shift, key->timestamp(), key->isAutoRepeat(), clock_.elapsed()));
  }
  // Other mapped keys go on to the parent widgets as usual.
  if (!textBoxKeepsKey(key->key())) return false;
  // The text box edits with the key here, and the event ends with it.
  static_cast<QObject&>(receiver_).event(event);
  event->accept();
  return true;
}

}  // namespace vantorra::shell
