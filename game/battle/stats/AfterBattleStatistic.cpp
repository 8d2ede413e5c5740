/*
 * Fills the page shown after a battle: result line, award, battle figures and two income frames,
 * one with VIP amounts and one without. Show first resets what an earlier result may have changed,
 * then writes the result line, lets the frames build their rows from templates, aligns the layout
 * and only then activates the page. Each frame stacks its visible rows by a running position and
 * hides itself when it has nothing to show. The button handlers lead on to the menu, the bank, a
 * rewarded video or a shared screenshot.
 */
#include "game/battle/stats/AfterBattleStatistic.h"

#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Value.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/AnalyticsCurrencyParameters.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/services/Loading.h"
#include "game/services/RewardedVideoController.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialPost.h"
#include "game/social/SocialSettings.h"
#include "game/ui/ActivationScript.h"
#include "game/ui/Aligners.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/NamedButtons.h"

ENGINE_REGISTER_COMPONENT(BattleStatisticsFrameRow, "BattleStatisticsFrameRow");
ENGINE_REGISTER_COMPONENT(AfterBattleStatisticFrame, "AfterBattleStatisticFrame");
ENGINE_REGISTER_COMPONENT(IncomeFrameRow, "IncomeFrameRow");
ENGINE_REGISTER_COMPONENT(AfterBattleIncomeFrame, "AfterBattleIncomeFrame");
ENGINE_REGISTER_COMPONENT(AfterBattleStatistic, "AfterBattleStatistic");

namespace {

constexpr core::InstanceSlot<AfterBattleStatistic> instance{};

constexpr int32_t VOICE_AFTER_BATTLE_STATISTIC = 42;
// Also set for a team win that brings no award.
constexpr int32_t RESULT_STATE_AWARD = 1;
constexpr int32_t RESULT_STATE_DEFEAT = 2;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.get())
        found->SetActive(active);
}

void SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        SetActive(object, active);
}

void SetText(const engine::Ref<engine::ui::Label>& label, std::string text) {
    if (engine::ui::Label* found = label.get())
        found->SetText(std::move(text));
}

// Places from 99 on are codes for the server, not ranks: a reader is told what they stand for.
std::string PlaceText(int32_t place, bool properEnd) {
    // LOST_PLACE stands for two outcomes, and only properEnd tells them apart.
    if (place == BattleStatisticsManager::LOST_PLACE)
        return properEnd ? "no place (the team lost)" : "no place (left before the end)";
    if (place == 100)
        return "no place (cut off before the end)";
    if (place == 101)
        return "no place (removed as inactive)";
    return core::Format("place {0}", place);
}

// A row from its template under the column, keeping the template's own placement.
template <class Row>
Row* InstantiateRow(engine::Template* prefab, engine::Transform* column) {
    engine::GameObject* object = prefab ? engine::Instantiate(prefab, column) : nullptr;
    return object ? object->GetComponent<Row>() : nullptr;
}

}  // namespace

void BattleStatisticsFrameRow::Fields(engine::FieldVisitor& f) {
    f("statFieldName", statFieldName);
    f("statValue", statValue);
    // This key differs from the one above only in the case of its first letter; CreateRow fills
    // the field of the lower-case one.
    f("StatValue", StatValue);
}

