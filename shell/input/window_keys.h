#pragma once

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

namespace vantorra::shell {

// Keys that belong to the window, not to a player: Pause/Break, Escape,
// Return and Space (the title screen's buttons), F1 (the move list) and M
// (the sound).
enum class WindowKey { Pause, Escape, Confirm, MoveList, Mute };

// The window's key for a Qt key, or none. Ctrl and Alt leave every key to others.
std::optional<WindowKey> windowKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

// Watches every key of the application, ahead of any window. onKey decides
// whether a key is the window's now (the title screen's Return is, the fight
// screen's is not); a key it takes goes no further, its release and the
// platform's repeats of it included, so the game never hears or records it.
class WindowKeys : public QObject {
 public:
  // repeat: the platform's auto-repeat of a key still held.
  using OnKey = std::function<bool(WindowKey key, bool repeat)>;
  explicit WindowKeys(OnKey onKey);
  ~WindowKeys() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OnKey onKey_;
  QSet<int> taken_;  // keys whose press was taken and not yet released
};

}  // namespace vantorra::shell
