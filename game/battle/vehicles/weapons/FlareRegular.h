#pragma once

#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "game/battle/vehicles/weapons/IFlare.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/data/NonConsumableInfo.h"

namespace engine {
class Transform;
}
class EventInfo_IIV;

// The helicopter's decoy, a pooled shell: while released it stays on its owner as the missiles' contact
// target, and its visual falls away below, faster each frame, until its life ends or its owner is killed.
class FlareRegular : public Shell, public IFlare {
public:
    // The name of the life timer's delayed call.
    static constexpr char LIFE_TIMER[] = "FlareLife";

    // Fraction of the remaining speed difference closed each frame.
    float accelerationRatio = 0.25F;
    // Its record in the non-consumable catalogue: the life and probability without a consumable's.
    std::string flareName = "flare_regular";
    std::optional<NonConsumableInfo> nonConsumableData;
    // Template-set: the visual that falls, a child while the flare is not out.
    engine::Ref<engine::Transform> effectTransform;
    // Metres per second.
    float currentSpeed = 0;
    // Seconds of one release; template-set, then the records' value.
    float timer = 5;

    float InterceptionProbability() const override { return interceptionProbability; }
    void SetInterceptionProbability(float value) override { interceptionProbability = value; }
    VehicleController* Owner() const override;
    void SetOwner(VehicleController* value) override;

    void Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                  GunShellInfo::ShellType shellType) override;
    void Disactivate() override;
    // Takes life and probability from the consumable, else from the flare's record, else keeps the
    // template's, and starts the life of this release.
    void InitByConsumableID(int consId) override;
    void OnHelicopterKilled(EventInfo_IIV& info);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    float interceptionProbability = 0;
    engine::Ref<VehicleController> owner;
    float templateTimer = 5;
    float templateInterceptionProbability = 0;
};