// Can run again for another result: it removes the old rows before it creates new ones. The order
// of the CreateRow calls is the order of the rows on the page.
void AfterBattleStatisticFrame::FillStatisticFrame(const Http::BattleResult& result) {
    // With an interval of 40 and three visible rows the running y is at -120; removing them adds
    // 40 three times and brings it back to 0, where the new rows start.
    for (auto* row :
         {&AccuracyRow, &DeathsRow, &FragsRow, &HitsAmountRow, &MileageRow, &ShotsAmountRow, &DamageRow})
        KillRow(*row);
    AccuracyRow = CreateRow(result.Accuracy(), "lblAccuracyInBattle");
    DeathsRow = CreateRow(result.deaths, "lblDeathsInBattle");
    FragsRow = CreateRow(result.frags, "lblFragsInBattle");
    HitsAmountRow = CreateRow(result.hits, "lblHitsInBattle");
    // The fraction is cut off, so a mileage of 0.9 becomes 0 and its row stays hidden.
    MileageRow = CreateRow(core::TruncateToInt32(result.mileage), "lblMileageInBattle");
    ShotsAmountRow = CreateRow(result.shoots, "lblShootsInBattle");
    DamageRow = CreateRow(result.givenDamage, "lblGivenDemage");
    // Once per battle however often it is asked: the hangar may have added it before its save.
    BattleStatisticsManager::CalcOverallBattleStatistics();
}

// Goes by NotEmpty, which CreateRow sets, so it belongs after FillStatisticFrame.
void AfterBattleStatisticFrame::CheckIfFrameIsEmpty() {
    SetActive(lblBattleStatistics, NotEmpty);
    gameObject()->SetActive(NotEmpty);
}

// Creates a row even for a value below 1, but gives it a place only from 1 up. With values 5, 0
// and 3 and an interval of 40, the rows for 5 and 3 stand at y 0 and -40, with no gap for the 0.
BattleStatisticsFrameRow* AfterBattleStatisticFrame::CreateRow(int32_t value, const std::string& labelKey) {
    auto* row = InstantiateRow<BattleStatisticsFrameRow>(battleStatisticsFrameRow.get(), columnWrapper.get());
    if (row == nullptr)
        return nullptr;
    SetText(row->statValue, MiscTools::GetCultureSpecificFormatOfNumber(value));
    SetText(row->statFieldName, Localizer::GetText(labelKey));
    if (value < 1) {
        // The hidden row is still returned, so that KillRow can find and destroy it later.
        row->gameObject()->SetActive(false);
        return row;
    }
    NotEmpty = true;
    row->transform()->SetLocalPosition(nextRowLocalPos);
    nextRowLocalPos.y -= interval;
    return row;
}

// Undoes CreateRow, position included. It asks for the row's own active flag, because a hidden
// frame would make a placed row look inactive in the hierarchy and its step would be lost.
void AfterBattleStatisticFrame::KillRow(engine::Ref<BattleStatisticsFrameRow>& row) {
    BattleStatisticsFrameRow* found = row.get();
    if (found == nullptr)
        return;
    // A shown row took its step down, the one at the top too; a hidden row took none.
    if (found->gameObject()->activeSelf())
        nextRowLocalPos.y += interval;
    Destroy(found->gameObject());
    row = nullptr;
}

void AfterBattleStatisticFrame::Fields(engine::FieldVisitor& f) {
    f("interval", interval);
    f("battleStatisticsFrameRow", battleStatisticsFrameRow);
    f("columnWrapper", columnWrapper);
    f("lblBattleStatistics", lblBattleStatistics);
}

void IncomeFrameRow::Init(const Data& data) {
    SetText(incomeValue, MiscTools::GetCultureSpecificFormatOfNumber(data.val));
    // An empty name keeps the template's own sprite, which is how custom row templates show their
    // picture.
    if (!data.spriteName.empty())
        if (engine::ui::Sprite* found = sprite.get())
            found->SetSprite(data.spriteName);
    if (engine::ui::Label* label = explanation.get()) {
        label->gameObject()->SetActive(!data.explanation.empty());
        if (!data.explanation.empty())
            label->SetText(Localizer::GetText(data.explanation));
    }
}

void IncomeFrameRow::Fields(engine::FieldVisitor& f) {
    f("sprite", sprite);
    f("incomeValue", incomeValue);
    f("explanation", explanation);
}

