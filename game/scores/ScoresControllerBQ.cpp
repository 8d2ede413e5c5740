/*
 * Fills and switches a tabbed leaderboard, with a tab for each location and one toggle between the
 * week and all time. ScoresReceived reads the server's keys into enums, adds the tabs that are
 * lacking, yields a filling routine for one board after another and then opens the preferred page;
 * OnTabChanged does the switching for tabs and toggle alike. scoresPages, options and
 * highlightedItemByAreaByTime are nested maps with the same keys, period first and then location.
 * The friends page comes from the scene and is filed under AllTime, so it is switched like the
 * others.
 */
#include "game/scores/ScoresControllerBQ.h"

#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresBoards.h"
#include "game/scores/WeeklyAwards.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/TabControl.h"

ENGINE_REGISTER_COMPONENT(ScoresControllerBQ, "ScoresControllerBQ");

namespace {

constexpr int EVENT_PRIORITY = 3;

// A key of the server's document as one of this title's names, in any letter case; numbers do not read.
template <class E>
std::optional<E> ReadKey(std::string_view key) {
    // E{} just selects the name table of the wanted enum; its value is not used.
    for (const auto& entry : EnumNameTable(E{}))
        if (core::EqualsOrdinalIgnoreCase(entry.name, key))
            return entry.value;
    return std::nullopt;
}

// The order is the order of preference: GetPreferredScoresPage stops at the first location that
// fits, so moving an entry changes which page opens first.
constexpr LeaderboardLocation locations[] = {LeaderboardLocation::Friends, LeaderboardLocation::Clans,
                                             LeaderboardLocation::World, LeaderboardLocation::Country,
                                             LeaderboardLocation::Region};

}  // namespace

void ScoresControllerBQ::TabPrefab::Fields(engine::FieldVisitor& f) {
    f("scoreTab", scoreTab);
    f("prefab", prefab);
}

void ScoresControllerBQ::WeeklyAwardInfoPanel::Fields(engine::FieldVisitor& f) {
    f("panel", panel);
    f("label", label);
}

ScoresControllerBQ::ScoresControllerBQ() = default;
ScoresControllerBQ::~ScoresControllerBQ() = default;

// Rewrites the document's keys in the spelling of the enums, so that {"WEEK": {"world": v}}
// becomes {"Week": {"World": v}}. Keys that name no known period or location are dropped, as are
// null boards, while other values are copied unchanged.
std::optional<core::JsonNode> ScoresControllerBQ::Rekey(const core::JsonNode& document) {
    std::optional<core::JsonNode> result;
    if (!document.is_object())
        return result;
    for (const auto& [periodKey, areas] : document.items()) {
        const std::optional<LeaderboardTimeSpan> period = ReadKey<LeaderboardTimeSpan>(periodKey);
        if (!period || !areas.is_object())
            continue;
        for (const auto& [areaKey, value] : areas.items()) {
            const std::optional<LeaderboardLocation> location = ReadKey<LeaderboardLocation>(areaKey);
            if (!location || value.is_null())
                continue;
            // The object is made with the first board that is kept, so an answer with none gives
            // nullopt and not an empty object.
            if (!result)
                result = core::JsonNode::object();
            (*result)[engine::EnumName(*period)][engine::EnumName(*location)] = value;
        }
    }
    return result;
}

// Looks up with find and not with the subscript, which would add an empty entry.
// ShouldEnableTimeSpanToggleButton counts entries, so a mere question would otherwise change its
// answer.
ScoresPage* ScoresControllerBQ::Page(LeaderboardTimeSpan period, LeaderboardLocation location) const {
    const auto byLocation = scoresPages.find(period);
    if (byLocation == scoresPages.end())
        return nullptr;
    const auto page = byLocation->second.find(location);
    return page != byLocation->second.end() ? page->second.get() : nullptr;
}

// The interface wants string keys, so the enum map is copied under the enums' names at each call.
// The reference returned is to a member that the next call refills, so earlier contents do not
// last beyond it. A row that has been destroyed appears as null.
const IScoresController::HighlightedItems& ScoresControllerBQ::HighlightedItemByAreaByTime() const {
    namedHighlightedItems_ = {};
    for (const auto& [period, byLocation] : highlightedItemByAreaByTime) {
        auto& named = namedHighlightedItems_.try_emplace(engine::EnumName(period)).first->second;
        for (const auto& [location, row] : byLocation)
            named.try_emplace(engine::EnumName(location)).first->second = row.get();
    }
    return namedHighlightedItems_;
}

