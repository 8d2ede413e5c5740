#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/BattleChatPanelItemData.h"

class ActivationScript;
class Avatar;
class IAligner;
struct MarkerViews;
class ProgressBar;
class VehicleController;
namespace engine {
class Camera;
}

// One consumable use shown over its user while it is live.
struct UsedConsumableData {
    int32_t playerId = 0;
    int32_t consumableId = 0;
    float showingTime = 0;
    bool IsLive() const;
};

// The marker over another vehicle: name, clan and flag, a health bar in friend or enemy colours, the damage
// the local player dealt, the last quick-chat command and consumable, the gold-rush award and the killer
// mark.
class TankIndicator : public engine::Script {
public:
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::Transform> wrapperTankIndicator;
    engine::Ref<engine::Transform> wrapperPopupDamage;
    engine::Ref<ProgressBar> progressBar;
    engine::Ref<engine::ui::Sprite> sprFlag;
    engine::Ref<Avatar> avatar;
    engine::Ref<engine::ui::Widget> sprKillerAim;
    engine::Ref<engine::GameObject> awardGroup;
    engine::Ref<engine::ui::Label> lblAward;
    engine::Ref<engine::ui::Label> playerName;
    engine::Ref<engine::ui::SlicedSprite> bgPlayerName;
    engine::Ref<engine::ui::Label> clanName;
    engine::Ref<engine::GameObject> clanNameWrapper;
    engine::Ref<engine::GameObject> chatMessageWrapper;
    engine::Ref<engine::ui::Label> chatMessage;
    engine::Ref<engine::GameObject> usedConsumableWrapper;
    engine::Ref<engine::ui::Sprite> usedConsumableSprite;
    engine::Ref<engine::ui::Label> lblPopupDamage;
    engine::Ref<ActivationScript> conditionHelper;
    engine::Color friendProgressbarFillerColor;
    engine::Color friendProgressbarBgColor;
    engine::Color enemyProgressbarFillerColor;
    engine::Color enemyProgressbarBgColor;
    bool useConsumableSpritesWithFrame = true;
    float correctWidthBg = 20;
    float minScaleRatio = 0.5F;
    float pixelsIndicatorUpToPer1000M = 5;
    float popupDamageAnimationTime = 1;
    float popupDamageAnimationDistance = 75;
    float popupDamageAnimationMaxScale = 1.5F;
    float popupDamageAnimationMaxScaleDamageAffected = 10;
    float maxPossibleDamage = 340;
    float dissolutionMoment = 0.5F;
    float popupDamageAnimationScalingExtremum = 0.4F;

    static constexpr int NAME_MAX_CHARS = 14;

    VehicleController* Vehicle() const;
    void SetVehicle(VehicleController* vehicle);
    bool Hidden() const { return hidden; }
    void SetHidden(bool value);
    int Award() const { return award; }
    void SetAward(int value);
    bool IsOffenderForMain() const;
    void SetIsOffenderForMain(bool value);
    bool IsInited() const { return isInited; }
    int PopupDamageValue() const { return popupDamageValue; }
    bool UsePopupDamageAnimation() const { return usePopupDamageAnimation; }

    virtual void Init();
    virtual void AnimateLblPopupDamage(int damage, engine::Vector3 hitPoint);
    // The bar's fill is the armor over the record's maximum; a record without one shows an empty bar.
    virtual void RedrawHealthBar(int newArmor);
    virtual void SetupChatMessage(const BattleChatPanelItemData* data);
    void SetupUsedConsumable(const UsedConsumableData& data);
    virtual void UpdateElements();
    virtual void AlignGroupPlayerNameOfCenter();

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    // Over its vehicle, when it is shown and there is a local vehicle, through the views of the cameras the
    // markers of one frame are placed through, with the vehicle's distance to the local one (DistanceToMine's
    // figure, which the place is made from); false when nothing was placed over it (off the screen when the
    // vehicle is behind the camera).
    bool PlaceOverVehicle(MarkerViews& views, float& distance);
    float DistanceToMine() const;
    // What the marker over the vehicle covers on the HUD camera's plane, when any of it is shown.
    std::optional<engine::Bounds> MarkerBounds() const;
    // The camera the marker is placed through; none without a battle screen, when screen units are used.
    const engine::ui::UICamera* HudCamera() const;

