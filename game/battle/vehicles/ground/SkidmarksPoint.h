#pragma once

#include <type_traits>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/ISkidmarksHittable.h"
#include "game/core/bus/EventInfo.h"

class Skidmarks;

// A skid-mark emitter on a vehicle: it claims the nearest wheel that no other emitter holds and, when the
// vehicle asks, adds a section of the scene's skid marks where that wheel touches the ground. Consecutive
// sections join into one strip until the strip is chopped, as it is when the vehicle is killed or respawned.
class SkidmarksPoint : public engine::Script {
public:
    static constexpr int DEFAULT_SKIDMARK_ID = -1;
    static constexpr float GROUND_OFFSET = 0.01F;
    static constexpr int EVENT_PRIORITY = 3;

    engine::Ref<VehicleController> vehicleController;
    // The section the next one joins; DEFAULT_SKIDMARK_ID starts a new strip.
    int lastSkidmarkId = DEFAULT_SKIDMARK_ID;
    engine::Ref<Skidmarks> skidmarks;
    engine::Vector3 hitPoint;
    engine::Vector3 hitNormal;
    // Editor-set.
    float skidmarkWidth = 0.56F;

    // The wheel this emitter claimed; none when every wheel was taken or is gone.
    ISkidmarksHittable* ClosestWheel() const;
    // Whether the wheel touches the ground now, keeping the point and normal of the touch.
    bool CheckGroundContact();
    // Adds a section at the last touch.
    void Draw();
    // Ends the current strip.
    void Chop();

    // Claims the free wheel of type T under the vehicle nearest to the emitter (the first of equally near
    // ones); none without one.
    template <class T = ISkidmarksHittable>
    T* FindClosestWheelOrDefault() {
        static_assert(std::is_base_of_v<ISkidmarksHittable, T>);
        const VehicleController* vehicle = vehicleController.get();
        if (vehicle == nullptr)
            return nullptr;
        std::vector<ISkidmarksHittable*> wheels;
        for (T* wheel : vehicle->GetComponentsInChildren<T>())
            wheels.push_back(wheel);
        return dynamic_cast<T*>(Claim(wheels));
    }

    void OnTankKilled(EventInfo_III& info);
    void OnTankRespawned(EventInfo_I& info);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    ISkidmarksHittable* Claim(const std::vector<ISkidmarksHittable*>& wheels);
    void ChopFor(int playerId);

    engine::Ref<engine::Component> closestWheel;
};
