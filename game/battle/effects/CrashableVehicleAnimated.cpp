/*
 * Connects battle events to wrecks whose death takes time: an accepted kill of this vehicle calls
 * Crash, and the subclass calls EndCrash when its fall is over.
 */
#include "game/battle/effects/CrashableVehicleAnimated.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/EventInfo.h"

void CrashableVehicleAnimated::Awake() {
    CrashableVehicleBase::Awake();
    InitCrashObject();
}

void CrashableVehicleAnimated::OnTankKilled(EventInfo_III& info) {
    if (IsKillOfThisVehicle(info))
        Crash();
}

void CrashableVehicleAnimated::OnMainTankAppeared(EventInfo_SimpleEvent& /*info*/) {
    Restore();
}

void CrashableVehicleAnimated::EndCrash() {
    // Restore goes first, so the wreck is already back in place when listeners hear that the death
    // is over.
    Restore();
    SendDeathAnimationDoneIfLocal();
}

void CrashableVehicleAnimated::PlayFall() {
    if (engine::Animation* fall = animation.get())
        fall->Play();
}

void CrashableVehicleAnimated::StopFall() {
    if (engine::Animation* fall = animation.get())
        fall->Stop();
}

void CrashableVehicleAnimated::Fields(engine::FieldVisitor& f) {
    f("animation", animation);
}
