/*
 * Answers the helicopter's weapon, threat and damage calls with neutral results. Queries return
 * false, the request for a shell id returns no value, and handlers and commands have empty bodies
 * that leave both the object and their arguments as they were. GetROF is the exception, since it
 * hands on what ROF() gives. No body here writes state, so the order of these calls makes no
 * difference.
 */
#include "engine/object/GameObject.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/core/bus/EventInfo.h"

// Placeholders of the helicopter's weapons, threats and damage intake: the helicopter flies and crashes,
// but neither fires, launches nor takes its crash from damage yet.

bool HelicopterController::AutoShooting() {
    // The answer is a constant, so neither the player's settings nor a captured target changes it.
    return false;
}

bool HelicopterController::IsRequirePrimaryFire() {
    return false;
}

bool HelicopterController::IsRequireSecondaryFire() {
    return false;
}

bool HelicopterController::PrimaryFire() {
    return false;
}

void HelicopterController::Aiming() {}

// Parameter names stay as comments: the signature still shows what each argument is, and the
// compiler has no unused parameter to warn about.
float HelicopterController::GetROF(GunShellInfo::ShellType /*shellType*/) const {
    // The shell type plays no part, so a missile, a flare and a gun shell all get the same rate.
    return ROF();
}

void HelicopterController::OnTargetAimed(EventInfo_IIB& /*info*/) {}

// The id is dropped, so this call leaves no record of who did the damage.
void HelicopterController::OurVehicleTakeDamage(int /*attackerId*/) {}

void HelicopterController::StartBurst() {}

void HelicopterController::StopBurst() {}

void HelicopterController::OnAvailabilityApplied() {}

bool HelicopterController::CheckTargetAimedForOther(VehicleController* /*target*/) {
    return false;
}

// The counts are not read, so an empty map and a full one have the same effect.
void HelicopterController::InitConsumables(const std::map<int, int>& /*counts*/) {}

void HelicopterController::OnStartBurstFire(EventInfo_II& /*info*/) {}

void HelicopterController::OnStopBurstFire(EventInfo_II& /*info*/) {}

void HelicopterController::UseSecondaryWeapon(GunShellInfo::ShellType /*shellType*/, int /*consumableId*/) {}

void HelicopterController::SecondaryFire(GunShellInfo::ShellType /*shellType*/, int /*targetId*/,
                                         int /*consumableId*/, float /*speedAddition*/, int /*shellId*/,
                                         double /*timestamp*/) {}

// An empty optional means that no id was issued, which a caller can tell apart from an id of 0. It
// has to be tested before the value is read.
std::optional<int> HelicopterController::GetNewShellID(GunShellInfo::ShellType /*shellType*/) {
    return std::nullopt;
}

bool HelicopterController::IsMissileReady() const {
    return false;
}

bool HelicopterController::IsAnyFlareReady() const {
    return false;
}

bool HelicopterController::FlareButtonPressed() const {
    return false;
}

bool HelicopterController::SecondaryFireButtonPressed() const {
    return false;
}

bool HelicopterController::IsRequireFlareLaunch() {
    return false;
}

// `best` comes in by reference and is left untouched, so the caller's value survives the call.
bool HelicopterController::TargetCanBeCaptured(VehicleController* /*vehicle*/, float& /*best*/) const {
    return false;
}

void HelicopterController::UpdateWeapons() {}

void HelicopterController::InitWeaponSounds() {}

void HelicopterController::InitAiming() {}

void HelicopterController::ClearThreats() {}

void HelicopterController::OnSecondaryWeaponUsed(EventInfo_U& /*info*/) {}

void HelicopterController::OnHelicopterHealthChanged(EventInfo_II& /*info*/) {}

void HelicopterController::OnShellStateChanged(EventInfo_BIIII& /*info*/) {}

void HelicopterController::OnMissileThreat(EventInfo_B& /*info*/) {}

void HelicopterController::OnStartBurstAimedFire(EventInfo_III& /*info*/) {}

void HelicopterController::OnStopBurstAimedFire(EventInfo_III& /*info*/) {}

void HelicopterController::OnFlareLaunched(EventInfo_SimpleEvent& /*info*/) {}

void HelicopterController::OnSACLOSReloaded(EventInfo_I& /*info*/) {}

void HelicopterController::OnConsumableUsed(EventInfo_II& /*info*/) {}

void HelicopterController::OnSoundVolumeChanged(EventInfo_SimpleEvent& /*info*/) {}

// Nothing is spawned or scheduled: the call returns at once and `point` is not dereferenced.
void HelicopterController::FireGunShellAsync(engine::Transform* /*point*/, engine::Quaternion /*rotation*/) {}

void HelicopterController::FireSecondaryShellAsync(GunShellInfo::ShellType /*shellType*/, int /*targetId*/,
                                                   int /*consumableId*/, float /*speedAddition*/,
                                                   int /*shellId*/, double /*timestamp*/) {}

void HelicopterController::ApplyDamageEffect(engine::GameObject* /*effect*/, engine::Color /*from*/,
                                             engine::Color /*to*/, float /*threshold*/,
                                             float /*healthRatio*/) {}

void HelicopterController::SetWeaponSoundVolumes() {}
