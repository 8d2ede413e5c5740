/*
 * Compares the player's current places with those saved at the last comparison and picks one climb
 * for the window to replay. Two dispatcher events, one for the score boards and one for the
 * friends board, each set a flag; on a first hangar visit, or once a climb has been picked, they
 * only save places. Otherwise, when both flags are set, the changes are computed, the new places
 * saved, the changes ranked and checked against their rows, and the page queued. Activating that
 * page hands the picked change to the window. The saved places are static state, so a new manager
 * can compare with what an earlier one saved.
 */
#include "game/scores/animation/ScoresAnimationManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/Clan.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"
#include "game/scores/animation/ScoresAnimation.h"
#include "game/scores/animation/ScoresAnimationController.h"
#include "game/social/FriendsManager.h"
#include "game/social/Player.h"

ENGINE_REGISTER_COMPONENT(Halvo::Scores::Animation::ScoresAnimationManager,
                          "Halvo.Scores.Animation.ScoresAnimationManager");

namespace Halvo::Scores::Animation {
namespace {

using Manager = ScoresAnimationManager;

constexpr auto savedItems = engine::LiveField{&Manager::State::oldLeaderboardItemByAreaByTime};
constexpr auto savedFriends = engine::LiveField{&Manager::State::oldFriendsLeaderboardItem};

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char may hold for bytes above
    // 127; hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The score is reached by a cast to the score interface, so a row of a kind without scores, or one
// whose score is not set, is saved with 0.
LeaderboardItem ItemOf(const ScoresItem& row) {
    const auto* scored = dynamic_cast<const ICanHazScore*>(&row);
    return {row.Place(), scored ? scored->Score().value_or(0) : 0};
}

ScoresItem* FriendsRow(const IScoresController* controller) {
    const FriendsScoresPage* page = controller ? controller->FriendsScoresPageOf() : nullptr;
    return page ? page->HighlightedItem() : nullptr;
}

// Copies the node into shared ownership, so the view does not depend on the list it came from. The
// searches below pay for one such copy per row they look at.
JsonPrefs View(const core::JsonNode& node) {
    return JsonPrefs(std::make_shared<const core::JsonNode>(node));
}

}  // namespace

bool Dbg() {
    return Manager::Dbg();
}

void DebugLine(const std::string& line) {
    engine::Debug::LogError(line);
}

// False while no manager is alive, so the free function of the same name also works outside the
// hangar.
bool Manager::Dbg() {
    const Manager* manager = instance;
    return manager && manager->debug;
}

const std::optional<Manager::SavedItems>& Manager::OldLeaderboardItemByAreaByTime() {
    return savedItems.live();
}

const std::optional<LeaderboardItem>& Manager::OldFriendsLeaderboardItem() {
    return savedFriends.live();
}

const core::JsonNode* Manager::FriendsScoresData() {
    const FriendsManager* friends = FriendsManager::Instance();
    return friends ? friends->FriendsScoresData() : nullptr;
}

void Manager::ResetForTests() {
    savedItems.live().reset();
    savedFriends.live().reset();
}

void Manager::Awake() {
    instance.Take(this);
    // A controller assigned before waking is kept, which is how a test puts its own leaderboard in
    // place.
    if (!scoresController)
        scoresController = ScoresController::Instance();
    Dispatcher::Subscribe<EventId::ScoresHighlightedItemsReady, &Manager::OnScoresHighlightedItemsReady>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::FriendsScoresHighlightedItemsReady,
                          &Manager::OnFriendsScoresHighlightedItemReady>(this, EVENT_PRIORITY);
}

// Mirrors Awake: both handlers are removed and the instance slot is given back, so that the
// manager of the next hangar visit can take over.
void Manager::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ScoresHighlightedItemsReady, &Manager::OnScoresHighlightedItemsReady>(
        this);
    Dispatcher::Unsubscribe<EventId::FriendsScoresHighlightedItemsReady,
                            &Manager::OnFriendsScoresHighlightedItemReady>(this);
    instance.Release(this);
}

void Manager::OnScoresHighlightedItemsReady(EventInfo_SimpleEvent&) {
    // Set before the branch, so a visit that only saves still counts as having reported. Nothing
    // in the manager clears it: once both flags are set, each further event compares again until a
    // climb is picked.
    scoresHighlightedItemsReady = true;
    if (HangarController::FirstEnter || safeToSaveOldLeaderboardItems)
        SaveOldLeaderboardItemByAreaByTime();
    else
        CheckBothReady();
}

