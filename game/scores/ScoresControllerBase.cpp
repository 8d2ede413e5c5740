/*
 * Gathers the scene's prefabs into one template bundle, makes or reuses leaderboard pages from it,
 * and times the weekly countdown. Making and filling a page are handed to free functions in
 * `scores`, which both receive the same bundle. The countdown is chained through events:
 * subscribing stores the priority, the first AfterHangarInit uses it to subscribe TimerTick, and
 * each tick then calls the derived class's ScoresWeeklyBonus.
 */
#include "game/scores/ScoresControllerBase.h"

#include <utility>

#include "engine/object/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/bus/Dispatcher.h"
#include "game/scores/ScoresMenuBehaviour.h"

engine::ui::Layout* ScoresControllerBase::MainUILayout() const {
    return mainLayout ? mainLayout->GetComponent<engine::ui::Layout>() : nullptr;
}

scores::PageTemplates ScoresControllerBase::Templates() const {
    return scores::PageTemplates{
        scrollableArea.get(),       playerItemPrefab.get(),       clanItemPrefab.get(),
        createClanItemPrefab.get(), scoresItemLeagueHeader.get(), leaguesSettings,
        spaceBetweenItems,          playerMenuBehaviour.get(),    clanMenuBehaviour.get()};
}

ScoresPage* ScoresControllerBase::ClearedOrNewPage(ScoresPage* existing, const std::string& objectName,
                                                   bool clans, bool& made) {
    // Reset first, so a flag left true by an earlier call cannot mark a reused or failed page as
    // new.
    made = false;
    if (existing != nullptr) {
        existing->Clear();
        return existing;
    }
    ScoresPage* page = scores::MakePage(Templates(), objectName, clans);
    if (page == nullptr)
        return nullptr;
    page->gameObject()->SetActive(false);
    made = true;
    return page;
}

engine::Routine ScoresControllerBase::FillPage(ScoresPage* page, const core::JsonNode& areaDict,
                                               std::string period, std::string area, std::string separator,
                                               std::function<void(ScoresItem*)> own) {
    return scores::FillPage(engine::Ref<engine::Object>(this), page, areaDict, Templates(), std::move(period),
                            std::move(area), std::move(separator), std::move(own));
}

void ScoresControllerBase::SubscribeCountdown(int priority) {
    // Kept because the tick is subscribed later, in OnAfterHangarInit, and must get the same
    // priority.
    countdownPriority_ = priority;
    Dispatcher::Subscribe<EventId::AfterHangarInit, &ScoresControllerBase::OnAfterHangarInit>(this, priority);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &ScoresControllerBase::OnLanguageChange>(this, priority);
}

void ScoresControllerBase::UnsubscribeCountdown() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &ScoresControllerBase::OnAfterHangarInit>(this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ScoresControllerBase::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::TimerTick, &ScoresControllerBase::OnTimerTick>(this);
}

void ScoresControllerBase::OnAfterHangarInit(EventInfo_SimpleEvent&) {
    // A repeated event must not subscribe the tick again.
    if (hangarInitialised_)
        return;
    hangarInitialised_ = true;
    Dispatcher::Subscribe<EventId::TimerTick, &ScoresControllerBase::OnTimerTick>(this, countdownPriority_);
}

void ScoresControllerBase::OnTimerTick(EventInfo_SimpleEvent&) {
    if (hangarInitialised_)
        ScoresWeeklyBonus();
}

// Redraws at once instead of waiting for the next tick, and does so even before the hangar is
// initialised.
void ScoresControllerBase::OnLanguageChange(EventInfo_SimpleEvent&) {
    ScoresWeeklyBonus();
}
