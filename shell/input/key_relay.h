#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QObject>
#include <functional>

#include "shell/input/key_repeat_filter.h"

namespace vantorra::shell {

// Watches the text box's key events and hands them on as Windows virtual-key
// downs and ups, one key-up per real release, and tells when the text box
// lost the keyboard.
//
// Arrows, Home, End, Delete and letters are taken before any parent widget
// sees them: the relay lets the text box edit with the key itself (handling a
// key never cancels its editing, so typed letters still show) and stops the
// event there. Every other mapped key goes on as usual after the game heard it.
class KeyRelay : public QObject {
 public:
  using Deliver = std::function<void(const KeyAction&)>;
  using FocusLost = std::function<void()>;

  KeyRelay(QLineEdit& receiver, const QElapsedTimer& clock, bool holdBackReleases, Deliver deliver,
           FocusLost focusLost);
  ~KeyRelay() override;

  // Lets a held-back release through once no repeat has followed it in time.
  void expire();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void send(const std::vector<KeyAction>& actions);

  QLineEdit& receiver_;
  const QElapsedTimer& clock_;
  KeyRepeatFilter filter_;
  Deliver deliver_;
  FocusLost focusLost_;
};

}  // namespace vantorra::shell
