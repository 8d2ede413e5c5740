#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/League.h"
#include "game/data/OrderedMap.h"

namespace engine::ui {
class Layout;
}
namespace HV::Models {
class Player;
}
class ScoresItem;
class ScoresItemPlayer;
class ScoresItemClan;
class ScoresItemCreateClan;
class ScoresItemLeagueHeader;
class FriendsScoresPage;

namespace scores {

// The board of the player's friends has one page whatever the period.
inline constexpr std::string_view friendsPageKey = "friends";

// A board's page: its period key, "_", its area key; the friends board's whatever the period.
std::string PageKey(std::string_view period, std::string_view area);

}  // namespace scores

// The hangar's leaderboard as the score upload, the pages and the after-battle window see it. The document
// it holds is the server's "stats": period key → area key → {"name", "leaderBoard"}, where with leagues on
// "leaderBoard" is an object of lower-case league names → rows, else the list of rows itself.
class IScoresController {
public:
    // Own row of each page, by period key and then area key; null where a page has none.
    using HighlightedItems = OrderedMap<std::string, OrderedMap<std::string, ScoresItem*>>;

    virtual ~IScoresController() = default;

    // The last applied document, regrouped by period first; null before the first answer.
    virtual const core::JsonNode* ScoresData() const = 0;
    // Applies a "stats" document over several frames.
    virtual engine::Routine ScoresReceived(core::JsonNode document) = 0;
    // Rows that show this player redraw.
    virtual void UpdatePlayer(const HV::Models::Player& player) = 0;
    virtual void ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League> league) = 0;
    virtual const HighlightedItems& HighlightedItemByAreaByTime() const = 0;
    virtual ScoresItemPlayer* PlayerItemPrefab() const = 0;
    virtual ScoresItemClan* ClanItemPrefab() const = 0;
    virtual ScoresItemCreateClan* CreateClanItemPrefab() const = 0;
    virtual ScoresItemLeagueHeader* ScoresItemLeagueHeaderPrefab() const = 0;
    virtual FriendsScoresPage* FriendsScoresPageOf() const = 0;
    virtual engine::ui::Layout* ScoresScrollAreaUILayout() const = 0;
    virtual engine::ui::Layout* MainUILayout() const = 0;
};
