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
#include "game/scores/ScoresControllerBase.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"

class PanelSwitch;
class ScoresPage;

// The naval title's leaderboard: the server's boards become one page per period and area, the two switches
// choose the page shown, and the first page shown is one where the player is not yet among the leaders.
class ScoresController : public ScoresControllerBase {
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

    using PageOptions = scores::PageOptions;

    engine::Ref<PanelSwitch> topSwitcher;
    engine::Ref<PanelSwitch> leftSwitcher;
    // The frame: the fold toggle with its two arrows, the weekly countdown, and what the panel rests on.
    engine::Ref<engine::GameObject> btnToggleArrow;
    engine::Ref<engine::GameObject> arrow_ActiveWhenOpened;
    engine::Ref<engine::GameObject> arrow_ActiveWhenClosed;
    engine::Ref<engine::GameObject> btnWeeklyAwardsInfo;
    engine::Ref<engine::GameObject> mainBackground;
    engine::Ref<engine::ui::Widget> bottomPanel;
    float overrideBottomPanelHeight = 0;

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
    void ScoresWeeklyBonus() override;
    void ShowWeeklyAwardsInfoPage();
    void VerticalAlign();
    bool IsOpen() const;
    const std::vector<engine::ObjectId>& PanelHiders() const { return panelHiders_; }

    const core::JsonNode* ScoresData() const override;
    engine::Routine ScoresReceived(core::JsonNode document) override;
    void UpdatePlayer(const HV::Models::Player& player) override;
    void ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League> league) override;
    const HighlightedItems& HighlightedItemByAreaByTime() const override {
        return highlightedItemByAreaByTime_;
    }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Fills one page, a row a frame; `own` gets the page's own row, or null when the filling fails.
    engine::Routine UpdatePage(std::string key, std::string timeKey, std::string placeKey,
                               const core::JsonNode* areaDict, std::function<void(ScoresItem*)> own);
    void OnPanelChanged(int32_t index, std::string key) { PanelChanged(index, std::move(key)); }
    void SubscribeFrame();
    void UnsubscribeFrame();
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
    std::optional<int32_t> m_lastCamHeight;
    std::vector<engine::ObjectId> panelHiders_;
};
