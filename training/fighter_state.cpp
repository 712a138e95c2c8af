/*
 * A fighter counts as stunned while it shows the hurt pose, the block pose or any of the three
 * fall poses.
 */
#include "training/fighter_state.h"

namespace vantorra::training {

bool inStun(const fight::Side& side) {
  if (side.shows(side.hurt) || side.shows(side.block)) return true;
  for (const char* pose : {"Fall1", "Fall2", "Fall3"}) {
    if (side.shows(side.pose(pose))) return true;
  }
  return false;
}

}  // namespace vantorra::training