namespace {

// What the battle earned, once per amount on the battle's map and once on the ship, then as one income.
void ReportEarnedInBattle(int32_t silver, int32_t gold, int32_t experience) {
    using namespace AnalyticsEnums;
    const struct {
        Category category;
        Subject subject;
        int32_t amount;
    } earned[] = {{Category::SilverEarnedInBattle, Subject::SilverAmount, silver},
                  {Category::GoldEarnedInBattle, Subject::GoldAmount, gold},
                  {Category::ExperienceEarnedInBattle, Subject::ExperienceAmount, experience}};
    // Silver 500, gold 0 and experience 80 make four events: two for silver, two for experience,
    // none for gold.
    for (const auto& [category, subject, amount] : earned) {
        if (amount <= 0)
            continue;
        AnalyticsEventParameters record;
        record.SetCategory(category, Subject::None).SetLabel(subject, amount).SetValue(ProfileInfo::Level());
        AnalyticsWrapper::LogEvent(record.SetAction(Subject::MapName, Loading::PreviousScene()));
        AnalyticsWrapper::LogEvent(record.SetAction(Subject::VehicleID, ProfileInfo::InstalledVehicle()));
    }
    // Unlike the events above, the combined income is logged even when all three amounts are 0.
    AnalyticsCurrencyParameters income;
    AnalyticsWrapper::LogCurrencyEarned(income.SetCurrency(ProfileInfo::PriceCurrency::Silver, silver)
                                            .SetCurrency(ProfileInfo::PriceCurrency::Gold, gold)
                                            .SetExperience(experience));
}

}  // namespace

// Show calls this for both frames with the same result. Only silver and experience differ between
// them; gold and fuel are the same in each.
void AfterBattleIncomeFrame::Init(const Http::BattleResult& result, bool isVipFrame) {
    data.clear();
    // Amounts of 0 or less get no entry and so no row. The sprite name is left empty for custom
    // templates, which the row's own Init takes as a sign to leave their sprite alone.
    const auto add = [&](RowType type, int32_t amount, const char* spriteName) {
        if (amount > 0)
            data[type] = IncomeFrameRow::Data{amount, useCustomRowPrefabs ? "" : spriteName, ""};
    };
    add(RowType::Experience, isVipFrame ? result.experienceVIP : result.experienceBase, "Experience");
    add(RowType::Gold, result.gold, "gold");
    add(RowType::Silver, isVipFrame ? result.silverVIP : result.silverBase, "silver");
    add(RowType::Fuel, result.fuel, "fuel");
    nextRowLocalPos = engine::Vector3::zero();
    for (const auto& [type, entry] : data) {
        if (auto shown = incomeFrameRows.find(type); shown != incomeFrameRows.end()) {
            if (IncomeFrameRow* old = shown->second.get())
                Destroy(old->gameObject());
            incomeFrameRows.erase(shown);
        }
        engine::Template* prefab =
            useCustomRowPrefabs ? GetCustomRowPrefabByType(type) : incomeFrameRow.get();
        IncomeFrameRow* row = InstantiateRow<IncomeFrameRow>(prefab, columnWrapper.get());
        if (row == nullptr)
            continue;
        row->transform()->SetLocalPosition(nextRowLocalPos);
        nextRowLocalPos.y -= interval;
        row->Init(entry);
        incomeFrameRows[type] = row;
    }
    SetActive(vipBackground, isVipFrame);
    // Dims the frame that does not match how the battle was counted: after a battle without VIP,
    // the VIP frame is dimmed (true against false) and the common one is not.
    SetActive(dimmerBackground, isVipFrame != result.isBattleAsVip);
    SetActive(lblEarnedInBattle, NotEmpty());
    gameObject()->SetActive(NotEmpty());
    // Show runs Init with false on one frame and with true on the other, and just one of the two
    // equals the player's VIP state, so with both frames present the earnings are reported once,
    // with that state's amounts.
    if (isVipFrame == ProfileInfo::IsPlayerVIP())
        ReportEarnedInBattle(isVipFrame ? result.silverVIP : result.silverBase, result.gold,
                             isVipFrame ? result.experienceVIP : result.experienceBase);
}

