/*
 * Makes leaderboard pages, fills them from the server's document and switches between them, and
 * keeps the weekly countdown going. A document is regrouped first, then a page is made, and
 * FillPage adds its rows through nested routines before Reposition yields the own row. Routines
 * run across frames, so they test the owner and the page again after each wait. Whether leagues
 * are on decides the document's shape, the headers and the award information's place.
 */
#include "game/scores/ScoresBoards.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresMenuBehaviour.h"
#include "game/scores/ScoresPage.h"
#include "game/ui/GUIPager.h"

namespace scores {

namespace {

using HV::Models::League;

// From the highest, as the pages list them.
constexpr std::array<League, 4> leaguesDown{League::Gold, League::Silver, League::Bronze, League::None};

// Gives the key a league's rows are stored under: a name "Gold" becomes "gold", as 'G' - 'A' + 'a'
// is 'g'. Only A to Z change, whatever the locale.
std::string LowerName(League league) {
    std::string name = engine::EnumName(league);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// A row a frame, so that a large board spreads over many frames; a row that is not an object adds none.
engine::Routine AddRows(engine::Ref<engine::Object> owner, engine::Ref<ScoresPage> page,
                        const core::JsonNode& rows) {
    for (const core::JsonNode& row : rows) {
        // Either may have been destroyed during the frame waited for below, so both are tested
        // before every row.
        if (!owner || !page)
            co_return;
        page->AddItem(row.is_object() ? &row : nullptr);
        co_yield nullptr;
    }
}

}  // namespace

void LeavePage(ScoresPage& page, engine::ui::ScrollArea* area, PageOptions& options) {
    // The scroll area is shared by the pages, so the value must be saved before EnterPage sets the
    // next page's.
    if (area != nullptr)
        options.position = area->Value();
    page.gameObject()->SetActive(false);
}

void EnterPage(ScoresPage& page, engine::ui::ScrollArea* area, PageOptions& options) {
    page.gameObject()->SetActive(true);
    if (area != nullptr) {
        // The length is set before the value, so that the saved position is applied to this page's
        // content and not to the previous page's.
        area->SetContentLength(page.ContentLength());
        area->SetValue(options.position);
    }
    // Happens once per options object; the page is only flagged here and does the scrolling
    // itself.
    if (options.isFirstOpen) {
        options.isFirstOpen = false;
        page.scrollToHighlightedItem = true;
    }
}

// With leagues off the document is accepted as it came. On failure it is left unchanged, since the
// regrouped copy replaces it only after the test.
bool RegroupWhenLeagues(core::JsonNode& document) {
    if (!HV::Models::Leagues::Enabled())
        return true;
    std::optional<core::JsonNode> regrouped = ScoresController::Regroup(document);
    if (!regrouped) {
        engine::Debug::LogError("The leaderboards hold no league's boards");
        return false;
    }
    document = std::move(*regrouped);
    return true;
}

ScoresPage* MakePage(const PageTemplates& templates, const std::string& objectName, bool clans) {
    if (templates.scrollArea == nullptr)
        return nullptr;
    engine::GameObject* object = engine::GameObject::Create(objectName, templates.scrollArea->transform());
    ScoresPage* page = nullptr;
    // The clans page has a field of its own for the create-clan row, so it is set through the
    // derived pointer before the common part goes on with the base one.
    if (clans) {
        auto* clansPage = object->AddComponent<ScoresPageClans>();
        clansPage->createClanItemPrefab = templates.createClanRow;
        clansPage->scoresItemPrefab = templates.clanRow;
        clansPage->scoresMenuBehaviour = templates.clanMenu;
        page = clansPage;
    } else {
        page = object->AddComponent<ScoresPagePlayers>();
        page->scoresItemPrefab = templates.playerRow;
        page->scoresMenuBehaviour = templates.playerMenu;
    }
    page->scrollArea = templates.scrollArea;
    page->spaceBetweenItems = templates.spaceBetweenItems;
    // Init comes last, once the row templates, the scroll area and the spacing it may measure with
    // are set.
    page->Init();
    return page;
}

// The area object is held by reference and read after waits, so the caller must keep it alive and
// unchanged until the routine ends. `own` is called at most once, and not at all when the owner or
// the page goes away first.
engine::Routine FillPage(engine::Ref<engine::Object> owner, engine::Ref<ScoresPage> page,
                         const core::JsonNode& areaDict, PageTemplates templates, std::string period,
                         std::string area, std::string separator, std::function<void(ScoresItem*)> own) {
    const auto board = areaDict.find("leaderBoard");
    if (board == areaDict.end() || board->is_null()) {
        engine::Debug::LogError("Can't get leaderboard for " + period + separator + area);
        own(nullptr);
        co_return;
    }
    if (!HV::Models::Leagues::Enabled()) {
        // A board of another type adds no rows, yet `own` still gets what Reposition returns.
        if (board->is_array()) {
            auto adding = std::make_unique<engine::Routine>(AddRows(owner, page, *board));
            co_yield std::move(adding);
        }
        if (owner && page)
            own(page->Reposition());
        co_return;
    }
    // A league whose key is missing is left out silently; one whose value is not a list stays in
    // with null, to be logged below. So {"gold": [...], "silver": null} gives gold with rows and
    // silver with null, and bronze is not mentioned.
    std::vector<std::pair<League, const core::JsonNode*>> leagues;
    if (board->is_object()) {
        for (League league : leaguesDown) {
            const auto rows = board->find(LowerName(league));
            if (rows != board->end())
                leagues.emplace_back(league, rows->is_array() ? &*rows : nullptr);
        }
    }
    if (leagues.empty()) {
        engine::Debug::LogError("No leagues leaderboards for " + period + separator + area);
        own(nullptr);
        co_return;
    }
    for (const auto& [league, rows] : leagues) {
        // A league without rows is passed over; the others are still shown.
        if (rows == nullptr || rows->empty()) {
            // The separator is joined into the format text itself: with "_" the line ends in
            // "week_world".
            engine::Debug::LogError(
                core::Format("Can't get {0} league leaderboard for {1}" + separator + "{2}",
                             engine::EnumName(league), period, area));
            continue;
        }
        if (!owner || !page)
            co_return;
        // The header goes in before its league's rows; without a template or a made row, the rows
        // are added with no header.
        if (ScoresItemLeagueHeader* header = templates.leagueHeader) {
            if (ScoresItemLeagueHeader* made = page->CreateRow(*header)) {
                made->leaguesSettings = templates.leaguesSettings;
                page->AddItem(static_cast<int32_t>(league), made->Init(league));
            }
        }
        auto adding = std::make_unique<engine::Routine>(AddRows(owner, page, *rows));
        co_yield std::move(adding);
    }
    if (owner && page)
        own(page->Reposition());
}

std::string WeeklyCountdown(const std::shared_ptr<bool>& inFlight) {
    // The current time is rounded down to whole seconds: an end of 1060 at 1000.9 leaves 60, and
    // at 1060.2 leaves 0, which starts the request.
    auto remaining = GameDataOptions::weeklyTournamentEndTime.live() -
                     static_cast<int64_t>(std::floor(GameData::CorrectedCurrentTimeStamp()));
    if (remaining <= 0) {
        remaining = 0;
        // The countdown refreshes every second; one question at a time is enough.
        if (!*inFlight) {
            *inFlight = true;
            // Both callbacks hold their own share of the flag, so it outlives the caller, and both
            // clear it first so that a later call can ask again.
            Http::Manager::StartAsyncRequest(
                Http::Manager::CreateRequest("/tournament/info"),
                [inFlight](Http::Response& response) {
                    *inFlight = false;
                    const core::JsonNode* data = response.Data();
                    // An answer without a whole-number "endTime" stores 0, so the next call finds
                    // the week over and asks again.
                    int64_t end = 0;
                    if (data != nullptr && data->is_object())
                        if (const auto found = data->find("endTime");
                            found != data->end() && found->is_number_integer())
                            end = found->get<int64_t>();
                    GameDataOptions::weeklyTournamentEndTime.live() = end;
                    engine::Debug::Log("The weekly tournament ends at " + std::to_string(end));
                },
                [inFlight](Http::Response&) {
                    *inFlight = false;
                    engine::Debug::LogError("Failed to get weeklyTournamentEndTime");
                });
        }
    }
    // Uses the value computed above, so a newly received end shows from the next call.
    const std::string text = Clock::GetTimerString(remaining, false);
    if (GUIPager::ActivePageName() == "WeeklyAwardsInfo" && ScoresController::weeklyAwardsInfoTimer)
        ScoresController::weeklyAwardsInfoTimer(text);
    return text;
}

void OpenWeeklyAwardsInfo(std::optional<int32_t> place, const std::string& areaKey,
                          const std::string& areaName, std::optional<HV::Models::League> league) {
    // If the own league is Silver, a Gold header or no league drops the place and a Silver header
    // keeps it. With leagues off the place passes unchanged.
    if (HV::Models::Leagues::Enabled() &&
        (!league || *league != HV::Models::Leagues::CurrentPlayerOrClanLeague()))
        place.reset();
    ScoresController::showWeeklyAwardsInfo(place, areaKey, areaName, league);
}

// With leagues on, this result passes the own-league test in OpenWeeklyAwardsInfo, so the place is
// kept there.
std::optional<HV::Models::League> OwnLeagueIfEnabled() {
    if (HV::Models::Leagues::Enabled())
        return HV::Models::Leagues::CurrentPlayerOrClanLeague();
    return std::nullopt;
}

}  // namespace scores
