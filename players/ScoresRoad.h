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

// The player opens the window of the player named `nick` from its row on the all-time world board and taps
// add there; refused when the row, the window or its add button is missing, or the server refuses.
engine::Routine AddFriend(std::string nick, std::string& refusal);
// The player accepts, or declines, the friend request of the player named `nick`; refused when the server
// does not take it.
engine::Routine AnswerFriend(std::string nick, bool accept, std::string& refusal);
// A line per other player of the friends' board: its status on the list, its online state and its picture.
engine::Routine ReadFriends(std::string& refusal);

}  // namespace deepreign
