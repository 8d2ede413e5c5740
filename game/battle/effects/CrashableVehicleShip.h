#pragma once

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/battle/effects/CrashTransformVehicle.h"
#include "game/battle/effects/CrashableVehicleBase.h"
#include "game/core/tools/Hook.h"

class ShipController;

// A ship's wreck: at the kill the hidden wreck model leaves the ship for the scene and sinks, rolling
// slowly, to 10 units below where it was, and lies there until the ship respawns.
class CrashableVehicleShip : public CrashableVehicleBase {
public:
    static constexpr float DESCENDING_SPEED = 0.33F;
    static constexpr float DESCENDING_DEPTH = 10.0F;
    static constexpr float ROTATION_SPEED = 3.0F;
    static constexpr float DISTANCE_COMPARISON_ACCURACY = 0.01F;
    static constexpr float INIT_CRASH_OBJECT_DELAY = 1.0F;
    static constexpr float INIT_MATERIAL_DELAY = 0.5F;
    static constexpr float DAMAGE_AMOUNT = 0.9F;
    static constexpr const char* DAMAGE_PROPERTY = "_Damage";

    // Hides the body kit's special objects while the wreck shows and brings them back with the ship; the
    // body kit is above the battle. Nothing until connected.
    static inline core::Hook<void(engine::GameObject& vehicle, bool active)> setSpecialObjectsActive{
        "CrashableVehicleShip::setSpecialObjectsActive", [](engine::GameObject&, bool) {}};

    // The wreck takes the hull's look, as copies of its own with the damage shown: the hull's materials may
    // be shared by every ship of the kind.
    void InitMaterial();
    void InitCrashObject();
    void Crash();
    void Restore();

    CrashTransformVehicle* CrashObject() const { return crashObject.get(); }
    bool IsDescending() const { return isDescending; }
    engine::Vector3 Destination() const { return destination; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void OnTankKilled(EventInfo_III& info) override;

private:
    void OnTankRespawned(EventInfo_I& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    bool IsDetached() const;

    engine::Ref<ShipController> shipController;
    engine::Ref<CrashTransformVehicle> crashObject;
    bool isDescending = false;
    engine::Vector3 destination;
    engine::Vector3 initialLocalPosition;
    engine::Quaternion initialLocalRotation;
    engine::Ref<engine::Transform> initialParent;
};