// The first entry of the type wins. Null, when the list has none, makes Init skip that row without
// taking a step.
engine::Template* AfterBattleIncomeFrame::GetCustomRowPrefabByType(RowType type) const {
    for (const RowPrefab& row : customRowPrefabs)
        if (row.type == type)
            return row.prefab.get();
    return nullptr;
}

void AfterBattleIncomeFrame::RowPrefab::Fields(engine::FieldVisitor& f) {
    f("type", type);
    f("prefab", prefab);
}

void AfterBattleIncomeFrame::Fields(engine::FieldVisitor& f) {
    f("incomeFrameRow", incomeFrameRow);
    f("useCustomRowPrefabs", useCustomRowPrefabs);
    f("customRowPrefabs", customRowPrefabs);
    f("lblEarnedInBattle", lblEarnedInBattle);
    f("vipBackground", vipBackground);
    f("dimmerBackground", dimmerBackground);
    f("columnWrapper", columnWrapper);
    f("interval", interval);
}

AfterBattleStatistic::AfterBattleStatistic() = default;
AfterBattleStatistic::~AfterBattleStatistic() = default;

AfterBattleStatistic* AfterBattleStatistic::Instance() {
    return instance;
}

void AfterBattleStatistic::Awake() {
    instance.Take(this);
    BindButtons(true);
}

void AfterBattleStatistic::OnDestroy() {
    instance.Release(this);
    BindButtons(false);
}

void AfterBattleStatistic::BindButtons(bool bind) {
    static constexpr NamedButton<AfterBattleStatistic> buttons[] = {
        {"btnOk", &AfterBattleStatistic::OnOk},
        {"btnGetDoubleRewardForAdsViewing", &AfterBattleStatistic::OnDoubleReward},
        {"btnBuyVip", &AfterBattleStatistic::OnBuyVip},
        {"btnShare", &AfterBattleStatistic::OnShare},
    };
    BindNamedButtons(*transform(), this, buttons, bind);
}

void AfterBattleStatistic::Show() {
    const Http::BattleServer* server = Http::Manager::BattleServer();
    // Without a battle server the page still opens, filled from a default result.
    Show(server ? server->result : Http::BattleResult{});
}

// The order matters: the frames switch objects on and off, the aligners then need the final set,
// and the log line reads the label text that FillResultLine has written.
void AfterBattleStatistic::Show(const Http::BattleResult& result) {
    MiscTools::CheckBtnVipState(&objectsActivatedIfVip, &objectsDisactivatedIfVip);
    SetActive(winnerReward, false);
    // FillResultLine may hide this label or give it a team colour, so both are put back before it
    // runs.
    if (engine::ui::Label* line = lblBattleResult.get()) {
        line->gameObject()->SetActive(true);
        line->SetColor(lblBattleResult_DeathmatchColor);
    }
    SetActive(winObjects, false);
    SetActive(defeatObjects, false);
    FillResultLine(result);
    if (AfterBattleStatisticFrame* frame = battleStatisticFrame.get()) {
        frame->FillStatisticFrame(result);
        frame->CheckIfFrameIsEmpty();
    }
    if (AfterBattleIncomeFrame* frame = commonIncomeFrame.get())
        frame->Init(result, false);
    if (AfterBattleIncomeFrame* frame = vipIncomeFrame.get())
        frame->Init(result, true);
    for (const auto& aligner : aligners)
        if (UniAlignerBase* found = aligner.get())
            found->Align();
    SetActive(btnGetDoubleRewardForAdsViewing, ProfileInfo::IsNeededToShowBtnGetDoubleRewardForAdsViewing());
    engine::Debug::Log(core::Format("[AfterBattleStatistic] {0}; {1}; {2}.",
                                    lblBattleResult ? lblBattleResult->text() : std::string(),
                                    FiguresText(result), IncomeText(result)));
    GUIPager::SetActivePage("AfterBattleScreen", false, -1);
}

