#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <functional>
#include <vector>

namespace vantorra::shell {

// Ends the game when one of its windows is destroyed by another program: a
// game with no window left would run on unseen and could not be closed.
class WindowLossWatch : public QAbstractNativeEventFilter {
 public:
  WindowLossWatch(std::vector<const QWidget*> windows, std::function<void()> onLoss);
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::vector<const QWidget*> windows_;
  std::function<void()> onLoss_;
  bool lost_ = false;
};

}  // namespace vantorra::shell
