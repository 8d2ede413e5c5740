#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/hud/markers/TankIndicator.h"

// The animal title's marker, over every vehicle, the local player's own included: health bars in the
// teammates' or enemies' look with an armor number and a draining animation of the lost part, "+N" for
// healing and for the gold, silver and experience the player picks up, emotes for the quick chat, a mark
// while the vehicle is immortal, and over the player's own vehicle a reload bar that shakes when the player
// fires too early.
class TankIndicatorBQ : public TankIndicator {
public:
    engine::Ref<engine::GameObject> healthProgressBarGroup;
    engine::Ref<engine::ui::Label> lblArmor;
    engine::Vector3 offset;
    // Shown while an own or friendly vehicle is invisible; the title's effects controller switches it.
    engine::Ref<engine::GameObject> InvivsibleIndicator;
    engine::Ref<engine::GameObject> immortal;
    engine::Ref<ProgressBar> progressBarDamage;
    engine::Ref<ProgressBar> progressBarDamageFiller;
    int countStep = 10;
    engine::Vector3 maxAddScale{1, 1, 1};
    float deltaTime = 0.05F;
    std::string sprTeammateBar = "teammate_filling_bar";
    std::string sprTeammateBarDamage = "teammate_filling_bar_damaged";
    std::string sprEnemyBar = "enemy_filling_bar";
    std::string sprEnemyBarDamage = "enemy_filling_bar_damaged";
    engine::Ref<ProgressBar> progressBarWeapon;
    engine::Ref<engine::ui::Sprite> bgBarWeapon;
    engine::Ref<engine::ui::Sprite> fillerBarWeapon;
    std::string sprFillerBarWeapon;
    std::string sprBgBarWeapon;
    std::string sprFillerBarWeaponReload;
    std::string sprFillerBarNotShoot;
    std::string sprBgBarNotShoot;
    engine::Vector3 offsetAnimateNotShoot;
    engine::Ref<engine::ui::Sprite> chatSprite;
    engine::Color colorLblDamage;
    engine::Color colorLblHealthAdd;
    engine::Color colorLblHardCurrency;
    engine::Color colorLblSoftCurrency;
    engine::Color colorLblExperience;
    engine::Color colorLblNamePlayer;
    engine::Color colorLblNameTeammate;
    engine::Color colorLblNameEnemy;

    static constexpr const char* EMOTE_AFFIRMATIVE = "emote_01";
    static constexpr const char* EMOTE_HELP_ME = "emote_02";
    static constexpr const char* EMOTE_THANKS = "emote_03";

    void Init() override;
    // The bars follow the vehicle's armor event instead.
    void RedrawHealthBar(int /*newArmor*/) override {}
    void SetupChatMessage(const BattleChatPanelItemData* data) override;
    void UpdateElements() override;
    void AlignGroupPlayerNameOfCenter() override;
    // The title's hiding in cover as the marker shows it: the own and friendly vehicles keep their marker and
    // wear the invisibility mark, an enemy's marker goes. Nothing for a player without this title's marker.
    static void ApplyVisibility(int playerId, bool visible);
    void AnimateLblPopupBonus(int value, BonusItem::BonusType bonusType);
    void ArmorChanges(int oldArmor, int newArmor, int maxArmor);
    void InitTeamColors();
    void ProgressBarsSetActive(bool value);
    bool IsInitTeamColors() const { return isInitTeamColors; }

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnMainTankAppeared(EventInfo_SimpleEvent& info) override;
    engine::Vector3 PlacementOffset() const override { return offset; }

private:
    bool IsMine() const;
    void UpdateWeaponBar();
    void SetWeaponLook(const std::string& filler, const std::string& background);
    void StartDamageAnimation(int diff, int newArmor, int maxArmor);
    engine::Routine DamageAnimation(int diff, int newArmor, int maxArmor);
    engine::Routine NotShootAnimation();
    void Subscribe(bool on);

    std::map<std::string, int> dictSprWeaponBar;
    engine::Coroutine damageAnimationRoutine;
    engine::Coroutine notShootAnimationRoutine;
    engine::Vector3 initPosBarWeapon;
    bool isInitTeamColors = false;
    bool armorSubscribed = false;
    engine::Ref<VehicleController> armorSource;
    std::optional<bool> immortalShown;
};