std::string AfterBattleStatistic::FiguresText(const Http::BattleResult& result) {
    return core::Format("{0}, kills {1}, deaths {2}, hits {3} of {4} shots, damage {5}",
                        PlaceText(result.place, result.isProperBattleEnd), result.frags, result.deaths,
                        result.hits, result.shoots, result.givenDamage);
}

// Takes the amounts by how the battle was counted, not by the player's present VIP state. With 100
// silver as base, 150 as VIP and a VIP battle, the text says 150; an award of 0 adds nothing to
// it.
std::string AfterBattleStatistic::IncomeText(const Http::BattleResult& result) {
    return core::Format(
        "earned {0} silver and {1} experience{2}",
        result.isBattleAsVip ? result.silverVIP : result.silverBase,
        result.isBattleAsVip ? result.experienceVIP : result.experienceBase,
        result.award.value > 0 ? core::Format(", award {0}", result.award.LocalizedValue()) : std::string());
}

// An improper end is tested first, then too few players, and only then the mode, so neither of the
// first two cases shows an award, a win or a defeat. A mode other than the two named leaves the
// label's text as it is.
void AfterBattleStatistic::FillResultLine(const Http::BattleResult& result) {
    engine::ui::Label* line = lblBattleResult.get();
    bool voice = false;
    if (!result.isProperBattleEnd) {
        SetText(lblBattleResult, Localizer::GetText("lblNotEndBattle"));
    } else if (!result.isEnoughPlayers) {
        SetText(lblBattleResult, Localizer::GetText("lblNotEnoughPlayers"));
    } else if (GameData::IsMode(GameData::GameMode::Deathmatch)) {
        // Without an award the line is hidden, yet the voice below is still asked for.
        if (result.award.value < 1) {
            if (line)
                line->gameObject()->SetActive(false);
        } else {
            if (ActivationScript* look = resultStateSwitcher.get())
                look->SetState(RESULT_STATE_AWARD);
            // Places above maxPlayers are codes, not ranks, so the award is then shown without a
            // place: with 10 players at most, place 3 gives the text and place 100 an empty one.
            SetText(lblBattleResult, result.place <= GameDataOptions::maxPlayers
                                         ? Localizer::GetText("lblAwardAfterBattle", result.place)
                                         : std::string());
            ShowAward(result, false);
        }
        voice = true;
    } else if (GameData::IsMode(GameData::GameMode::Team)) {
        // A draw counts as a defeat: 3 against 3 takes this branch.
        if (ScoreCounter::EnemyTeamScore() >= ScoreCounter::FriendTeamScore()) {
            SetActive(defeatObjects, true);
            SetText(lblBattleResult, Localizer::GetText("lblTeamLoose"));
            if (line)
                line->SetColor(lblBattleResult_TeamMode_DefeatColor);
            if (ActivationScript* look = resultStateSwitcher.get())
                look->SetState(RESULT_STATE_DEFEAT);
        } else {
            SetText(lblBattleResult, Localizer::GetText("lblTeamWin"));
            if (line)
                line->SetColor(lblBattleResult_TeamMode_WinColor);
            SetActive(winObjects, true);
            if (ActivationScript* look = resultStateSwitcher.get())
                look->SetState(RESULT_STATE_AWARD);
            // A win without an award keeps the win text, colour and objects but leaves
            // winnerReward hidden, as Show set it.
            if (result.award.value >= 1)
                ShowAward(result, true);
            voice = true;
        }
    }
    // Asked for after a deathmatch that ended properly with enough players, and after a team win,
    // but not after a team defeat.
    if (voice) {
        EventInfo_I key(VOICE_AFTER_BATTLE_STATISTIC);
        Dispatcher::Send<EventId::VoiceRequired>(key);
    }
}