    // The part last moved off the screen, where to, and the pose clock's count then: a marker behind the
    // camera is moved there at every frame.
    struct OffScreen {
        const engine::Transform* part = nullptr;
        engine::Vector3 place;
        std::uint64_t at = 0;
    };
    mutable OffScreen offScreen;

protected:
    virtual void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnFlagSettingsChanged(EventInfo_I& info);
    engine::Routine PopupRoutine(int damage);
    // Over the vehicle as the main camera sees it, or far off screen (false) when the vehicle is behind it.
    bool Place(const engine::Camera& camera, const VehicleController& mine, const VehicleController& shown,
               MarkerViews& views, float& distance);
    // Added to the vehicle's indicator point.
    virtual engine::Vector3 PlacementOffset() const { return engine::Vector3::zero(); }
    void StopPopup();

    engine::Ref<VehicleController> vehicle;
    engine::Ref<engine::ui::UICamera> camera2d;
    engine::Ref<engine::Camera> cachedCamera;
    engine::Vector3 playerNameDefPos;
    int award = 0;
    bool hidden = false;
    bool isInited = false;
    bool subscribed = false;
    int popupDamageValue = 0;
    bool usePopupDamageAnimation = false;
    engine::Vector3 lblPopupDamageStartPos;
    float lblPopupDamageStartScale = 1;
    engine::Coroutine popupLabelAnimationRoutine;
    std::vector<engine::Ref<engine::Script>> uniAligners;
    std::optional<BattleChatPanelItemData> chatMessageData;
    UsedConsumableData usedConsumableData;
    bool hasUsedConsumable = false;
};

// The indicators of a battle: a pool filled when the HUD starts, one indicator per player id, and the
// routing of the battle's events to them.
class TankIndicators : public engine::Script {
public:
    struct State;

    engine::Ref<engine::GameObject> tankIndicatorPrefab;
    engine::Ref<engine::GameObject> droneIndicatorPrefab;

    static TankIndicators* Instance();
    // A second indicator for one player id takes the first one's place; the first is destroyed.
    static TankIndicator* AddIndicator(VehicleController& vehicle);
    static void RemoveIndicator(int playerId);
    static void RemoveIndicator(const VehicleController& vehicle);
    static TankIndicator* GetIndicator(int playerId);
    static void SetGoldRushAward(int award);
    static void SetGoldRushLeader(int leaderId);
    static size_t PooledCount();
    // Places every shown indicator once a frame, the nearest vehicle's first; a marker that would lie over a
    // nearer one's rises just above it, so that two ships in one line of sight both show their names. A
    // marker gives way to the HUD's own widgets (the gunsight and its label above all): it moves up or down
    // to the nearest free place on the screen, and leaves the screen when there is none. The number of a hit
    // gives way to the markers and the HUD alike.
    static void PlaceShown(TankIndicator& asking);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void PreloadIndicators();
    void Subscribe(bool on);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnTankTakesDamage(EventInfo_U& info);
    void OnTankHealthChange(EventInfo_II& info);
    void OnTankKilled(EventInfo_III& info);
    void OnBattleChatCommand(EventInfo_U& info);
    void OnUsingConsumable(EventInfo_II& info);
    // The animal title's "+N" over the local player's own marker for what it picks up and for a kill.
    void OnItemTaken(EventInfo_IIII& info);
    void ExperienceAcquisitionPopupIndication(int victimId, int killerId);
    void SetOffenderForMain(int offenderId);

    int chatMessagePlayerId = 0;
    int chatMessageId = 0;
    int usedConsumablePlayerId = 0;
    int usedConsumableId = 0;
    int lastOffenderForMainId = 0;
};
