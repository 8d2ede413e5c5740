/*
 * Ties a skid-mark emitter to one wheel and feeds that wheel's ground touches to the scene's skid
 * marks. Awake finds the vehicle and the marks, claims a wheel and subscribes to kills and
 * respawns. After that the vehicle drives it: CheckGroundContact stores the touch, Draw turns the
 * stored touch into a section, and Chop makes the next section start a new strip.
 */
#include "game/battle/vehicles/ground/SkidmarksPoint.h"

#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/effects/Skidmarks.h"

ENGINE_REGISTER_COMPONENT(SkidmarksPoint, "SkidmarksPoint");

ISkidmarksHittable* SkidmarksPoint::Claim(const std::vector<ISkidmarksHittable*>& wheels) {
    const engine::Vector3 position = transform()->position();
    ISkidmarksHittable* chosen = nullptr;
    engine::Component* chosenComponent = nullptr;
    float nearest = 0;
    for (ISkidmarksHittable* wheel : wheels) {
        // The interface has no transform, so the wheel is cast across to its component to get a
        // position; an entry that is no component is passed over.
        auto* component = dynamic_cast<engine::Component*>(wheel);
        if (component == nullptr || wheel->HasSkidmarksPoint())
            continue;
        const float distance = (component->transform()->position() - position).sqrMagnitude();
        // Squared distances order the same way as real ones. The strict comparison keeps the
        // earlier of two equally near wheels.
        if (chosen == nullptr || distance < nearest) {
            chosen = wheel;
            chosenComponent = component;
            nearest = distance;
        }
    }
    // This mark is what makes the emitters that search later skip the wheel.
    if (chosen != nullptr)
        chosen->SetHasSkidmarksPoint(true);
    closestWheel = chosenComponent;
    return chosen;
}

ISkidmarksHittable* SkidmarksPoint::ClosestWheel() const {
    return dynamic_cast<ISkidmarksHittable*>(closestWheel.get());
}

void SkidmarksPoint::Awake() {
    vehicleController = GetComponentInParent<VehicleController>();
    skidmarks = Skidmarks::Instance();
    // Needs vehicleController set above; without it the search returns before looking at any
    // wheel.
    FindClosestWheelOrDefault();
    Dispatcher::Subscribe<EventId::TankKilled, &SkidmarksPoint::OnTankKilled>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankRespawned, &SkidmarksPoint::OnTankRespawned>(this, EVENT_PRIORITY);
}

void SkidmarksPoint::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankKilled, &SkidmarksPoint::OnTankKilled>(this);
    Dispatcher::Unsubscribe<EventId::TankRespawned, &SkidmarksPoint::OnTankRespawned>(this);
}

bool SkidmarksPoint::CheckGroundContact() {
    const ISkidmarksHittable* wheel = ClosestWheel();
    return wheel != nullptr && wheel->TryGetGroundTouchHit(hitPoint, hitNormal);
}

void SkidmarksPoint::Draw() {
    Skidmarks* marks = skidmarks.get();
    if (marks == nullptr)
        return;
    // The returned id goes into the next call, which is how sections chain into a strip.
    lastSkidmarkId = marks->AddSkidMark(hitPoint + hitNormal * GROUND_OFFSET, hitNormal, 1, lastSkidmarkId,
                                        skidmarkWidth, true);
}

void SkidmarksPoint::Chop() {
    lastSkidmarkId = DEFAULT_SKIDMARK_ID;
}

void SkidmarksPoint::OnTankKilled(EventInfo_III& info) {
    ChopFor(info.int1);
}

void SkidmarksPoint::OnTankRespawned(EventInfo_I& info) {
    ChopFor(info.int1);
}

void SkidmarksPoint::ChopFor(int playerId) {
    const VehicleController* vehicle = vehicleController.get();
    if (vehicle != nullptr && vehicle->PlayerId() == playerId)
        Chop();
}

void SkidmarksPoint::Fields(engine::FieldVisitor& f) {
    f("skidmarkWidth", skidmarkWidth);
}
