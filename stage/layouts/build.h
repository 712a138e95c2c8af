#pragma once

#include <vector>

#include "stage/clock.h"
#include "stage/layouts/layouts.h"
#include "stage/screen.h"

namespace vantorra::stage::layouts {

// Makes a screen's objects from its tables, each image with a picture of its
// own. Timers are numbered from firstOrder on; returns the next free number.
int build(Screen& screen, const std::vector<ObjectRow>& objects, const std::vector<TimerRow>& timers, Clock& clock,
          int firstOrder);

}  // namespace vantorra::stage::layouts
