#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace deepreign {

// The player opens the statistics page from the main menu, reads its lifetime totals and where the server
// places it, and closes the page. A line for what the page shows; what kept it from that goes in `refusal`.
engine::Routine ReadStatistics(std::string& refusal);

}  // namespace deepreign
