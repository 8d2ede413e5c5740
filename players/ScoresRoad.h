#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace deepreign {

// Once the hangar's leaderboard has the server's boards, a line per page with its first rows and the
// player's own place, and one for the page the leaderboard opens on, the friends' board and the weekly timer;
// with `unfold`, a folded panel is then opened by its toggle. When no boards come, `refusal` says so.
engine::Routine LogLeaderboard(std::string& refusal, bool unfold);

// On the open panel, as a person would: another player's row opens its menu, whose card the player reads;
// then a seeded clan's row opens the clan menu, which asks the clan in when the player may join.
engine::Routine UseRowMenus(std::string& refusal);

}  // namespace deepreign
