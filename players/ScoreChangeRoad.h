#pragma once

#include "engine/routine/Routine.h"

namespace deepreign {

// While the weekly awards window shows, the player reads each award won and takes it, then opens the world
// prizes of its league; a line for each award and one for the prizes.
engine::Routine TakeWeeklyAwards();

}  // namespace deepreign
