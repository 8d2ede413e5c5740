#pragma once

#include "engine/routine/Routine.h"

namespace deepreign {

// While the weekly awards window shows, the player reads each award won and takes it, then opens the world
// prizes of its league; a line for each award and one for the prizes.
engine::Routine TakeWeeklyAwards();

// Once the boards have reported in the hangar, a line for what the score-change manager saved and chose;
// when it queues the score-change window, lines for the climb it replays and its end, then OK.
engine::Routine WatchScoreChange();

}  // namespace deepreign
