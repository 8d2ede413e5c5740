#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/scores/WeeklyAward.h"
#include "game/ui/GUIPager.h"

// The pop-up "WeeklyAwards": the awards the player won in the last tournament, one after the other, once per
// load of the whole profile. The server has paid them already; the page only shows them.
class WeeklyAwards : public engine::Script, public IQueueablePage {
public:
    static constexpr char PAGE_NAME[] = "WeeklyAwards";
    static constexpr int32_t EVENT_PRIORITY = 3;

    engine::Ref<engine::ui::Label> awardLabel;
    engine::Ref<engine::ui::Label> regionLabel;
    engine::Ref<engine::ui::Layout> layoutToBeResized;
    HV::Models::AwardForPlace awardForPlace;
    engine::Ref<engine::ui::Button> btnTake;
    engine::Ref<engine::ui::Button> btnShare;
    engine::Vector3 defaultLayoutMinBounds;
    engine::Vector3 defaultLayoutMaxBounds;
    engine::Vector3 defaultWindowLocalposition;

    static WeeklyAwards* Instance() { return instance; }
    const std::deque<HV::Models::WeeklyAward>& Queue() const { return weeklyAwards; }
    std::optional<HV::Models::WeeklyAwardsArea> AwardArea() const { return awardArea; }
    // The award on the page, for the one who reads it.
    const std::optional<HV::Models::WeeklyAward>& Shown() const { return shown; }

    void EnqueueWeeklyAwards(EventInfo_SimpleEvent&);
    void WeeklyAwardsChanged(EventInfo_SimpleEvent&);
    void TakeWeeklyAwardsBtn();
    void ShareWeeklyAwardsBtn();
    void ShowWeeklyAwardPage(const HV::Models::WeeklyAward& award);

    void BeforeActivation() override;
    void Activated() override {}
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTake(engine::GameObject*);
    void OnShare(engine::GameObject*);
    void ShowNext();

    std::optional<HV::Models::WeeklyAwardsArea> awardArea;
    std::optional<HV::Models::WeeklyAward> shown;
    std::deque<HV::Models::WeeklyAward> weeklyAwards;

    static constexpr core::InstanceSlot<WeeklyAwards> instance{};
};

// The page "WeeklyAwardsInfo": the prizes of one area for the places 1, 2, 3 and 4 to 10, with the
// player's own place; the leaderboard opens it and writes its timer.
class WeeklyAwardsInfo : public engine::Script {
public:
    static constexpr char PAGE_NAME[] = "WeeklyAwardsInfo";
    static constexpr float HEADER_ROW_HEIGHT = 85.0F;

    // This client's share of the prize map, which outlives the hangar scene.
    struct State {
        std::optional<HV::Models::WeeklyAwardsByArea> weeklyAwards;
    };

    engine::Ref<engine::ui::Label> lblTimer;
    engine::Ref<engine::ui::Label> lblLeague;
    engine::Ref<engine::ui::Label> selectedArea;
    engine::Ref<engine::ui::Label> regionLabel;
    engine::Ref<LabelLocalizationAgent> playerPlace;
    engine::Ref<engine::ui::Layout> layoutToBeResized;
    engine::Ref<engine::ui::Sprite> cupSprite;
    std::vector<HV::Models::AwardForPlace> awardsForPlaces;
    engine::Color defaultColorOfCup{1, 1, 1, 1};
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnShare;
    std::optional<HV::Models::WeeklyAwardsArea> weeklyAwardsAreaKey;
    engine::Vector3 defaultLayoutMinBounds;
    engine::Vector3 defaultLayoutMaxBounds;
    engine::Vector3 defaultWindowLocalposition;

    static WeeklyAwardsInfo* Instance() { return instance; }
    // The options' "TournamentAwards" prizes, read at the first use by this client.
    static const HV::Models::WeeklyAwardsByArea& WeeklyAwards();
    static void ResetForTests();
    // The area named by `key` in any letter case; none for an empty text or another name.
    static std::optional<HV::Models::WeeklyAwardsArea> WeeklyAwardAreaFromKey(const std::string& key);
    // Fills the page and opens it; false, with the page left closed, when the area, the league or a prize
    // is missing.
    bool ShowWeeklyAwardsInfoPage(std::optional<int32_t> place, const std::string& areaKey,
                                  const std::string& areaName, std::optional<HV::Models::League> league);
    void OnOKButtonPress();
    void OnShareButtonPress();

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnOk(engine::GameObject*);
    void OnShare(engine::GameObject*);

    static constexpr core::InstanceSlot<WeeklyAwardsInfo> instance{};
};
