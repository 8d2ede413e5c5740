/*
 * Sinks a vehicle's wreck from where it stands at the kill until it reaches its depth or the
 * vehicle comes back. Crash detaches the wreck, sets the destination and raises isDescending;
 * Update moves the wreck while that flag is up; Restore drops it and puts the wreck back. The
 * Sinking settings given by the derived class decide how ship and tank differ.
 */
#include "game/battle/effects/CrashableVehicleSinking.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/text/StringFormat.h"

void CrashableVehicleSinking::SetActiveOtherObjects(bool active) {
    setSpecialObjectsActive(*gameObject(), active);
}

void CrashableVehicleSinking::Crash() {
    CrashTransformVehicle* wreck = crashObject.get();
    if (wreck == nullptr)
        return;
    // The wreck's turret takes the live one's rotation, so the turret does not jump when the wreck
    // appears. Restore turns it back to identity.
    if (wreck->turret && vehicleController)
        if (const engine::Transform* live = vehicleController->Turret())
            wreck->turret->SetLocalRotation(live->localRotation());
    DetachCrashObject(engine::LayerMask::NameToLayer(std::string(sinking.layer)));
    SetActiveOtherObjects(false);
    engine::Transform* model = wreck->transform();
    destination = model->position() + engine::Vector3(0, -sinking.depth, 0);
    isDescending = true;
    const engine::Vector3 at = model->position();
    engine::Debug::Log(
        core::Format("[Wreck] Vehicle_{0} sinks at ({1:F1}, {2:F1})", VehiclePlayerId(), at.x, at.z));
}

void CrashableVehicleSinking::Update() {
    if (!isDescending || !crashObject)
        return;
    engine::Transform* model = crashObject->transform();
    const float step = engine::Time::deltaTime();
    // MoveTowards does not overshoot, so a long frame ends on the destination.
    model->SetPosition(engine::Vector3::MoveTowards(model->position(), destination, sinking.speed * step));
    if (sinking.rollSpeed != 0)
        model->Rotate(engine::Vector3(0, 0, sinking.rollSpeed * step), true);
    isDescending = engine::Vector3::Distance(model->position(), destination) > sinking.accuracy;
}

void CrashableVehicleSinking::Restore() {
    // Comes before the null check, so the descent ends even when the wreck is gone.
    isDescending = false;
    CrashTransformVehicle* wreck = crashObject.get();
    if (wreck == nullptr)
        return;
    const bool shown = PutBackCrashObject();
    if (sinking.restoresLayers)
        SetLayerAll(*wreck->gameObject(), gameObject()->layer());
    if (wreck->turret)
        wreck->turret->SetLocalRotation(engine::Quaternion::identity());
    else if (sinking.warnsWithoutTurret)
        engine::Debug::LogWarning(NO_TURRET_WARNING);
    SetActiveOtherObjects(true);
    if (shown)
        engine::Debug::Log(core::Format("[Wreck] Vehicle_{0} raised", VehiclePlayerId()));
}
