#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace deepreign {

// While the hangar shows (or is about to show) its queued award pages, the player reads and takes them: the
// daily bonus calendar's award of today, and the level-up awards screen by screen. A line each for what
// the page shows and what the server pays.
engine::Routine TakeAwards();

// The player opens the fortune wheel with its hangar button, swipes it when a spin is free, watches it stop
// on the server's sector and collects the prize, then goes back to the main menu. What kept it from that
// goes in `refusal`.
engine::Routine SpinWheel(std::string& refusal);

}  // namespace deepreign