void Manager::OnFriendsScoresHighlightedItemReady(EventInfo_SimpleEvent&) {
    friendsScoresHighlightedItemReady = true;
    if (HangarController::FirstEnter || safeToSaveOldLeaderboardItems)
        SaveOldFriendsLeaderboardItem();
    else
        CheckBothReady();
}

void Manager::SaveOldLeaderboardItems() {
    SaveOldLeaderboardItemByAreaByTime();
    SaveOldFriendsLeaderboardItem();
}

void Manager::SaveOldLeaderboardItemByAreaByTime() {
    if (!scoresController) {
        engine::Debug::Log(
            "ScoresAnimationManager.SaveOldLeaderboardItemByAreaByTime scoresController is null");
        return;
    }
    // Replaces the whole snapshot rather than merging into it, so a board that has no own row now
    // is absent from the next comparison.
    SavedItems& saved = savedItems.live().emplace();
    for (const auto& [time, areas] : scoresController->HighlightedItemByAreaByTime())
        for (const auto& [area, row] : areas)
            if (row)
                saved[time][area] = ItemOf(*row);
}

void Manager::SaveOldFriendsLeaderboardItem() {
    if (!scoresController) {
        engine::Debug::Log("ScoresAnimationManager.SaveOldFriendsLeaderboardItem: scoresController is null");
        return;
    }
    // Without a highlighted friends row the earlier saved place stays.
    if (const ScoresItem* row = FriendsRow(scoresController))
        savedFriends.live() = ItemOf(*row);
}

// Matches each current own row with the saved item of the same period and area and keeps the
// climbs only. It reads the saved places without changing them, so it must run before they are
// overwritten. No climb at all gives nullopt, not an empty list.
std::optional<std::vector<LeaderboardDelta>> Manager::LeaderboardDeltas() const {
    const std::optional<SavedItems>& saved = savedItems.live();
    if (!scoresController || !saved)
        return std::nullopt;
    std::vector<LeaderboardDelta> deltas;
    for (const auto& [time, areas] : scoresController->HighlightedItemByAreaByTime()) {
        const auto savedTime = saved->find(time);
        if (savedTime == saved->end())
            continue;
        for (const auto& [area, row] : areas) {
            const auto savedArea = savedTime->second.find(area);
            if (!row || savedArea == savedTime->second.end())
                continue;
            // The animation stays unset here because it depends on the board's rows, which are
            // looked up later. PlaceDelta is positive for a climb: from 14 to 11 is 3, while 3 to
            // 3 and 20 to 21 fall below 1 and are dropped.
            LeaderboardDelta delta{time, area, savedArea->second, ItemOf(*row), std::nullopt};
            if (delta.PlaceDelta() >= 1)
                deltas.push_back(std::move(delta));
        }
    }
    const std::optional<LeaderboardItem>& friendsSaved = savedFriends.live();
    if (const ScoresItem* row = FriendsRow(scoresController); friendsSaved && row) {
        // The friends board has no period, so its time is nullopt; the area "friends" is what
        // BoardRows recognises.
        LeaderboardDelta delta{std::nullopt, "friends", *friendsSaved, ItemOf(*row), std::nullopt};
        if (delta.PlaceDelta() >= 1)
            deltas.push_back(std::move(delta));
    }
    if (deltas.empty())
        return std::nullopt;
    return deltas;
}

std::optional<core::JsonNode> BoardRows(const LeaderboardDelta& delta, const core::JsonNode* scoresData,
                                        const core::JsonNode* friendsData) {
    // Only missing friends' rows give nullopt, which makes the caller give up altogether; any
    // other gap in the data gives an empty list.
    if (Lower(delta.area) == "friends") {
        if (!friendsData)
            return std::nullopt;
        return friendsData->is_array() ? *friendsData : core::JsonNode::array();
    }
    if (!scoresData || !scoresData->is_object() || !delta.time)
        return core::JsonNode::array();
    const auto time = scoresData->find(*delta.time);
    if (time == scoresData->end() || !time->is_object())
        return core::JsonNode::array();
    const auto area = time->find(delta.area);
    if (area == time->end() || !area->is_object())
        return core::JsonNode::array();
    const auto rows = area->find("leaderBoard");
    return rows != area->end() && rows->is_array() ? *rows : core::JsonNode::array();
}