void AfterBattleStatistic::ShowAward(const Http::BattleResult& result, bool colourByCurrency) {
    SetActive(winnerReward, true);
    SetText(lblWinnerReward, result.award.LocalizedValue());
    if (colourByCurrency)
        MiscTools::SetMoneySpecificColorIfCan(lblWinnerReward.get(), &result.award, -1);
    if (engine::ui::Sprite* currency = lblWinnerRewardCurrency.get())
        currency->SetSprite(result.award.SpriteName());
    // Remembered for later: the sound plays when OK is pressed, not when the award appears.
    playMoneySound = true;
}

void AfterBattleStatistic::OnOkClick() {
    if (playMoneySound)
        playCurrencySound();
    // This build is never a web build.
    const bool linkAccount = !isSocialLoggedIn() && ProfileInfo::BattlesCount() == 3;
    // The account page comes up only at a count of exactly 3 battles and without a social login;
    // at 2 or 4 the way leads to the main menu.
    GUIPager::SetActivePage(linkAccount ? "LinkAccountPage" : "MainMenu", true, -1);
}

void AfterBattleStatistic::BtnGetDoubleRewardForAdsViewingOnClick() {
    // The callback may run after the page is gone. A Ref then yields null, whereas a captured this
    // would dangle.
    engine::Ref<AfterBattleStatistic> self(this);
    RewardedVideoController::Instance()->ShowRewardedVideoForServer(
        "AfterBattle", "afterBattle", "after the battle", [self] {
            engine::Debug::Log("[Ads] the server pays the battle's reward again for the video");
            if (AfterBattleStatistic* page = self.get())
                SetActive(page->btnGetDoubleRewardForAdsViewing, false);
        });
    // Sent as soon as the video has been asked for, outside the callback, so it counts clicks and
    // not videos watched to the end.
    Dispatcher::Send<EventId::RewardedVideoClicked>();
}

void AfterBattleStatistic::OnBtnBuyVipClick() {
    openVipBank();
}

void AfterBattleStatistic::OnShareButtonPress() {
    StartCoroutine(Share());
}

engine::Routine AfterBattleStatistic::Share() {
    // Waits until the frame has been drawn, so that the screenshot holds the complete page.
    co_yield engine::WaitForEndOfFrame{};
    SocialPost::PostScreenshot(Localizer::GetText("textBattleStatisticPost"),
                               AnalyticsEnums::SocialPostCategory::NewRecord, postedPictures,
                               "AfterBattleStatistic");
}

void AfterBattleStatistic::Fields(engine::FieldVisitor& f) {
    f("battleStatisticFrame", battleStatisticFrame);
    f("commonIncomeFrame", commonIncomeFrame);
    f("vipIncomeFrame", vipIncomeFrame);
    f("lblBattleResult", lblBattleResult);
    f("winnerReward", winnerReward);
    f("lblWinnerReward", lblWinnerReward);
    f("lblWinnerRewardCurrency", lblWinnerRewardCurrency);
    f("objectsActivatedIfVip", objectsActivatedIfVip);
    f("objectsDisactivatedIfVip", objectsDisactivatedIfVip);
    f("aligners", aligners);
    f("winObjects", winObjects);
    f("defeatObjects", defeatObjects);
    f("lblBattleResult_DeathmatchColor", lblBattleResult_DeathmatchColor);
    f("lblBattleResult_TeamMode_WinColor", lblBattleResult_TeamMode_WinColor);
    f("lblBattleResult_TeamMode_DefeatColor", lblBattleResult_TeamMode_DefeatColor);
    f("btnGetDoubleRewardForAdsViewing", btnGetDoubleRewardForAdsViewing);
    f("resultStateSwitcher", resultStateSwitcher);
    f("lblAwardAfterBattle", lblAwardAfterBattle);
    // Visited like the references, so its starting value can come from outside the code; ShowAward
    // sets it and OnOkClick reads it.
    f("playMoneySound", playMoneySound);
}
