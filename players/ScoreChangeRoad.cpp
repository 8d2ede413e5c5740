/*
 * Plays the player's part in the score windows that can follow a battle, as coroutines that wait
 * on the interface and write what it shows to the road's log. One takes the queued weekly awards
 * in turn and, if it took some, goes on to the page of prizes. The other waits until the
 * score-change manager has compared the boards, reads its window before and after the animation,
 * and presses OK. Waits for a condition also end at a deadline, so a window that does not answer
 * cannot hold up the run.
 */
#include "players/ScoreChangeRoad.h"

#include <string>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/text/StringFormat.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/WeeklyAwards.h"
#include "game/scores/animation/ScoresAnimationController.h"
#include "game/scores/animation/ScoresAnimationManager.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/MoneyWidgets.h"
#include "game/ui/UpDownButtons.h"
#include "players/Road.h"
#include "players/RoadReading.h"

namespace deepreign {
namespace {

// These are upper bounds, not fixed delays: a wait ends as soon as its condition holds.
// PAGE_SECONDS bounds the whole round of weekly awards, not each award.
constexpr double PAGE_SECONDS = 5;
constexpr double BOARDS_SECONDS = 8;
constexpr double ANIMATION_SECONDS = 20;

using Halvo::Scores::Animation::ScoresAnimationController;
using Halvo::Scores::Animation::ScoresAnimationManager;

using road::Now;
using road::Text;

// Overloads road::Text for localized labels. The text is read from the Label on the agent's own
// object, and a missing agent or label gives an empty string.
std::string Text(const engine::Ref<LabelLocalizationAgent>& agent) {
    const engine::ui::Label* label = agent ? agent->gameObject()->GetComponent<engine::ui::Label>() : nullptr;
    return label ? label->PlainText() : std::string();
}

// Joins place, amount and currency, for example "1 500 gold". A row without a money icon is
// reported as silver.
std::string Prize(const HV::Models::AwardForPlace& row) {
    const bool gold = row.moneyIcon && row.moneyIcon->IsGold();
    return core::Format("{0} {1} {2}", Text(row.awardPlace), Text(row.awardAmount), gold ? "gold" : "silver");
}

engine::Routine LogPrizes() {
    WeeklyAwardsInfo* info = WeeklyAwardsInfo::Instance();
    const HV::Models::League league = ProfileInfo::League();
    const bool leagues = HV::Models::Leagues::Enabled();
    // The league is passed only while leagues are enabled; otherwise the prizes of the world are
    // asked for without one.
    if (!info || !info->ShowWeeklyAwardsInfoPage(std::nullopt, "world", "",
                                                 leagues ? std::optional(league) : std::nullopt)) {
        Road.Log("The weekly prizes of the world do not open.");
        co_return;
    }
    // Opened from the road rather than the panel's button: the panel writes its countdown right after.
    if (ScoresController* controller = ScoresController::Instance())
        controller->ScoresWeeklyBonus();
    // The page is read a frame after it opens, once it and the countdown have been set.
    co_yield nullptr;
    std::string prizes;
    // Only rows whose container is switched on are read, as the list may hold more rows than this
    // page has prizes for.
    for (const HV::Models::AwardForPlace& row : info->awardsForPlaces)
        if (row.awardContainer && row.awardContainer->activeSelf())
            prizes += (prizes.empty() ? "" : ", ") + Prize(row);
    Road.Log(core::Format("The weekly prizes page shows '{0}' '{1}': {2}.", Text(info->selectedArea),
                          Text(info->lblLeague), prizes));
    Road.Log(core::Format("The weekly prizes page counts down '{0}'.", Text(info->lblTimer)));
    info->OnOKButtonPress();
    co_yield nullptr;
}

}  // namespace

engine::Routine TakeWeeklyAwards() {
    engine::Ref<WeeklyAwards> window(WeeklyAwards::Instance());
    // The deadline is set once before the loop, so a long queue of awards cannot extend it.
    const double until = Now() + PAGE_SECONDS;
    int taken = 0;
    while (window && GUIPager::ActivePageName() == WeeklyAwards::PAGE_NAME && Now() < until) {
        Road.Log(core::Format("The weekly awards window shows '{0}' '{1}': {2}; {3} silver, {4} gold held.",
                              Text(window->awardLabel), Text(window->regionLabel),
                              Prize(window->awardForPlace), ProfileInfo::Silver(), ProfileInfo::Gold()));
        // The queue's length before the click shows when the award has been taken: with three
        // queued, the wait ends at two. Without that wait the next round could read the same award
        // again.
        const std::size_t left = window->Queue().size();
        if (window->btnTake)
            window->btnTake->Click();
        ++taken;
        co_yield engine::WaitUntil([&] {
            return !window || window->Queue().size() < left ||
                   GUIPager::ActivePageName() != WeeklyAwards::PAGE_NAME || Now() >= until;
        });
        co_yield nullptr;
    }
    Road.Log(core::Format("The player takes {0} weekly award(s).", taken));
    // The prizes are opened only by a player who has just taken an award; otherwise the routine
    // ends with the count of 0.
    if (taken > 0)
        co_yield LogPrizes();
}

engine::Routine WatchScoreChange() {
    engine::Ref<ScoresAnimationManager> manager(ScoresAnimationManager::Instance());
    if (!manager || !ScoresController::Instance())
        co_return;
    // Read before the waits, so that the log tells how this visit began even if the flag changes
    // meanwhile.
    const bool firstVisit = HangarController::FirstEnter;
    const double boards = Now() + BOARDS_SECONDS;
    // The comparison runs once both boards have reported.
    co_yield engine::WaitUntil([&] {
        return !manager ||
               (manager->scoresHighlightedItemsReady && manager->friendsScoresHighlightedItemReady) ||
               Now() >= boards;
    });
    // The friends board may still be outstanding when the time is up. Only the scores board is
    // required to go on, and the line below says whether the friends reported.
    if (!manager || !manager->scoresHighlightedItemsReady)
        co_return;
    // Adds up the areas saved for each period: two periods of three areas give 6. Nothing saved
    // yet leaves 0.
    std::size_t saved = 0;
    if (const auto& places = ScoresAnimationManager::OldLeaderboardItemByAreaByTime())
        for (const auto& [time, areas] : *places)
            saved += areas.size();
    Road.Log(core::Format("The score-change manager {0}: {1} board places saved, the friends board {2}; {3}.",
                          firstVisit ? "at the first hangar visit" : "after the battle", saved,
                          manager->friendsScoresHighlightedItemReady ? "reported" : "not reported",
                          manager->deltaToShow ? "the change " + manager->deltaToShow->ToString()
                                               : std::string("no change to show")));
    if (!manager->deltaToShow)
        co_return;
    // The window is queued behind others, so it gets its own deadline, counted from the moment a
    // change is known.
    const double queued = Now() + PAGE_SECONDS;
    co_yield engine::WaitUntil(
        [&] { return GUIPager::ActivePageName() == ScoresAnimationManager::PAGE_NAME || Now() >= queued; });
    engine::Ref<ScoresAnimationController> window(manager ? manager->scoresAnimationController.get()
                                                          : nullptr);
    if (!window || GUIPager::ActivePageName() != ScoresAnimationManager::PAGE_NAME) {
        Road.Log("The score-change window does not open.");
        co_return;
    }
    co_yield nullptr;
    const auto& delta = manager->deltaToShow;
    // Read before the animation has ended, this line gives both ends of the climb and whether OK
    // can already be pressed.
    Road.Log(core::Format(
        "The score-change window shows '{0}' '{1}': place {2} to {3}, score {4} to {5}, by {6}; "
        "OK {7}.",
        Text(window->leaderboardArea), Text(window->regionLabel), delta->oldLeaderboardItem.place,
        delta->newLeaderboardItem.place, delta->oldLeaderboardItem.score, delta->newLeaderboardItem.score,
        delta->animation ? std::string(engine::EnumName(*delta->animation)) : std::string("none"),
        window->btnOk && window->btnOk->Activated() ? "active" : "inactive"));
    const double animated = Now() + ANIMATION_SECONDS;
    co_yield engine::WaitUntil([&] { return !window || !window->IsAnimating() || Now() >= animated; });
    co_yield nullptr;
    // After the animation the moved row holds the final place and score. If the window has gone,
    // row is null, the cast of a null pointer is null too, and the line reports 0 for both.
    const ScoresItem* row = window ? window->scoresItemToMove.get() : nullptr;
    const auto* scored = dynamic_cast<const ICanHazScore*>(row);
    Road.Log(core::Format("The score-change window ends with place {0}, score {1}; OK {2}.",
                          row ? row->Place() : 0, scored ? scored->Score().value_or(0) : 0,
                          window && window->btnOk && window->btnOk->Activated() ? "active" : "inactive"));
    if (window)
        window->OnOKButtonPress();
    co_yield nullptr;
}

}  // namespace deepreign
