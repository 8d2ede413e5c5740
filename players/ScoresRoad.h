#pragma once

#include "engine/routine/Routine.h"

namespace deepreign {

// Once the hangar's leaderboard has the server's boards, a line per page with its first rows and the
// player's own place, and one for the page the leaderboard opens on.
engine::Routine LogLeaderboard();

}  // namespace deepreign
