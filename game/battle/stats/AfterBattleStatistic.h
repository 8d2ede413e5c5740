#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/tools/Hook.h"

namespace Http {
class BattleResult;
}
class ActivationScript;
class UniAlignerBase;

// One row of the statistics frame: a name and a value.
class BattleStatisticsFrameRow : public engine::Script {
public:
    engine::Ref<engine::ui::Label> statFieldName;
    engine::Ref<engine::ui::Label> statValue;
    int32_t StatValue = 0;

    void Fields(engine::FieldVisitor& f) override;
};

// The frame of the player's battle statistics: a row for each count above 0, stacked from the top.
class AfterBattleStatisticFrame : public engine::Script {
public:
    float interval = 60;
    engine::Ref<engine::Template> battleStatisticsFrameRow;
    engine::Ref<BattleStatisticsFrameRow> AccuracyRow, DeathsRow, FragsRow, HitsAmountRow, MileageRow,
        ShotsAmountRow, DamageRow;
    engine::Ref<engine::Transform> columnWrapper;
    engine::Ref<engine::GameObject> lblBattleStatistics;
    engine::Vector3 nextRowLocalPos;
    bool NotEmpty = false;

    // Rows for the result, and the battle added into the lifetime statistics.
    void FillStatisticFrame(const Http::BattleResult& result);
    void CheckIfFrameIsEmpty();
    BattleStatisticsFrameRow* CreateRow(int32_t value, const std::string& labelKey);
    void KillRow(engine::Ref<BattleStatisticsFrameRow>& row);

    void Fields(engine::FieldVisitor& f) override;
};

// One income row: the currency's sprite, the amount and an optional explanation.
class IncomeFrameRow : public engine::Script {
public:
    struct Data {
        int32_t val = 0;
        std::string spriteName;
        // A localisation key; empty for none.
        std::string explanation;
    };

    engine::Ref<engine::ui::Sprite> sprite;
    engine::Ref<engine::ui::Label> incomeValue;
    engine::Ref<engine::ui::Label> explanation;

    void Init(const Data& data);
    void Fields(engine::FieldVisitor& f) override;
};

// What the battle earned, as the ordinary player or as a VIP gets it: a row per currency with an amount.
class AfterBattleIncomeFrame : public engine::Script {
public:
    enum class RowType : int32_t { Experience = 0, Gold = 1, Silver = 2, Fuel = 3 };
    struct RowPrefab {
        RowType type = RowType::Experience;
        engine::Ref<engine::Template> prefab;
        void Fields(engine::FieldVisitor& f);
    };

    engine::Ref<engine::Template> incomeFrameRow;
    bool useCustomRowPrefabs = false;
    std::vector<RowPrefab> customRowPrefabs;
    engine::Ref<engine::GameObject> lblEarnedInBattle;
    engine::Ref<engine::GameObject> vipBackground;
    engine::Ref<engine::GameObject> dimmerBackground;
    engine::Ref<engine::Transform> columnWrapper;
    float interval = 60;
    engine::Vector3 nextRowLocalPos;
    std::map<RowType, IncomeFrameRow::Data> data;
    std::map<RowType, engine::Ref<IncomeFrameRow>> incomeFrameRows;

    bool NotEmpty() const { return !data.empty(); }
    void Init(const Http::BattleResult& result, bool isVipFrame);
    engine::Template* GetCustomRowPrefabByType(RowType type) const;
    void Fields(engine::FieldVisitor& f) override;
};

// The page after a battle: its result, the player's statistics and the two income frames, filled from the
// game server's answer to the battle's end.
class AfterBattleStatistic : public engine::Script {
public:
    // Services of other parts of the game that this build may lack; each stated answer is the absent one.
    // Opens the bank on its VIP tab; nothing without a bank.
    static inline core::Hook<void()> openVipBank{"AfterBattleStatistic::openVipBank"};
    // Whether a social network is logged in.
    static inline core::Hook<bool()> isSocialLoggedIn{"AfterBattleStatistic::isSocialLoggedIn"};
    // The interface's currency sound, else the hangar's purchase sound; silence without either.
    static inline core::Hook<void()> playCurrencySound{"AfterBattleStatistic::playCurrencySound"};

    static AfterBattleStatistic* Instance();

    AfterBattleStatistic();
    ~AfterBattleStatistic() override;
    // A battle's figures and what it paid, as the page's log line gives them; whoever tells a battle tells
    // it in these words.
    static std::string FiguresText(const Http::BattleResult& result);
    static std::string IncomeText(const Http::BattleResult& result);

    engine::Ref<AfterBattleStatisticFrame> battleStatisticFrame;
    engine::Ref<AfterBattleIncomeFrame> commonIncomeFrame;
    engine::Ref<AfterBattleIncomeFrame> vipIncomeFrame;
    engine::Ref<engine::ui::Label> lblBattleResult;
    engine::Ref<engine::GameObject> winnerReward;
    engine::Ref<engine::ui::Label> lblWinnerReward;
    engine::Ref<engine::ui::Sprite> lblWinnerRewardCurrency;
    std::vector<engine::Ref<engine::GameObject>> objectsActivatedIfVip;
    std::vector<engine::Ref<engine::GameObject>> objectsDisactivatedIfVip;
    std::vector<engine::Ref<UniAlignerBase>> aligners;
    std::vector<engine::Ref<engine::GameObject>> winObjects;
    std::vector<engine::Ref<engine::GameObject>> defeatObjects;
    engine::Color lblBattleResult_DeathmatchColor{1, 1, 1, 1};
    engine::Color lblBattleResult_TeamMode_WinColor{1, 1, 1, 1};
    engine::Color lblBattleResult_TeamMode_DefeatColor{1, 1, 1, 1};
    engine::Ref<engine::GameObject> btnGetDoubleRewardForAdsViewing;
    engine::Ref<ActivationScript> resultStateSwitcher;
    engine::Ref<engine::Component> lblAwardAfterBattle;
    bool playMoneySound = false;

    // From the battle reporter's result.
    void Show();
    void Show(const Http::BattleResult& result);
    void OnOkClick();
    void BtnGetDoubleRewardForAdsViewingOnClick();
    void OnBtnBuyVipClick();
    void OnShareButtonPress();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void FillResultLine(const Http::BattleResult& result);
    void ShowAward(const Http::BattleResult& result, bool colourByCurrency);
    void OnOk(engine::GameObject*) { OnOkClick(); }
    void OnDoubleReward(engine::GameObject*) { BtnGetDoubleRewardForAdsViewingOnClick(); }
    void OnBuyVip(engine::GameObject*) { OnBtnBuyVipClick(); }
    void OnShare(engine::GameObject*) { OnShareButtonPress(); }
    engine::Routine Share();
    void BindButtons(bool bind);

    // A network may read a post's picture frames after the post, so the page keeps what it posted.
    std::vector<std::unique_ptr<engine::Texture2D>> postedPictures;
};
