#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "playback/markers.h"

namespace vantorra::shell {

// A strip along the bottom of the fight window for a replay: the round's
// frames from left to right, a tick at every marker and a bar where the
// replay stands. A click or a drag on it seeks.
class Timeline : public QWidget {
 public:
  explicit Timeline(QWidget& window);

  void setSpan(std::int64_t first, std::int64_t last);
  void setMarkers(std::vector<playback::Marker> markers);
  // Where the replay stands, and a word on how it plays ("paused", "x 1/2").
  void show(std::int64_t frame, const QString& state);
  // Follows the window's width and zoom.
  void fit(int zoom);

  // The frame under a point of the strip.
  std::int64_t frameAt(int x) const;
  // The point of the strip that shows a frame.
  int xOf(std::int64_t frame) const;

  std::function<void(std::int64_t)> onSeek;

  static constexpr int kHeight = 18;  // at zoom 1

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QRect track() const;

  std::int64_t first_ = 0;
  std::int64_t last_ = 1;
  std::int64_t frame_ = 0;
  QString state_;
  std::vector<playback::Marker> markers_;
  int zoom_ = 1;
};

}  // namespace vantorra::shell
