#pragma once

#include <QWidget>

#include "training/room.h"

namespace vantorra::shell {

class TrainingDriver;

// The training room's window under the fight: each player's inputs, newest
// on top with the frames each was held; the frame meter, one cell a frame,
// with the advantage of the last exchange above it; the dummy, the slots
// and the keys. Drawn in the fight screen's colours.
class TrainingPanel : public QWidget {
 public:
  TrainingPanel(const training::Room& room, const TrainingDriver& driver);

  void setSlot(int slot) { slot_ = slot; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintInputs(QPainter& painter, int player, QRect area) const;
  void paintMeter(QPainter& painter, QRect area) const;
  QString statusLine() const;

  const training::Room& room_;
  const TrainingDriver& driver_;
  int slot_ = 1;
};

}  // namespace vantorra::shell