// Adds the location's tab if the strip does not have it yet, so repeated answers add no second
// tab. The first entry for the location decides; if it has no prefab, or there is no entry, the
// error below is logged.
void ScoresControllerBQ::EnsureTab(LeaderboardLocation location) {
    TabControl* strip = tabControl.get();
    if (strip == nullptr || strip->FindTab(TabKey::Of(location)) != nullptr)
        return;
    for (const TabPrefab& entry : tabsCollection) {
        if (entry.scoreTab != location)
            continue;
        if (entry.prefab) {
            // The index is the current number of tabs, which puts the new one last: with two tabs
            // in the strip it goes in at 2.
            if (Tab* tab = Tab::Create<Tab>(location, entry.prefab.get()))
                strip->AddTab(static_cast<int32_t>(strip->Tabs().size()), tab);
            return;
        }
        break;
    }
    engine::Debug::LogError(core::Format("Missing prefab for {0}", engine::EnumName(location)));
}

// areaDict is borrowed from the document in ScoresReceived's frame and has to stay valid until the
// filling routine has ended.
engine::Routine ScoresControllerBQ::UpdatePage(LeaderboardLocation location, LeaderboardTimeSpan period,
                                               const core::JsonNode* areaDict,
                                               std::function<void(ScoresItem*)> own) {
    const std::string periodName = engine::EnumName(period);
    const std::string locationName = engine::EnumName(location);
    // Records that the player has no row, but makes no page. GetPreferredScoresPage asks for a
    // page as well, so it passes this location over unless an earlier answer made one.
    if (areaDict == nullptr) {
        engine::Debug::LogError(
            core::Format("Can't get leaderboard for {0}/{1}: data is null", periodName, locationName));
        own(nullptr);
        co_return;
    }
    bool made = false;
    ScoresPage* page = ClearedOrNewPage(Page(period, location), "Content " + periodName + " " + locationName,
                                        location == LeaderboardLocation::Clans, made);
    if (page == nullptr)
        co_return;
    // Just a new page is filed and given fresh options. A page reused from an earlier answer keeps
    // its entry in options, and so what was stored when it was last left.
    if (made) {
        page->period = period;
        page->location = location;
        scoresPages[period][location] = page;
        options[period][location] = PageOptions{};
    }
    // FillPage gets the board by reference and reports the own row through the callback, which is
    // moved on because it is not needed here again.
    auto filling = std::make_unique<engine::Routine>(
        FillPage(page, *areaDict, periodName, locationName, "/", std::move(own)));
    co_yield std::move(filling);
}

// Takes the document by value, because the routine goes on after its caller has returned. self is
// tested after each board, as the controller may be destroyed while a page is being filled.
engine::Routine ScoresControllerBQ::ScoresReceived(core::JsonNode document) {
    const engine::Ref<ScoresControllerBQ> self(this);
    // On false the routine ends before anything is changed, so the former pages, data and own rows
    // stay.
    if (!scores::RegroupWhenLeagues(document))
        co_return;
    // Rekey copies and leaves the document whole, so the loop below can walk it even if another
    // answer replaces scoresData_ during a suspension. If no key was recognised the stored data
    // becomes null.
    std::optional<core::JsonNode> rekeyed = Rekey(document);
    scoresData_ = rekeyed ? std::make_unique<core::JsonNode>(std::move(*rekeyed)) : nullptr;
    highlightedItemByAreaByTime = {};
    if (document.is_object()) {
        // Plain iterators and named locals: the compiler mishandles temporaries that live across a
        // suspension.
        for (auto periodEntry = document.begin(); periodEntry != document.end(); ++periodEntry) {
            const std::optional<LeaderboardTimeSpan> period = ReadKey<LeaderboardTimeSpan>(periodEntry.key());
            if (!period || !periodEntry->is_object())
                continue;
            // The subscript is used for its effect: it enters the period even if no location
            // follows, and GetPreferredScoresPage skips periods that have no entry.
            highlightedItemByAreaByTime[*period];
            for (auto area = periodEntry->begin(); area != periodEntry->end(); ++area) {
                const std::optional<LeaderboardLocation> location = ReadKey<LeaderboardLocation>(area.key());
                if (!location)
                    continue;
                // The tab is made along with the board, so that the strip knows the location by
                // the time SwitchTo is called at the end.
                EnsureTab(*location);
                const LeaderboardTimeSpan time = *period;
                const LeaderboardLocation place = *location;
                // The enum values are copied out of the optionals, so the callback does not depend
                // on locals of this loop step.
                std::function<void(ScoresItem*)> own = [this, time, place](ScoresItem* row) {
                    highlightedItemByAreaByTime[time][place] = row;
                };
                auto filling = std::make_unique<engine::Routine>(
                    UpdatePage(place, time, area->is_object() ? &*area : nullptr, std::move(own)));
                co_yield std::move(filling);
                if (!self)
                    co_return;
            }
        }
    }
    // Sent when the own rows are recorded and before a page is chosen.
    Dispatcher::Send<EventId::ScoresHighlightedItemsReady>();
    std::optional<LeaderboardTimeSpan> period;
    std::optional<LeaderboardLocation> location;
    GetPreferredScoresPage(period, location);
    // The toggle is set before the tab because OnTabChanged reads it to choose the period.
    // Switched on it means all time, off it means the week.
    if (period)
        if (engine::ui::ToggleButton* toggle = timeSpanToggleButton.get())
            toggle->SetIsOn(*period == LeaderboardTimeSpan::AllTime);
    if (location)
        if (TabControl* strip = tabControl.get())
            strip->SwitchTo(*location);
    // Covers the case where switching the tab opened nothing, for example because there is no
    // strip: the page is then opened directly. With no location either, OnTabChanged logs an error
    // and changes nothing.
    if (!currentPage)
        OnTabChanged(location);
    ScoresWeeklyBonus();
}

