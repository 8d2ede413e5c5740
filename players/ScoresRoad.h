#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace deepreign {

// Once the hangar's leaderboard has the server's boards, a line per page with its first rows and the
// player's own place, and one for the page the leaderboard opens on. When no boards come, `refusal` says so.
engine::Routine LogLeaderboard(std::string& refusal);

}  // namespace deepreign
