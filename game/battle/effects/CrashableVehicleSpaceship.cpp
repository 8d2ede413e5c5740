/*
 * Drops a space ship's wreck by playing an animation on it. Crash puts the wreck in the ship's
 * place and starts the fall, Update watches it and calls EndCrash when it no longer plays, and
 * Restore undoes it all and may also cut a fall short.
 */
#include "game/battle/effects/CrashableVehicleSpaceship.h"

#include "engine/anim/Animation.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/text/StringFormat.h"
#include "game/data/Layer.h"

ENGINE_REGISTER_COMPONENT(CrashableVehicleSpaceship, "CrashableVehicleSpaceship");

void CrashableVehicleSpaceship::Crash() {
    CrashTransformVehicle* wreck = crashObject.get();
    if (wreck == nullptr)
        return;
    DetachCrashObject(engine::LayerMask::NameToLayer(Halvo::Constants::Layer::DEFAULT));
    wreck->transform()->SetPosition(transform()->position());
    PlayFall();
    // From here Update watches the fall. A wreck with no animation playing has its crash ended at
    // the next Update.
    isCrashStarted = true;
    const engine::Vector3 at = wreck->transform()->position();
    engine::Debug::Log(
        core::Format("[Wreck] Vehicle_{0} falls at ({1:F1}, {2:F1})", VehiclePlayerId(), at.x, at.z));
}

void CrashableVehicleSpaceship::Update() {
    if (!isCrashStarted || !crashObject)
        return;
    // The camera follows the vehicle, so the owner's ship goes where its wreck falls.
    if (vehicleController && vehicleController->IsMine())
        transform()->SetPosition(crashObject->transform()->position());
    const engine::Animation* fall = animation.get();
    if (fall == nullptr || !fall->isPlaying())
        EndCrash();
}

void CrashableVehicleSpaceship::Restore() {
    const bool shown = PutBackCrashObject();
    StopFall();
    isCrashStarted = false;
    // Restore may come without a crash before it; then no wreck was shown and nothing is logged.
    if (shown)
        engine::Debug::Log(core::Format("[Wreck] Vehicle_{0} raised", VehiclePlayerId()));
}