// Leaves the current page, works out the period, enters the new page and then brings the right
// panel up to date. Without a tab it returns early and the current page stays.
void ScoresControllerBQ::OnTabChanged(std::optional<LeaderboardLocation> tab) {
    if (!tab) {
        engine::Debug::LogError("OnTabChanged: tab == null");
        return;
    }
    engine::ui::ScrollArea* area = scrollableArea.get();
    if (ScoresPage* current = currentPage.get()) {
        // The options are found by the page's own period and location. The toggle cannot be used
        // for this, since it may already stand at the new period when this runs.
        scores::LeavePage(*current, area, options[current->period][current->location]);
        currentPage = nullptr;
    }
    engine::ui::ToggleButton* toggle = timeSpanToggleButton.get();
    if (toggle != nullptr)
        toggle->gameObject()->SetActive(ShouldEnableTimeSpanToggleButton(*tab));
    // Friends are looked up under AllTime whatever the toggle says, because Awake files their page
    // there. Without a toggle the period is AllTime too.
    const bool week = *tab != LeaderboardLocation::Friends && toggle != nullptr && !toggle->isOn();
    const LeaderboardTimeSpan period = week ? LeaderboardTimeSpan::Week : LeaderboardTimeSpan::AllTime;
    // If there is no such page, currentPage stays null; ShowRightPanel then falls back to the
    // plain panel.
    if (ScoresPage* page = Page(period, *tab)) {
        currentPage = page;
        scores::EnterPage(*page, area, options[period][*tab]);
    }
    ShowRightPanel();
}

// Shows one of two panels. The award panel needs a weekly page, a location with a weekly award and
// a known own place; place 7 on such a page puts 7 into its label. In other cases the plain panel
// is shown.
void ScoresControllerBQ::ShowRightPanel() {
    std::optional<int32_t> place;
    if (const ScoresPage* page = currentPage.get();
        page != nullptr && page->period == LeaderboardTimeSpan::Week) {
        const auto area = WeeklyAwardsInfo::WeeklyAwardAreaFromKey(engine::EnumName(page->location));
        if (area && WeeklyAwardsInfo::WeeklyAwards().contains(*area))
            place = MyPlace();
    }
    if (engine::GameObject* panel = weeklyAwardInfoPanel.panel.get())
        panel->SetActive(place.has_value());
    if (place)
        if (LabelLocalizationAgent* label = weeklyAwardInfoPanel.label.get())
            label->SetParameter(std::to_string(*place));
    if (engine::GameObject* panel = plainRightPanel.get())
        panel->SetActive(!place.has_value());
}

// Opens the same location again, now under the period the toggle has changed to. Without a current
// page there is no location to keep, and nothing happens.
void ScoresControllerBQ::TimeSpanToggleButton_OnToggle(engine::ui::ToggleButton*) {
    if (const ScoresPage* page = currentPage.get())
        OnTabChanged(page->location);
}

