#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresControllerBase.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"

class LabelLocalizationAgent;
class Tab;
class TabControl;
struct TabKey;

// The animal-tank title's leaderboard: a page of its own with a tab per area and an all-time/week toggle.
// Pages are keyed by the typed period and area; what the server sends under other names is dropped.
class ScoresControllerBQ : public ScoresControllerBase {
public:
    // The template a location's tab is made from when a board of that location first comes.
    struct TabPrefab {
        LeaderboardLocation scoreTab = LeaderboardLocation::World;
        engine::Ref<engine::Template> prefab;
        void Fields(engine::FieldVisitor& f);
    };
    // Shows the player's weekly place where the area pays weekly awards.
    struct WeeklyAwardInfoPanel {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<LabelLocalizationAgent> label;
        void Fields(engine::FieldVisitor& f);
    };
    using PageOptions = scores::PageOptions;
    template <class T>
    using ByPage = std::map<LeaderboardTimeSpan, std::map<LeaderboardLocation, T>>;

    std::vector<TabPrefab> tabsCollection;
    engine::Ref<TabControl> tabControl;
    engine::Ref<Tab> friendsTab;
    // On: all time; off: the week.
    engine::Ref<engine::ui::ToggleButton> timeSpanToggleButton;
    WeeklyAwardInfoPanel weeklyAwardInfoPanel;
    engine::Ref<engine::GameObject> plainRightPanel;
    engine::Ref<engine::ui::Button> btnBack;

    ScoresControllerBQ();
    ~ScoresControllerBQ() override;

    // The document with its period and area keys as this title names them; other keys and null boards are
    // dropped. None when nothing reads.
    static std::optional<core::JsonNode> Rekey(const core::JsonNode& document);

    const ByPage<engine::Ref<ScoresPage>>& ScoresPages() const { return scoresPages; }
    ScoresPage* Page(LeaderboardTimeSpan period, LeaderboardLocation location) const;
    ScoresPage* CurrentPage() const { return currentPage.get(); }
    const ByPage<PageOptions>& Options() const { return options; }

    void OnTabChanged(std::optional<LeaderboardLocation> tab);
    void TimeSpanToggleButton_OnToggle(engine::ui::ToggleButton* toggle);
    bool ShouldEnableTimeSpanToggleButton(LeaderboardLocation location) const;
    void GetPreferredScoresPage(std::optional<LeaderboardTimeSpan>& period,
                                std::optional<LeaderboardLocation>& location) const;
    void UI_OnBtnBackClick();
    // The own row's place on the current page.
    std::optional<int32_t> MyPlace() const;
    void ShowWeeklyAwardsInfoPage();
    void ScoresWeeklyBonus() override;

    const core::JsonNode* ScoresData() const override { return scoresData_.get(); }
    engine::Routine ScoresReceived(core::JsonNode document) override;
    void UpdatePlayer(const HV::Models::Player& player) override;
    void ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League> league) override;
    // Made anew from the typed map at each call, keyed by the names.
    const HighlightedItems& HighlightedItemByAreaByTime() const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Fills one page, a row a frame; `own` gets the page's own row, or null when the filling fails.
    engine::Routine UpdatePage(LeaderboardLocation location, LeaderboardTimeSpan period,
                               const core::JsonNode* areaDict, std::function<void(ScoresItem*)> own);
    // The location's tab, made from its template when the strip has none.
    void EnsureTab(LeaderboardLocation location);
    void ShowRightPanel();
    void OnTabKeyChanged(TabKey key);
    void OnBackClicked(engine::GameObject*) { UI_OnBtnBackClick(); }

    ByPage<engine::Ref<ScoresPage>> scoresPages;
    ByPage<PageOptions> options;
    engine::Ref<ScoresPage> currentPage;
    ByPage<engine::Ref<ScoresItem>> highlightedItemByAreaByTime;
    mutable HighlightedItems namedHighlightedItems_;
    std::unique_ptr<core::JsonNode> scoresData_;
};