// Finds the own row in each climb's board, decides the animation from its position, and files the
// change under its relative gain. Place changes come before number transitions, and the
// leaderboard's preferred board is then moved to the front.
std::optional<std::vector<LeaderboardDelta>> Manager::GetDeltasToShow(
    const std::optional<std::vector<LeaderboardDelta>>& deltas, const core::JsonNode* scoresData,
    const core::JsonNode* friendsData) const {
    if (!deltas || deltas->empty())
        return std::nullopt;
    // Keyed by ratio in descending order, so walking a map yields the best climb first. Two climbs
    // with equal ratios share a key, and the later one replaces the earlier.
    std::map<double, LeaderboardDelta, std::greater<>> places;
    std::map<double, LeaderboardDelta, std::greater<>> numbers;
    for (const LeaderboardDelta& delta : *deltas) {
        if (delta.PlaceDelta() < 1)
            continue;
        const std::optional<core::JsonNode> rows = BoardRows(delta, scoresData, friendsData);
        // The friends' rows are required for every board, not just the friends one: without them
        // the whole selection ends with nothing.
        if (!rows || !friendsData)
            return std::nullopt;
        const core::JsonNode& list = *rows;
        int index = -1;
        if (Lower(delta.area) == "clans") {
            const HV::Models::Clan* own = ProfileInfo::Clan();
            // A clan climb cannot be placed without the player's own clan, so only this change is
            // skipped.
            if (!own)
                continue;
            for (std::size_t i = 0; i < list.size() && index < 0; ++i)
                if (HV::Models::Clan::Create(View(list[i])).id == own->id)
                    index = static_cast<int>(i);
        } else {
            for (std::size_t i = 0; i < list.size() && index < 0; ++i)
                if (HV::Models::Player::Create(View(list[i])).Id() == ProfileInfo::profileId)
                    index = static_cast<int>(i);
        }
        // Relative gain makes climbs of different depth comparable: 3 to 2 gives 0.33 and beats 50
        // to 40, which gives 0.2.
        const double ratio = static_cast<double>(delta.PlaceDelta()) / delta.oldLeaderboardItem.place;
        LeaderboardDelta filed = delta;
        // A player in the last row has nobody below to pass, so only the numbers change. With 40
        // rows and the own one at index 39 this is true; with 12 rows and index 1 it is false and
        // rows change places.
        const bool last = index == static_cast<int>(list.size()) - 1;
        filed.animation = last ? Animation::TransitionNumbers : Animation::ChangePlace;
        if (Dbg())
            DebugLine(std::string(ClassName) + ".GetDeltasToShow." +
                      (last ? "numbersTransitionDeltas" : "placeChangeDeltas") +
                      ".LeaderboardDelta: " + std::to_string(ratio) + ", " + filed.ToString());
        (last ? numbers : places).insert_or_assign(ratio, std::move(filed));
    }
    std::vector<LeaderboardDelta> shown;
    for (auto& [ratio, delta] : places)
        shown.push_back(delta);
    for (auto& [ratio, delta] : numbers)
        shown.push_back(delta);
    if (const auto preferred = PreferredBoard()) {
        const auto found = std::find_if(shown.begin(), shown.end(), [&](const LeaderboardDelta& delta) {
            return delta.time == preferred->first && delta.area == preferred->second;
        });
        // Rotating this range by one brings the preferred change to the front and moves those
        // before it back one step in unchanged order.
        if (found != shown.end())
            std::rotate(shown.begin(), found, found + 1);
    }
    if (Dbg())
        for (const LeaderboardDelta& delta : shown)
            DebugLine(std::string(ClassName) + ".GetDeltasToShow.deltaToShow: " + delta.ToString());
    if (shown.empty())
        return std::nullopt;
    return shown;
}

std::optional<std::pair<std::optional<std::string>, std::string>> Manager::PreferredBoard() const {
    // Only the real leaderboard controller knows a preferred page. For a null controller or
    // another implementation the cast gives null, and the order by ratio stands.
    auto* controller = dynamic_cast<ScoresController*>(scoresController);
    if (!controller)
        return std::nullopt;
    std::string time;
    std::string area;
    controller->GetPreferredScoresPage(time, area);
    if (area.empty())
        return std::nullopt;
    // The clans and friends boards are one page whatever the period.
    const bool timeless = area == "clans" || area == "friends";
    return std::pair{timeless || time.empty() ? std::nullopt : std::optional(time), area};
}

