#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stage/color.h"
#include "stage/controls.h"
#include "stage/timer.h"

namespace vantorra::stage {

// A window of the game with its named objects. Objects are listed in stacking
// order, top first: of two overlapping objects the earlier is drawn above.
class Screen {
 public:
  Screen(std::string_view name, std::string_view caption, Color backColor, int widthTwips, int heightTwips);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  int width() const { return width_; }
  int height() const { return height_; }

  Color backColor() const { return backColor_; }
  void setBackColor(Color color);

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }

  // Adds an object at the bottom of the stacking order; the screen owns it.
  template <class T, class... Args>
  T& add(Args&&... args) {
    OwnedObject object(new T(*this, std::forward<Args>(args)...), [](Object* made) { delete static_cast<T*>(made); });
    T& ref = static_cast<T&>(*object);
    index_.emplace(ref.name(), &ref);
    if constexpr (std::is_same_v<T, Timer>) {
      timers_.push_back(&ref);
    } else {
      drawOrder_.push_back(&ref);
    }
    objects_.push_back(std::move(object));
    return ref;
  }
  // A new picture owned by this screen, distinct from every other.
  const Picture* makePicture(std::string imageName, int widthPx, int heightPx);
  // The picture with the given serial, or null when this screen made none such.
  const Picture* picture(int serial) const {
    return serial >= 0 && static_cast<std::size_t>(serial) < pictures_.size() ? pictures_[serial].get() : nullptr;
  }
  bool owns(const Picture* picture) const { return picture != nullptr && this->picture(picture->serial) == picture; }

  Object* find(std::string_view name) const;
  // For wiring the logic to its objects: a missing name is a programming error.
  template <class T>
  T& get(std::string_view name) const {
    auto* object = as<T>(find(name));
    if (object == nullptr) throw std::logic_error("no such object on " + name_ + ": " + std::string(name));
    return *object;
  }

  const std::vector<Object*>& drawOrder() const { return drawOrder_; }
  const std::vector<Timer*>& timers() const { return timers_; }

  // Counts every visible change; a window repaints when it differs from what it painted.
  std::uint64_t revision() const { return revision_; }
  void markChanged() { ++revision_; }
  // Refresh: a whole repaint at once, asked of the window.
  void requestRepaint() { ++repaintRequests_; }
  std::uint64_t repaintRequests() const { return repaintRequests_; }

  std::function<void()> onLoad;

 private:
  friend class Stage;
  void load();
  void setVisible(bool visible);

  std::string name_;
  std::string caption_;
  Color backColor_;
  int width_;
  int height_;
  bool loaded_ = false;
  bool visible_ = false;
  std::uint64_t revision_ = 0;
  std::uint64_t repaintRequests_ = 0;
  // Each object deleted as the kind it was made.
  using OwnedObject = std::unique_ptr<Object, void (*)(Object*)>;
  std::vector<OwnedObject> objects_;
  std::vector<std::unique_ptr<Picture>> pictures_;
  std::vector<Object*> drawOrder_;
  std::vector<Timer*> timers_;
  std::unordered_map<std::string_view, Object*> index_;
};

}  // namespace vantorra::stage
