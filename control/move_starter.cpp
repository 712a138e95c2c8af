/*
 * Resolves the move's timer and first-pose image on the side once, at construction, so start only
 * shows the pose, places the ball and enables the timer. A default or empty starter has no timer,
 * and its start does nothing.
 */
#include "control/move_starter.h"

namespace vantorra::control {

MoveStarter::MoveStarter(const fight::Side& side, catalogue::Move move, std::string_view firstPose)
    : side_(&side), timer_(&side.timer(move)) {
  const catalogue::MoveRow& row = catalogue::rowOf(move);
  if (!firstPose.empty()) {
    pose_ = &side.pose(firstPose);
  } else if (!row.firstPose.empty()) {
    // A shared pose is found on the screen by its plain name; otherwise it is found through
    // side.pose.
    pose_ = row.sharedPose ? &side.screen.get<stage::Image>(row.firstPose) : &side.pose(row.firstPose);
  }
  throwsBall_ = row.throwsBall;
}

MoveStarter::MoveStarter(const fight::Side& side, std::optional<catalogue::Move> move) {
  // With no move, every pointer stays null and exists() is false.
  if (move) *this = MoveStarter(side, *move);
}

void MoveStarter::start() const {
  if (timer_ == nullptr) return;
  if (pose_ != nullptr) side_->show(*pose_);
  if (throwsBall_) {
    side_->ball.setVisible(true);
    // The ball is placed at the fighter's Left plus the side's ballOffset.
    side_->ball.setLeft(side_->left() + side_->ballOffset);
  }
  timer_->setEnabled(true);
}

}  // namespace vantorra::control