// The toggle makes sense where there is a choice: a location with pages for both the week and all
// time counts 2 and gets it, one with a weekly page alone counts 1 and does not. Friends are ruled
// out first.
bool ScoresControllerBQ::ShouldEnableTimeSpanToggleButton(LeaderboardLocation location) const {
    if (location == LeaderboardLocation::Friends)
        return false;
    int periods = 0;
    for (const auto& [period, byLocation] : scoresPages)
        periods += byLocation.contains(location) ? 1 : 0;
    return periods > 1;
}

// Tries the clan tab first for a player in a clan, then the friends page if the own place there is
// past the limit, and then the received boards. The first two leave period empty, so the toggle
// keeps its position.
void ScoresControllerBQ::GetPreferredScoresPage(std::optional<LeaderboardTimeSpan>& period,
                                                std::optional<LeaderboardLocation>& location) const {
    period.reset();
    location.reset();
    const bool inClan = ProfileInfo::Clan() != nullptr;
    if (inClan && tabControl && tabControl->FindTab(TabKey::Of(LeaderboardLocation::Clans)) != nullptr) {
        location = LeaderboardLocation::Clans;
        return;
    }
    if (const FriendsScoresPage* friends = friendsScores.get()) {
        if (const ScoresItem* own = friends->HighlightedItem();
            own != nullptr && own->Place() > minPlaceForNextPanelSwitch) {
            location = LeaderboardLocation::Friends;
            return;
        }
    }
    for (const auto& [time, pages] : scoresPages) {
        const auto rows = highlightedItemByAreaByTime.find(time);
        if (rows == highlightedItemByAreaByTime.end())
            continue;
        // Both results are overwritten as the search goes on, so if no board fits, the last ones
        // reached remain.
        period = time;
        for (LeaderboardLocation place : locations) {
            if (!pages.contains(place) || (place == LeaderboardLocation::Clans && !inClan))
                continue;
            // A page without an entry here is passed over. That holds for the scene's friends page
            // unless the answer itself had a friends board.
            const auto own = rows->second.find(place);
            if (own == rows->second.end())
                continue;
            location = place;
            const ScoresItem* row = own->second.get();
            // Having no row counts as not being among the leaders. The limit is exclusive: if it
            // is 5, place 5 lets the search go on and place 6 ends it.
            if (row == nullptr || row->Place() > minPlaceForNextPanelSwitch)
                return;
        }
    }
}

void ScoresControllerBQ::UI_OnBtnBackClick() {
    GUIPager::Back();
}

// Reads the place from the page that is actually open, not from the tab and toggle. It gives
// nothing when no page is open, when the page's board has no entry, or when the player's row is
// absent or destroyed.
std::optional<int32_t> ScoresControllerBQ::MyPlace() const {
    const ScoresPage* page = currentPage.get();
    if (page == nullptr)
        return std::nullopt;
    const auto rows = highlightedItemByAreaByTime.find(page->period);
    if (rows == highlightedItemByAreaByTime.end())
        return std::nullopt;
    const auto own = rows->second.find(page->location);
    if (own == rows->second.end() || !own->second)
        return std::nullopt;
    return own->second->Place();
}

void ScoresControllerBQ::UpdatePlayer(const HV::Models::Player& player) {
    // The friends page also sits in scoresPages, so it is skipped in this loop and updated once
    // below.
    for (const auto& [period, byLocation] : scoresPages)
        for (const auto& [location, page] : byLocation)
            if (ScoresPage* p = page.get(); p != nullptr && p != friendsScores.get())
                p->UpdatePlayer(player);
    if (FriendsScoresPage* friends = friendsScores.get())
        friends->UpdatePlayer(player);
}

// An empty countdown leaves the label's former text in place.
void ScoresControllerBQ::ScoresWeeklyBonus() {
    const std::string text = WeeklyCountdown();
    if (engine::ui::Label* label = timer.get(); label != nullptr && !text.empty())
        label->SetText(text);
}

void ScoresControllerBQ::ShowWeeklyAwardsInfoPage() {
    ShowWeeklyAwardsInfoPage(scores::OwnLeagueIfEnabled());
}

// With no page open the area key is passed as an empty string. The countdown is refreshed straight
// after opening.
void ScoresControllerBQ::ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League> league) {
    const ScoresPage* page = currentPage.get();
    scores::OpenWeeklyAwardsInfo(
        MyPlace(), page != nullptr ? engine::EnumName(page->location) : std::string(), std::string(), league);
    ScoresWeeklyBonus();
}

