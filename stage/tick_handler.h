#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace vantorra::stage {

class TickHandler;

// Anything callable with no arguments, but a handler itself (which is moved).
template <class F>
concept HandlerCallable = std::invocable<std::decay_t<F>> && !std::same_as<std::decay_t<F>, TickHandler>;

// What a timer runs at each of its ticks: any callable with no arguments,
// reached through one pointer. The meters tick every millisecond, and a call
// through std::function goes three calls deep. A handler is moved, never
// copied, so a callable that keeps state has one copy of it.
class TickHandler {
 public:
  TickHandler() = default;

  template <HandlerCallable F>
  TickHandler(F&& callable)  // implicit, so that a lambda is assigned as to std::function
      : target_(new std::decay_t<F>(std::forward<F>(callable)), &destroy<std::decay_t<F>>),
        call_(&invoke<std::decay_t<F>>) {}

  explicit operator bool() const { return call_ != nullptr; }
  void operator()() const { call_(target_.get()); }

 private:
  template <class F>
  static void invoke(void* target) {
    (*static_cast<F*>(target))();
  }
  template <class F>
  static void destroy(void* target) {
    delete static_cast<F*>(target);
  }

  std::unique_ptr<void, void (*)(void*)> target_{nullptr, nullptr};
  void (*call_)(void*) = nullptr;
};

}  // namespace vantorra::stage
