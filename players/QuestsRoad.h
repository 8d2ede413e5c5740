#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace deepreign {

// The player opens the daily quests page from the main menu, reads each task with its progress and reward,
// takes every reward the page offers (each task's, then the whole set's) and goes back to the main menu. A
// line each for what the page shows and what the server pays; what kept it from that goes in `refusal`.
engine::Routine ReadQuests(std::string& refusal);

}  // namespace deepreign