// A tab key holds a type and a number. The number can be cast to a location just when the type is
// LeaderboardLocation; a key of another type is passed on as no tab, which OnTabChanged logs.
void ScoresControllerBQ::OnTabKeyChanged(TabKey key) {
    if (key.type != typeid(LeaderboardLocation)) {
        OnTabChanged(std::nullopt);
        return;
    }
    OnTabChanged(static_cast<LeaderboardLocation>(key.value));
}

// Files the friends page under AllTime with its period and location set, as UpdatePage does for
// received boards, so OnTabChanged and Page find it the same way. Handlers are attached just to
// the controls that the scene supplies.
void ScoresControllerBQ::Awake() {
    options[LeaderboardTimeSpan::AllTime];
    scoresPages[LeaderboardTimeSpan::AllTime];
    if (FriendsScoresPage* friends = friendsScores.get()) {
        friends->period = LeaderboardTimeSpan::AllTime;
        friends->location = LeaderboardLocation::Friends;
        scoresPages[LeaderboardTimeSpan::AllTime][LeaderboardLocation::Friends] = friends;
        options[LeaderboardTimeSpan::AllTime][LeaderboardLocation::Friends] = PageOptions{};
    }
    // Start and the strip's lookup go by this key, so it has to be set before Start runs.
    if (Tab* tab = friendsTab.get())
        tab->room = TabKey::Of(LeaderboardLocation::Friends);
    if (engine::ui::ToggleButton* toggle = timeSpanToggleButton.get())
        toggle->changed().Add(engine::MakeDelegate(this, &ScoresControllerBQ::TimeSpanToggleButton_OnToggle));
    if (TabControl* strip = tabControl.get())
        strip->OnTabChanged() += engine::MakeDelegate(this, &ScoresControllerBQ::OnTabKeyChanged);
    if (engine::ui::Button* back = btnBack.get())
        back->clicked().Add(engine::MakeDelegate(this, &ScoresControllerBQ::OnBackClicked));
    // Anchors that already have a camera keep it; the others get the GUI camera of the current
    // scene.
    for (engine::ui::Anchor* anchor : gameObject()->GetComponentsInChildren<engine::ui::Anchor>(true))
        if (!anchor->camera())
            anchor->SetCamera(GameData::CurSceneGuiCamera());
    SubscribeCountdown(EVENT_PRIORITY);
}

// Index 0 puts friends ahead of the tabs that EnsureTab appends, and the lookup keeps the tab from
// being added twice.
void ScoresControllerBQ::Start() {
    // The strip knows only the tabs handed to it; by now the friends tab has woken and knows its box.
    if (Tab* tab = friendsTab.get(); tab && tab->room && tabControl && !tabControl->FindTab(*tab->room))
        tabControl->AddTab(0, tab);
}

// Takes off the countdown and the handlers that Awake attached. The delegates have to be built
// from the same object and method to match.
void ScoresControllerBQ::OnDestroy() {
    UnsubscribeCountdown();
    if (engine::ui::ToggleButton* toggle = timeSpanToggleButton.get())
        toggle->changed().Remove(
            engine::MakeDelegate(this, &ScoresControllerBQ::TimeSpanToggleButton_OnToggle));
    if (TabControl* strip = tabControl.get())
        strip->OnTabChanged() -= engine::MakeDelegate(this, &ScoresControllerBQ::OnTabKeyChanged);
    if (engine::ui::Button* back = btnBack.get())
        back->clicked().Remove(engine::MakeDelegate(this, &ScoresControllerBQ::OnBackClicked));
}

// Binds members by name. The entries of tabsCollection and weeklyAwardInfoPanel have parts of
// their own, named in the two Fields methods near the top.
void ScoresControllerBQ::Fields(engine::FieldVisitor& f) {
    f("tabsCollection", tabsCollection);
    f("mainLayout", mainLayout);
    f("scrollableArea", scrollableArea);
    f("scrollAreaBackground", scrollAreaBackground);
    f("tabControl", tabControl);
    f("friendsTab", friendsTab);
    f("timeSpanToggleButton", timeSpanToggleButton);
    f("friendsScores", friendsScores);
    f("weeklyAwardInfoPanel", weeklyAwardInfoPanel);
    f("plainRightPanel", plainRightPanel);
    f("playerItemPrefab", playerItemPrefab);
    f("clanItemPrefab", clanItemPrefab);
    f("createClanItemPrefab", createClanItemPrefab);
    f("scoresItemLeagueHeader", scoresItemLeagueHeader);
    f("minPlaceForNextPanelSwitch", minPlaceForNextPanelSwitch);
    f("spaceBetweenItems", spaceBetweenItems);
    f("timer", timer);
    f("btnBack", btnBack);
}
