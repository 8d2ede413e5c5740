#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The strip at the top of the battle screen: the battle clock, the player's gold, silver and earned
// experience, the nickname and flag, the gold-rush section, a short notice line, and in the last minutes
// the critical-time offer of a paid prolongation.
class TopPanelValues : public engine::Script {
public:
    struct State;

    engine::Ref<engine::ui::Label> earnedExperience;
    engine::Ref<engine::ui::Label> earnedGold;
    engine::Ref<engine::ui::Label> earnedSilver;
    engine::Ref<engine::ui::Label> timer;
    engine::Ref<engine::GameObject> goldRushSection;
    engine::Ref<engine::ui::Label> goldRushAward;
    engine::Ref<engine::ui::Label> goldRushTimer;
    engine::Ref<engine::GameObject> btnProlongGame;
    engine::Ref<engine::ui::Sprite> sprProlongGame;
    float prolongGameAnimation_minAlpha = 0.3F;
    float prolongGameAnimation_maxAlpha = 0.7F;
    engine::Ref<engine::ui::Label> lblProlongGamePrompt;
    engine::Ref<engine::ui::Label> lblProlongGamePrice;
    engine::Ref<engine::ui::Sprite> sprProlong;
    float prolongButtonBlinkTime = 1;
    engine::Ref<engine::ui::Sprite> countryFlag;
    engine::Ref<engine::ui::Label> nickName;
    bool nickPosFrozen = false;
    engine::Ref<engine::GameObject> additionalNotice;
    engine::Ref<engine::ui::Label> lblAdditionalNotice;

    static constexpr int NICK_MAX_CHARS = 14;
    static constexpr float NOTICE_SECONDS = 2;
    static constexpr float BLINK_SECONDS = 0.4F;

    static TopPanelValues* Instance();
    static bool CriticalTime();
    static void ShowCriticalTime(bool showCritTime, int displayedPrice, bool startTimerAnimation);
    static void SetEarnedGold(int gold);
    static void SetEarnedSilver(int silver);
    static std::string NickName();
    static void SetNickName(const std::string& name);
    static std::string Timer();
    static void SetTimer(const std::string& text);
    static void SetGoldRushAward(int award);
    static void SwitchGoldRush(bool show);
    static void ShowAdditionalNotice(const std::string& message);
    // "mm:ss" of whole seconds left; a negative time keeps the last minutes and seconds.
    static std::string ClockText(int secondsLeft);

    engine::GameObject* BtnProlongGame() const;
    // Buys a prolongation at the price offered, when the player can pay it.
    virtual void OnProlongGameClick();
    void HideAdditionalNotice();
    int EarnedExperience() const { return earnedExperienceInt; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    virtual engine::Routine ShowingCriticalTime();
    virtual engine::Routine ShowingCriticalTimeButton();
    virtual void OnProfileMoneyChange(EventInfo_II& info);
    void SetEarnedExperience(EventInfo_I& info);
    void OnFlagSettingsChanged(EventInfo_I& info);
    void ApplyAvatarAndFlagOptions();

    int earnedExperienceInt = 0;
    bool criticalTime = false;

private:
    // The scene's prolong button, "sprProlong" under the panel, presses OnProlongGameClick.
    void BindProlongButton(bool bind);
    void OnProlongButton(engine::GameObject* button);
};
