#pragma once

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

namespace vantorra::shell {

enum class ZoomStep { In, Out, Reset };

// Ctrl+Plus (or Ctrl+=, the same key unshifted), Ctrl+Minus and Ctrl+0; none
// for any other key or without Ctrl.
std::optional<ZoomStep> zoomStepFor(int qtKey, Qt::KeyboardModifiers modifiers);

// Watches every key of the application, ahead of any window: the zoom keys
// change the zoom and go no further, so the game hears neither their presses
// nor their releases (Ctrl itself still reaches it).
class ZoomKeys : public QObject {
 public:
  explicit ZoomKeys(std::function<void(ZoomStep)> onStep);
  ~ZoomKeys() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(ZoomStep)> onStep_;
  QSet<int> held_;  // zoom keys pressed and not yet released
};

}  // namespace vantorra::shell
