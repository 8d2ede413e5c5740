#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/battle/effects/VisualVehicleEffect.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/bus/fwd.h"
#include "game/core/time/Timer.h"

namespace engine {
class Animation;
class Collider;
}  // namespace engine
class TankControllerBQ;
class TriggerByTag;
enum class PrefabsCollectionEnum : int32_t;
enum class VariablesCollectionFloatEnum : int32_t;

// The animal title's vehicle effects, and on each client whether the vehicle is hidden: in cover (a zone
// its trigger meets) it is hidden from its enemies, and shows again for a while when it fires, is hit,
// throws a flying consumable, or an enemy in cover comes close to the local player in cover; for good when
// it leaves. It also colours the circle under the vehicle by team, lays the map's dust, shows the
// immortality after a respawn and the visuals of the vehicle's effects.
class VehicleEffectsControllerBQ : public engine::Script {
public:
    static constexpr engine::Color GREY_CIRCLE{0.4F, 0.4F, 0.4F, 1};
    static constexpr engine::Color OWN_CIRCLE{0, 0.87F, 0, 1};
    static constexpr engine::Color FRIEND_CIRCLE{0, 0.71F, 1, 1};
    static constexpr engine::Color ENEMY_CIRCLE{0.9F, 0.16F, 0.09F, 1};
    // Seconds an enemy near the local player in cover stays shown after each look.
    static constexpr float NEAR_ENEMY_REVEAL = 0.25F;

    // Template-set.
    engine::Ref<TriggerByTag> triggerVisibility;
    engine::Ref<engine::Animation> animation;
    engine::Ref<engine::GameObject> identifiCircle;

    // The dust of the map by the active scene's name.
    static PrefabsCollectionEnum DustTemplateFor(const std::string& sceneName);

    bool IsVisible() const;
    void SetIsVisible(bool value);
    void InitTeamColors();
    // Shows the enemies in cover within the detection radius for a moment; the ones found, nearest first.
    std::vector<TankControllerBQ*> OverlapSphere();
    // For the vehicle's player (or anyone, for 0): shown now when hidden in cover, and the reveal countdown
    // restarted with `time` (its configured time for 0 or less).
    void TemporarilyVisible(int32_t playerId, float time);
    void InZoneInvisibility(engine::Collider* collider, bool isEnter);

    bool IsInited() const { return isInited; }
    bool IsInitTeamColors() const { return isInitTeamColors; }
    const Halvo::Timer::Timer& TimerVisibility() const { return timerVisibility; }
    engine::GameObject* DustEffectLeft() const { return dustEffectLeft.get(); }
    engine::GameObject* DustEffectRight() const { return dustEffectRight.get(); }
    engine::GameObject* ImmortalityEffect() const { return immortalityEffect.get(); }
    const VisualVehicleEffectCollection& VisualEffects() const { return visualEffectCollection; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool FromItsOwner() const;
    void OnJoinedBattle(EventInfo_I& info);
    void OnStartBurstFire(EventInfo_U& info);
    void OnTankAvailabilityChanged(EventInfo_II& info);
    void OnConsumableUsed(EventInfo_II& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnVehicleEffectChanges(VehicleEffect effect, bool isAdd);
    void OnArmorChanges(int oldValue, int newValue, int maxValue);
    void MakeDust();
    void ShowDust(bool shown);
    void AnimateMovement();
    float Tuning(VariablesCollectionFloatEnum key) const;

    engine::Ref<TankControllerBQ> ownerVehicle;
    bool isInited = false;
    int32_t ownerId = 0;
    Halvo::Timer::Timer timerVisibility{0};
    engine::Ref<engine::GameObject> dustEffectLeft;
    engine::Ref<engine::GameObject> dustEffectRight;
    engine::Ref<engine::GameObject> immortalityEffect;
    VisualVehicleEffectCollection visualEffectCollection;
    bool isMoving = false;
    bool isInitTeamColors = false;
    bool subscribed = false;
};
