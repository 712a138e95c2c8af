#include "control/move_starter.h"

namespace vantorra::control {

MoveStarter::MoveStarter(const fight::Side& side, const MoveStart& start) : side_(&side) {
  if (start.timer.empty()) return;
  timer_ = &side.timer(start.timer);
  if (!start.pose.empty()) {
    pose_ = start.sharedPose ? &side.screen.get<stage::Image>(start.pose) : &side.pose(start.pose);
  }
  throwsBall_ = start.throwsBall;
}

void MoveStarter::start() const {
  if (timer_ == nullptr) return;
  if (pose_ != nullptr) side_->show(*pose_);
  if (throwsBall_) {
    side_->ball.setVisible(true);
    side_->ball.setLeft(side_->left() + side_->ballOffset);
  }
  timer_->setEnabled(true);
}

}  // namespace vantorra::control
