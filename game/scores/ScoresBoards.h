#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/League.h"
#include "game/data/LeaguesSettings.h"

class ScoresItem;
class ScoresItemPlayer;
class ScoresItemClan;
class ScoresItemCreateClan;
class ScoresItemLeagueHeader;
class ScoresMenuBehaviour;
class ScoresPage;

// What the titles' leaderboard controllers do alike: making and filling a board's page, and the weekly
// tournament's countdown and award information.
namespace scores {

// A page's saved scroll value; its first opening scrolls to the own row instead.
struct PageOptions {
    float position = 0;
    bool isFirstOpen = true;
};

// Hides the current page, keeping its scroll value.
void LeavePage(ScoresPage& page, engine::ui::ScrollArea* area, PageOptions& options);
// Shows a page with its saved scroll value, or at its own row on its first opening.
void EnterPage(ScoresPage& page, engine::ui::ScrollArea* area, PageOptions& options);

// The templates and the place every page of a controller is made from.
struct PageTemplates {
    engine::ui::ScrollArea* scrollArea = nullptr;
    ScoresItemPlayer* playerRow = nullptr;
    ScoresItemClan* clanRow = nullptr;
    ScoresItemCreateClan* createClanRow = nullptr;
    ScoresItemLeagueHeader* leagueHeader = nullptr;
    const HV::Models::Leagues::Settings* leaguesSettings = nullptr;
    float spaceBetweenItems = 8;
    ScoresMenuBehaviour* playerMenu = nullptr;
    ScoresMenuBehaviour* clanMenu = nullptr;
};

// With leagues on, the document regrouped by period first; false, logged, when it holds no league's boards.
bool RegroupWhenLeagues(core::JsonNode& document);

// A clans page or a players page under the scroll area, measured and empty; null without a scroll area.
ScoresPage* MakePage(const PageTemplates& templates, const std::string& objectName, bool clans);

// Fills a cleared page from the area object's "leaderBoard", a row a frame, league by league from the
// highest with leagues on; `own` gets the own row, or null when the board is missing. The error lines name
// the board as `period`, `separator`, `area`. Ends quietly once `owner` or the page is gone.
engine::Routine FillPage(engine::Ref<engine::Object> owner, engine::Ref<ScoresPage> page,
                         const core::JsonNode& areaDict, PageTemplates templates, std::string period,
                         std::string area, std::string separator, std::function<void(ScoresItem*)> own);

// The weekly countdown's text; once the week is over it asks the server for the next end, one question at a
// time (`inFlight` says one is out). The open award information page shows the text as it is.
std::string WeeklyCountdown(const std::shared_ptr<bool>& inFlight);

// Opens the weekly award information of an area; with leagues on the own place is shown only from the
// header of the player's own league.
void OpenWeeklyAwardsInfo(std::optional<int32_t> place, const std::string& areaKey,
                          const std::string& areaName, std::optional<HV::Models::League> league);

// The league whose award information opens from the panel itself: the player's or the clan's with leagues
// on, else none.
std::optional<HV::Models::League> OwnLeagueIfEnabled();

}  // namespace scores
