#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/LeaguesSettings.h"
#include "game/data/OrderedMap.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"

class PanelSwitch;
class ScoresPage;
class ScoresMenuBehaviourPlayer;
class ScoresMenuBehaviourClan;

// The naval title's leaderboard: the server's boards become one page per period and area, the two switches
// choose the page shown, and the first page shown is one where the player is not yet among the leaders.
class ScoresController : public engine::Script, public IScoresController {
public:
    static constexpr const char* REGKEY_SCORES_BOX_STATE = "ScoresBoxState";

    // Where the weekly award information opens: the own place (none when not the league's), the area's key
    // and display name, and the league of the header it was opened from.
    static inline core::Hook<void(std::optional<int32_t> place, const std::string& areaKey,
                                  const std::string& areaName, std::optional<HV::Models::League> league)>
        showWeeklyAwardsInfo{"ScoresController::showWeeklyAwardsInfo"};
    // The open information page's countdown, when the page shows one.
    static inline core::Hook<void(const std::string& text)> weeklyAwardsInfoTimer{
        "ScoresController::weeklyAwardsInfoTimer"};

    struct PageOptions {
        float position = 0;
        bool isFirstOpen = true;
    };

    engine::Ref<engine::GameObject> mainLayout;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    engine::Ref<engine::ui::Layout> scrollAreaBackground;
    engine::Ref<PanelSwitch> topSwitcher;
    engine::Ref<PanelSwitch> leftSwitcher;
    engine::Ref<FriendsScoresPage> friendsScores;
    engine::Ref<ScoresItemPlayer> playerItemPrefab;
    engine::Ref<ScoresItemClan> clanItemPrefab;
    engine::Ref<ScoresItemCreateClan> createClanItemPrefab;
    engine::Ref<ScoresItemLeagueHeader> scoresItemLeagueHeader;
    int32_t minPlaceForNextPanelSwitch = 5;
    float spaceBetweenItems = 8;
    // The frame: the fold toggle with its two arrows, the weekly countdown, and what the panel rests on.
    engine::Ref<engine::GameObject> btnToggleArrow;
    engine::Ref<engine::GameObject> arrow_ActiveWhenOpened;
    engine::Ref<engine::GameObject> arrow_ActiveWhenClosed;
    engine::Ref<engine::ui::Label> timer;
    engine::Ref<engine::GameObject> btnWeeklyAwardsInfo;
    engine::Ref<engine::GameObject> mainBackground;
    engine::Ref<engine::ui::Widget> bottomPanel;
    float overrideBottomPanelHeight = 0;
    // The context menus of player rows and of clan rows; given by the scene's installer.
    engine::Ref<ScoresMenuBehaviourPlayer> playerMenuBehaviour;
    engine::Ref<ScoresMenuBehaviourClan> clanMenuBehaviour;
    // The project's league colours, for the header rows' cups; given by the scene's installer.
    const HV::Models::Leagues::Settings* leaguesSettings = nullptr;

    ScoresController();
    ~ScoresController() override;

    static ScoresController* Instance();

    // A league answer (league → period → area) as period → area → {"leaderBoard": league → rows}; a league
    // entry that is not an object is skipped. None when nothing qualifies.
    static std::optional<core::JsonNode> Regroup(const core::JsonNode& document);

    bool IsScoresReceived() const { return isScoresReceived_; }
    const std::string& CurrentKey() const { return m_currentKey; }
    ScoresPage* Page(const std::string& key) const;
    const OrderedMap<std::string, engine::Ref<ScoresPage>>& Pages() const { return m_pages; }
    // The own row's place on the page of the two switches' current panels.
    std::optional<int32_t> MyPlace();
    // The page shown first: the keys of its period and area, empty when none.
    void GetPreferredScoresPage(std::string& keyTime, std::string& keyPlace);
    void PanelChanged(int32_t index, std::string key);

    // Opens or folds the panel and remembers it.
    void SetActive(bool open);
    void OnToggle();
    void UpdateVisibility();
    // Refreshes the weekly countdown; asks the server for the next end once the week is over.
    void ScoresWeeklyBonus();
    void ShowWeeklyAwardsInfoPage();
    void VerticalAlign();
    bool IsOpen() const;
    bool TournamentRequestInFlight() const { return tournamentRequestInFlight_; }
    const std::vector<engine::ObjectId>& PanelHiders() const { return panelHiders_; }

    const core::JsonNode* ScoresData() const override;
    engine::Routine ScoresReceived(core::JsonNode document) override;
    void UpdatePlayer(const HV::Models::Player& player) override;
    void ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League> league) override;
    const HighlightedItems& HighlightedItemByAreaByTime() const override {
        return highlightedItemByAreaByTime_;
    }
    ScoresItemPlayer* PlayerItemPrefab() const override { return playerItemPrefab.get(); }
    ScoresItemClan* ClanItemPrefab() const override { return clanItemPrefab.get(); }
    ScoresItemCreateClan* CreateClanItemPrefab() const override { return createClanItemPrefab.get(); }
    ScoresItemLeagueHeader* ScoresItemLeagueHeaderPrefab() const override {
        return scoresItemLeagueHeader.get();
    }
    FriendsScoresPage* FriendsScoresPageOf() const override { return friendsScores.get(); }
    engine::ui::Layout* ScoresScrollAreaUILayout() const override { return scrollAreaBackground.get(); }
    engine::ui::Layout* MainUILayout() const override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Fills one page, a row a frame; `own` gets the page's own row, or null when the filling fails.
    engine::Routine UpdatePage(std::string key, std::string timeKey, std::string placeKey,
                               const core::JsonNode* areaDict, std::function<void(ScoresItem*)> own);
    ScoresPage* MakePage(const std::string& key, const std::string& areaKey);
    void OnPanelChanged(int32_t index, std::string key) { PanelChanged(index, std::move(key)); }
    void SubscribeFrame();
    void UnsubscribeFrame();
    void OnAfterHangarInit(EventInfo_SimpleEvent&);
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnMessageBoxChangeVisibility(EventInfo_B&);
    void OnChangeElementStateRequest(EventInfo_U& info);
    void OnPageChanged(EventInfo_U&);
    void StartFrame();
    void OnToggleClicked(engine::GameObject*) { OnToggle(); }
    void OnWeeklyAwardsInfoClicked(engine::GameObject*) { ShowWeeklyAwardsInfoPage(); }

    OrderedMap<std::string, engine::Ref<ScoresPage>> m_pages;
    OrderedMap<std::string, PageOptions> m_options;
    std::string m_currentKey;
    engine::Ref<ScoresPage> m_currentPage;
    HighlightedItems highlightedItemByAreaByTime_;
    std::unique_ptr<core::JsonNode> scoresData_;
    bool isScoresReceived_ = false;
    bool hangarInitialised_ = false;
    bool tournamentRequestInFlight_ = false;
    std::optional<int32_t> m_lastCamHeight;
    std::vector<engine::ObjectId> panelHiders_;
};
