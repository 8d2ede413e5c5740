/*
 * Turns the server's leaderboard document into one page of rows per period and area, and shows the
 * page that the top (area) and left (period) switches point to. ScoresReceived drives the work as
 * a coroutine: it yields an UpdatePage routine for one board after another, then hides panels
 * without a page and picks the first page through GetPreferredScoresPage. PanelChanged swaps pages
 * and keeps their scroll positions. Pages and options share the keys made by scores::PageKey,
 * while own rows are filed by period and then area. Objects can vanish while a coroutine is
 * suspended, so the coroutines hold engine::Ref handles and test them before going on.
 */
#include "game/scores/ScoresController.h"

#include <array>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Widget.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresMenuBehaviour.h"
#include "game/scores/ScoresPage.h"
#include "game/ui/PanelSwitch.h"

ENGINE_REGISTER_COMPONENT(ScoresController, "ScoresController");

namespace {

// Awake takes the slot and OnDestroy releases it; Instance() reads it in between.
constexpr core::InstanceSlot<ScoresController> instance{};

using HV::Models::League;

// From the highest, as the pages list them.
constexpr std::array<League, 4> leaguesDown{League::Gold, League::Silver, League::Bronze, League::None};

// Boards key their leagues in lower case, so the enum's name is folded before the lookup: 'G' -
// 'A' + 'a' gives 'g'. Characters outside A to Z stay as they are, and no locale is involved.
std::string LowerName(League league) {
    std::string name = engine::EnumName(league);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// The first panel with the key decides. A missing switch counts as having no panel, and with
// visibleOnly a hidden panel counts as absent.
bool HasPanel(PanelSwitch* panels, const std::string& key, bool visibleOnly) {
    if (panels == nullptr)
        return false;
    for (const PanelSwitch::PanelOpts& panel : panels->panels)
        if (panel.key == key)
            return !visibleOnly || !panel.isHidden;
    return false;
}

// Finds or makes the value under a key: try_emplace leaves an existing value alone and otherwise
// default-constructs one, so callers may read or assign through the reference without checking
// first.
template <class Map>
typename Map::mapped_type& Entry(Map& map, const std::string& key) {
    return map.try_emplace(key).first->second;
}

}  // namespace

// Defined here because deleting scoresData_ needs the complete core::JsonNode from Json.h, while
// the header includes just JsonFwd.h.
ScoresController::ScoresController() = default;
ScoresController::~ScoresController() = default;

ScoresController* ScoresController::Instance() {
    return instance.get();
}

// Moves the league from the outermost level to the innermost. For example {"gold": {"week":
// {"world": {"name": "W", "leaderBoard": [r]}}}} becomes {"week": {"world": {"name": "W",
// "leaderBoard": {"gold": [r]}}}}. Boards without a leaderBoard array are dropped without a
// message.
std::optional<core::JsonNode> ScoresController::Regroup(const core::JsonNode& document) {
    std::optional<core::JsonNode> result;
    if (!document.is_object())
        return result;
    for (const auto& [league, periods] : document.items()) {
        if (!periods.is_object()) {
            engine::Debug::LogError("The leaderboards of league '" + league + "' are not an object; skipped");
            continue;
        }
        for (const auto& [time, areas] : periods.items()) {
            if (!areas.is_object())
                continue;
            for (const auto& [area, value] : areas.items()) {
                if (!value.is_object())
                    continue;
                const auto rows = value.find("leaderBoard");
                if (rows == value.end() || !rows->is_array())
                    continue;
                core::JsonNode board{{"leaderBoard", core::JsonNode{{league, *rows}}}};
                if (const auto name = value.find("name"); name != value.end() && name->is_string())
                    board["name"] = *name;
                // Created with the first usable board, so ScoresReceived can tell an answer with
                // nothing to show from one with boards.
                if (!result)
                    result = core::JsonNode::object();
                core::JsonNode& byTime = (*result)[time];
                // The first league to bring an area supplies the whole board, its name included. A
                // later league adds just its rows under its own key, so its name for the area is
                // not used.
                if (!byTime.contains(area)) {
                    byTime[area] = std::move(board);
                } else if (byTime[area].is_object() && byTime[area].contains("leaderBoard")) {
                    byTime[area]["leaderBoard"][league] = *rows;
                } else {
                    byTime[area] = std::move(board);
                }
            }
        }
    }
    return result;
}

// Gives null for an unknown key and also for a page whose object has since been destroyed; callers
// need not tell the two apart.
ScoresPage* ScoresController::Page(const std::string& key) const {
    const auto found = m_pages.find(key);
    return found != m_pages.end() ? found->second.get() : nullptr;
}

const core::JsonNode* ScoresController::ScoresData() const {
    return scoresData_.get();
}

engine::ui::Layout* ScoresController::MainUILayout() const {
    return mainLayout ? mainLayout->GetComponent<engine::ui::Layout>() : nullptr;
}

// Builds the page object under the scroll area but does not file it in m_pages; UpdatePage does
// that. Clans get their own page type because it also needs the template of the create-clan row.
// Templates, menu, area key and spacing are set before Init runs, so keep new settings above that
// call. Without a scroll area the result is null.
ScoresPage* ScoresController::MakePage(const std::string& key, const std::string& areaKey) {
    if (!scrollableArea)
        return nullptr;
    engine::GameObject* object = engine::GameObject::Create("Content_" + key, scrollableArea->transform());
    ScoresPage* page = nullptr;
    if (areaKey == "clans") {
        auto* clans = object->AddComponent<ScoresPageClans>();
        clans->createClanItemPrefab = createClanItemPrefab;
        clans->scoresItemPrefab = clanItemPrefab.get();
        clans->scoresMenuBehaviour = clanMenuBehaviour.get();
        page = clans;
    } else {
        page = object->AddComponent<ScoresPagePlayers>();
        page->scoresItemPrefab = playerItemPrefab.get();
        page->scoresMenuBehaviour = playerMenuBehaviour.get();
    }
    page->placeKey = areaKey;
    page->scrollArea = scrollableArea;
    page->spaceBetweenItems = spaceBetweenItems;
    page->Init();
    return page;
}

// The keys are taken by value so that the coroutine's frame owns them across suspensions. areaDict
// is borrowed: it points into the document held by ScoresReceived's frame and has to stay valid
// until the filling ends.
engine::Routine ScoresController::UpdatePage(std::string key, std::string timeKey, std::string placeKey,
                                             const core::JsonNode* areaDict,
                                             std::function<void(ScoresItem*)> own) {
    if (areaDict == nullptr) {
        engine::Debug::LogError("Data is null");
        co_return;
    }
    const engine::Ref<ScoresController> self(this);
    const auto name = areaDict->find("name");
    if (PanelSwitch* areas = topSwitcher.get())
        areas->SetSecondLabelForKey(placeKey, name != areaDict->end() && name->is_string()
                                                  ? name->get<std::string>()
                                                  : std::string("Unknown"));
    ScoresPage* page = Page(key);
    // A page from an earlier answer is cleared and refilled, which keeps its entry in m_options
    // and with it the scroll position. A new page starts hidden, with fresh options, until
    // PanelChanged shows it.
    if (page != nullptr) {
        page->Clear();
    } else {
        page = MakePage(key, placeKey);
        if (page == nullptr)
            co_return;
        Entry(m_pages, key) = page;
        page->gameObject()->SetActive(false);
        Entry(m_options, key) = PageOptions{};
    }
    const engine::Ref<ScoresPage> pageRef(page);
    // A missing or null board still leaves the page filed, but empty. own(nullptr) records that
    // the player has no row here, which GetPreferredScoresPage treats like a place below the
    // leaders.
    const auto board = areaDict->find("leaderBoard");
    if (board == areaDict->end() || board->is_null()) {
        engine::Debug::LogError("Can't get leaderboard for " + timeKey + " - " + placeKey);
        own(nullptr);
        co_return;
    }
    // Without leagues the board is one plain array of rows. The yield after each row spreads the
    // building over time, and since the controller or the page may be gone on resuming, both
    // handles are tested before the next row.
    if (!HV::Models::Leagues::Enabled()) {
        if (board->is_array()) {
            for (const core::JsonNode& row : *board) {
                if (!self || !pageRef)
                    co_return;
                pageRef->AddItem(row.is_object() ? &row : nullptr);
                co_yield nullptr;
            }
        }
        // The rows are laid out once, after the last has been added, and the row that Reposition
        // returns is reported as the player's own.
        if (self && pageRef)
            own(pageRef->Reposition());
        co_return;
    }
    // Collects the leagues from the highest down, whatever their order in the document. A league
    // that is absent is left out, while one that is present without an array is kept with null so
    // that the loop below logs it. With "silver" an array and "bronze" null the list is {Silver,
    // rows}, {Bronze, null}: Silver is shown and Bronze logged.
    std::vector<std::pair<League, const core::JsonNode*>> leagues;
    if (board->is_object()) {
        for (League league : leaguesDown) {
            const auto rows = board->find(LowerName(league));
            if (rows != board->end())
                leagues.emplace_back(league, rows->is_array() ? &*rows : nullptr);
        }
    }
    if (leagues.empty()) {
        engine::Debug::LogError("No leagues leaderboards for " + timeKey + " - " + placeKey);
        own(nullptr);
        co_return;
    }
    for (const auto& [league, rows] : leagues) {
        // A league without rows is passed over; the others are still shown.
        if (rows == nullptr || rows->empty()) {
            engine::Debug::LogError(core::Format("Can't get {0} league leaderboard for {1} - {2}",
                                                 engine::EnumName(league), timeKey, placeKey));
            continue;
        }
        if (!self || !pageRef)
            co_return;
        // The header comes after the check for rows, so an empty league gets no header. The colour
        // settings are handed over before Init, and the row is added under the league's numeric
        // value.
        if (ScoresItemLeagueHeader* header = scoresItemLeagueHeader.get()) {
            if (ScoresItemLeagueHeader* made = pageRef->CreateRow(*header)) {
                made->leaguesSettings = leaguesSettings;
                pageRef->AddItem(static_cast<int32_t>(league), made->Init(league));
            }
        }
        for (const core::JsonNode& row : *rows) {
            if (!self || !pageRef)
                co_return;
            pageRef->AddItem(row.is_object() ? &row : nullptr);
            co_yield nullptr;
        }
    }
    if (self && pageRef)
        own(pageRef->Reposition());
}

// Takes the document by value, because the routine goes on after the caller has returned and reads
// it across suspensions.
engine::Routine ScoresController::ScoresReceived(core::JsonNode document) {
    const engine::Ref<ScoresController> self(this);
    // Boards arriving by league are regrouped first, so the rest of the routine sees period and
    // area in both modes. If nothing qualifies it stops here, and the former data, pages and own
    // rows stay untouched.
    if (HV::Models::Leagues::Enabled()) {
        std::optional<core::JsonNode> regrouped = Regroup(document);
        if (!regrouped) {
            engine::Debug::LogError("The leaderboards hold no league's boards");
            co_return;
        }
        document = std::move(*regrouped);
    }
    // scoresData_ gets a copy, while the loop walks the routine's own document. Another answer may
    // replace scoresData_ during a suspension, and iterators into it would then dangle.
    scoresData_ = std::make_unique<core::JsonNode>(document);
    bool thereIsWorld = false;
    // The record of own rows starts again from empty, because UpdatePage clears the pages those
    // rows belonged to.
    highlightedItemByAreaByTime_ = {};
    if (document.is_object()) {
        // Plain iterators and named locals: the compiler mishandles temporaries that live across a
        // suspension.
        for (auto period = document.begin(); period != document.end(); ++period) {
            if (!period->is_object())
                continue;
            const std::string timeKey = period.key();
            // The period is entered even when it holds no area, since GetPreferredScoresPage skips
            // a period that has no entry.
            Entry(highlightedItemByAreaByTime_, timeKey);
            for (auto area = period->begin(); area != period->end(); ++area) {
                const std::string areaKey = area.key();
                // The keys are copied into the callback, which runs after this loop step has been
                // suspended. It uses a plain this, so UpdatePage has to test its own handle before
                // calling it once it has yielded.
                std::function<void(ScoresItem*)> own = [this, timeKey, areaKey](ScoresItem* row) {
                    Entry(Entry(highlightedItemByAreaByTime_, timeKey), areaKey) = row;
                };
                auto filling = std::make_unique<engine::Routine>(
                    UpdatePage(scores::PageKey(timeKey, areaKey), timeKey, areaKey,
                               area->is_object() ? &*area : nullptr, std::move(own)));
                co_yield std::move(filling);
                if (!self)
                    co_return;
            }
            if (period->contains("world"))
                thereIsWorld = true;
        }
    }
    // The steps from here on count on the pages being filled. World is hidden if no period brought
    // it, and city and region if their second label reads UNKNOWN.
    if (PanelSwitch* areas = topSwitcher.get()) {
        if (!thereIsWorld)
            areas->Hide("world");
        for (const PanelSwitch::PanelOpts& panel : std::vector(areas->panels)) {
            if ((panel.key == "city" || panel.key == "region") && panel.secondLabel == "UNKNOWN")
                areas->Hide(panel.key);
        }
        // Loops over a copy because Hide is called on the same switch inside the loop. The copy is
        // taken anew so that it shows the panels as the previous loop left them.
        for (const PanelSwitch::PanelOpts& panel : std::vector(areas->panels)) {
            // The friends panel is exempt: its page is friendsScores and is not held in m_pages,
            // so the search below would find nothing and hide it.
            if (panel.isHidden || panel.key == scores::friendsPageKey)
                continue;
            // One period with a page is enough to keep the area's panel. If there is no left
            // switch no page can be found, and the remaining panels are hidden.
            bool anyPage = false;
            if (PanelSwitch* times = leftSwitcher.get())
                for (const PanelSwitch::PanelOpts& time : times->panels)
                    anyPage = anyPage || m_pages.contains(scores::PageKey(time.key, panel.key));
            if (!anyPage)
                areas->Hide(panel.key);
        }
    }
    // Sent once the own rows of the whole answer are recorded, and before any page is chosen.
    Dispatcher::Send<EventId::ScoresHighlightedItemsReady>();
    // Shows the page under the switches' current panels, which may not have existed until now.
    // This is needed even when no preferred page is found and neither switch is moved.
    PanelChanged(0, {});
    std::string keyTime;
    std::string keyPlace;
    GetPreferredScoresPage(keyTime, keyPlace);
    // The area goes first, because PanelChanged shows or hides the period panels to suit the area;
    // the period is then picked among those that fit.
    if (!keyPlace.empty() && topSwitcher)
        topSwitcher->SwitchTo(keyPlace);
    if (!keyTime.empty() && leftSwitcher)
        leftSwitcher->SwitchTo(keyTime);
    isScoresReceived_ = true;
    UpdateVisibility();
    ScoresWeeklyBonus();
    Dispatcher::Send<EventId::ScoresBoxActivated>();
}

// Both parameters are ignored: either switch may have moved, so the key is built anew from the
// current panels of both. The scroll position has to be stored before that, while m_currentKey
// still names the page being left.
void ScoresController::PanelChanged(int32_t, std::string) {
    engine::ui::ScrollArea* area = scrollableArea.get();
    if (ScoresPage* current = m_currentPage.get()) {
        if (area != nullptr)
            Entry(m_options, m_currentKey).position = area->Value();
        current->gameObject()->SetActive(false);
        m_currentPage = nullptr;
    } else if (m_currentKey == scores::friendsPageKey && area != nullptr) {
        // The friends page is not kept in m_currentPage, so it is recognised by its key when its
        // position is saved.
        Entry(m_options, m_currentKey).position = area->Value();
    }
    const PanelSwitch::PanelOpts* place = topSwitcher ? topSwitcher->CurrentPanel() : nullptr;
    const PanelSwitch::PanelOpts* time = leftSwitcher ? leftSwitcher->CurrentPanel() : nullptr;
    const std::string placeKey = place != nullptr ? place->key : std::string();
    m_currentKey = scores::PageKey(time != nullptr ? time->key : std::string(), placeKey);
    const bool friends = m_currentKey == scores::friendsPageKey;
    if (FriendsScoresPage* page = friendsScores.get())
        page->gameObject()->SetActive(friends);
    // If no page has this key, m_currentPage stays null and the area simply shows no board.
    if (ScoresPage* page = Page(m_currentKey)) {
        m_currentPage = page;
        page->gameObject()->SetActive(true);
        PageOptions& options = Entry(m_options, m_currentKey);
        if (area != nullptr) {
            // The length is set before the position, so the position applies to this page's
            // content and not to that of the page just left.
            area->SetContentLength(page->ContentLength());
            area->SetValue(options.position);
        }
        // The first visit scrolls to the player's own row. Later visits return to the stored
        // position: a page left at 120 opens again at 120.
        if (options.isFirstOpen) {
            options.isFirstOpen = false;
            page->scrollToHighlightedItem = true;
        }
    } else if (friends && friendsScores) {
        // The friends page is laid out on its first opening, and that has to happen before its
        // content length is read below.
        PageOptions& options = Entry(m_options, m_currentKey);
        if (options.isFirstOpen) {
            options.isFirstOpen = false;
            friendsScores->Reposition();
            friendsScores->scrollToHighlightedItem = true;
        }
        if (area != nullptr) {
            area->SetContentLength(friendsScores->ContentLength());
            area->SetValue(options.position);
        }
    }
    // Offers just the periods for which the area has a page: if clans came for one period, the
    // other period panels are hidden. The friends page is left out because it has no entries in
    // m_pages and would lose them all.
    if (!friends && leftSwitcher) {
        for (const PanelSwitch::PanelOpts& period : std::vector(leftSwitcher->panels)) {
            if (m_pages.contains(scores::PageKey(period.key, placeKey)))
                leftSwitcher->Show(period.key);
            else
                leftSwitcher->Hide(period.key);
        }
    }
}

// Tries the clan board first if its panel is visible and the player is in a clan, then the friends
// page, then the periods and areas in panel order. The first two leave keyTime empty, so the
// period switch is not moved. The limit is exclusive: with the default of 5, own place 5 is passed
// over and 6 is chosen.
void ScoresController::GetPreferredScoresPage(std::string& keyTime, std::string& keyPlace) {
    keyTime.clear();
    keyPlace.clear();
    const bool inClan = ProfileInfo::Clan() != nullptr;
    if (HasPanel(topSwitcher.get(), "clans", true) && inClan) {
        keyPlace = "clans";
        return;
    }
    if (FriendsScoresPage* friends = friendsScores.get()) {
        if (ScoresItem* own = friends->HighlightedItem();
            own != nullptr && own->Place() > minPlaceForNextPanelSwitch) {
            keyPlace = std::string(scores::friendsPageKey);
            return;
        }
    }
    if (!leftSwitcher || !topSwitcher)
        return;
    for (const PanelSwitch::PanelOpts& period : leftSwitcher->panels) {
        if (period.isHidden)
            continue;
        const auto byArea = highlightedItemByAreaByTime_.find(period.key);
        if (byArea == highlightedItemByAreaByTime_.end())
            continue;
        // The keys are overwritten as the search goes on, so if no board fits, the last ones
        // reached remain. With a limit of 5 and own places world 3 and country 12 in one period,
        // world is noted first and country then ends the search.
        keyTime = period.key;
        for (const PanelSwitch::PanelOpts& area : topSwitcher->panels) {
            if (area.isHidden || (area.key == "clans" && !inClan))
                continue;
            const auto entry = byArea->second.find(area.key);
            if (entry == byArea->second.end())
                continue;
            keyPlace = area.key;
            if (entry->second == nullptr || entry->second->Place() > minPlaceForNextPanelSwitch)
                return;
        }
    }
}

// Gives nothing when a switch has no current panel, when the answer held no such board, or when
// the player has no row on it.
std::optional<int32_t> ScoresController::MyPlace() {
    const PanelSwitch::PanelOpts* place = topSwitcher ? topSwitcher->CurrentPanel() : nullptr;
    const PanelSwitch::PanelOpts* time = leftSwitcher ? leftSwitcher->CurrentPanel() : nullptr;
    if (place == nullptr || time == nullptr)
        return std::nullopt;
    const auto byArea = highlightedItemByAreaByTime_.find(time->key);
    if (byArea == highlightedItemByAreaByTime_.end())
        return std::nullopt;
    const auto entry = byArea->second.find(place->key);
    if (entry == byArea->second.end() || entry->second == nullptr)
        return std::nullopt;
    return entry->second->Place();
}

// Hidden pages are updated too, so they are right when next shown. The friends page needs its own
// call because it is not in m_pages.
void ScoresController::UpdatePlayer(const HV::Models::Player& player) {
    for (const auto& [key, page] : m_pages)
        if (ScoresPage* p = page.get())
            p->UpdatePlayer(player);
    if (FriendsScoresPage* friends = friendsScores.get())
        friends->UpdatePlayer(player);
}

// The friends page gets its options here, since UpdatePage makes them just for pages built from
// boards.
void ScoresController::Awake() {
    instance.Take(this);
    Entry(m_options, std::string(scores::friendsPageKey)) = PageOptions{};
    SubscribeFrame();
}

void ScoresController::Start() {
    if (PanelSwitch* areas = topSwitcher.get())
        areas->OnPanelChanged() += engine::MakeDelegate(this, &ScoresController::OnPanelChanged);
    if (PanelSwitch* times = leftSwitcher.get())
        times->OnPanelChanged() += engine::MakeDelegate(this, &ScoresController::OnPanelChanged);
    // Sets the first state without waiting for a switch to move. When no answer has come yet, the
    // friends page is the one page that can appear.
    PanelChanged(0, {});
    StartFrame();
}

// Undoes Start and Awake. The switches are separate components and may outlive this one, so the
// same delegates have to be taken off them.
void ScoresController::OnDestroy() {
    if (PanelSwitch* areas = topSwitcher.get())
        areas->OnPanelChanged() -= engine::MakeDelegate(this, &ScoresController::OnPanelChanged);
    if (PanelSwitch* times = leftSwitcher.get())
        times->OnPanelChanged() -= engine::MakeDelegate(this, &ScoresController::OnPanelChanged);
    UnsubscribeFrame();
    instance.Release(this);
}

// Binds members by name. The two menu behaviours and leaguesSettings are not listed because the
// scene's installer gives them.
void ScoresController::Fields(engine::FieldVisitor& f) {
    f("mainLayout", mainLayout);
    f("scrollableArea", scrollableArea);
    f("scrollAreaBackground", scrollAreaBackground);
    f("topSwitcher", topSwitcher);
    f("leftSwitcher", leftSwitcher);
    f("friendsScores", friendsScores);
    f("playerItemPrefab", playerItemPrefab);
    f("clanItemPrefab", clanItemPrefab);
    f("createClanItemPrefab", createClanItemPrefab);
    f("scoresItemLeagueHeader", scoresItemLeagueHeader);
    f("minPlaceForNextPanelSwitch", minPlaceForNextPanelSwitch);
    f("spaceBetweenItems", spaceBetweenItems);
    f("btnToggleArrow", btnToggleArrow);
    f("arrow_ActiveWhenOpened", arrow_ActiveWhenOpened);
    f("arrow_ActiveWhenClosed", arrow_ActiveWhenClosed);
    f("timer", timer);
    f("btnWeeklyAwardsInfo", btnWeeklyAwardsInfo);
    f("mainBackground", mainBackground);
    f("bottomPanel", bottomPanel);
    f("overrideBottomPanelHeight", overrideBottomPanelHeight);
}