bool Manager::CheckScoresDataForDelta(const LeaderboardDelta& delta, const core::JsonNode* scoresData,
                                      const core::JsonNode* friendsData) const {
    bool passes = true;
    // Changing places needs at least one other row to pass, so a board of one row is refused. A
    // number transition passes without a look at the rows.
    if (delta.animation == Animation::ChangePlace) {
        const std::optional<core::JsonNode> rows = BoardRows(delta, scoresData, friendsData);
        passes = rows && rows->size() > 1;
    }
    if (Dbg())
        DebugLine(std::string(ClassName) + ".CheckScoresDataForDelta(" + delta.ToString() +
                  (passes ? ") == true" : ") == false"));
    return passes;
}

void Manager::CheckBothReady() {
    if (!scoresController) {
        if (Dbg())
            DebugLine("ScoresAnimationManager.CheckBothReady: scoresController == null");
        return;
    }
    if (!scoresHighlightedItemsReady || !friendsScoresHighlightedItemReady) {
        if (Dbg())
            DebugLine("ScoresAnimationManager.CheckBothReady: not both ready");
        return;
    }
    // Must come before the save, which overwrites the places being compared. The save follows
    // whatever the outcome, so a climb is not found again by the next comparison.
    const std::optional<std::vector<LeaderboardDelta>> deltas = LeaderboardDeltas();
    SaveOldLeaderboardItems();
    if (!deltas) {
        if (Dbg())
            DebugLine("ScoresAnimationManager.CheckBothReady: deltas == null");
        return;
    }
    const std::optional<std::vector<LeaderboardDelta>> shown =
        GetDeltasToShow(deltas, scoresController->ScoresData(), FriendsScoresData());
    if (!shown)
        return;
    // Takes the first change that passes, in ranked order; a refused one gives way to the next.
    for (const LeaderboardDelta& delta : *shown) {
        if (!CheckScoresDataForDelta(delta, scoresController->ScoresData(), FriendsScoresData()))
            continue;
        deltaToShow = delta;
        // From here on the events only save, so the picked change is not replaced during this
        // manager's life.
        safeToSaveOldLeaderboardItems = true;
        // After a battle whose connection failed the climb is stored and its places are saved, but
        // no page is queued.
        if (BattleStatisticsManager::BattleStat("ConnectionFailed") != 1)
            GUIPager::EnqueuePage(
                PAGE_NAME, false,
                ProfileInfo::IsPlayerVIP() ? LEADER_BOARD_WINDOW_VIP_VOICE : LEADER_BOARD_WINDOW_VOICE);
        return;
    }
}

void Manager::Activated() {
    if (Dbg())
        DebugLine("ScoresAnimationManager.Activated()");
    if (!deltaToShow) {
        if (Dbg())
            DebugLine("Got no deltas :(");
        return;
    }
    Init();
    if (Dbg())
        DebugLine("deltaToShow: " + deltaToShow->ToString());
    Show();
}

void Manager::Init() {
    if (ScoresAnimationController* window = scoresAnimationController.get()) {
        // Stops routines left from an earlier showing, since the same window is reused.
        window->StopAllCoroutines();
        // The window waits inactive in the scene, so it has not woken to find the leaderboard itself.
        window->scoresController = scoresController;
    }
    if (Dbg())
        DebugLine("ScoresAnimationManager.Init() done");
}

void Manager::Show() {
    if (Dbg())
        DebugLine("ScoresAnimationManager.Show();");
    ScoresAnimationController* window = scoresAnimationController.get();
    // Init runs while the window is still inactive, and only a change it accepts activates the
    // window. If anything is missing or refused, the pager goes to the main menu instead of
    // staying on a page with nothing to show.
    if (!window || !deltaToShow || !scoresController ||
        !window->Init(scoresController->ScoresData(), FriendsScoresData(), *deltaToShow)) {
        GUIPager::SetActivePage("MainMenu", true, -1);
        return;
    }
    window->gameObject()->SetActive(true);
    window->Show();
}

void Manager::Fields(engine::FieldVisitor& f) {
    f("scoresAnimationController", scoresAnimationController);
    f("debug", debug);
}

}  // namespace Halvo::Scores::Animation
