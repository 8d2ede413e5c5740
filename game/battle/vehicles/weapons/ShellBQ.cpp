/*
 * Flies a shell that takes its speed and range from the catalogue and its hit sphere from a tuning
 * collection. Update replaces the base version entirely, yet hands each impact to the base's
 * CheckHit, CrashScenery, ApplyHit and Explosion; Explosion in turn calls the sound and effect
 * overrides given here. Unlike the base flight, one that runs out of range ends in an explosion,
 * and an impact without a victim sends no miss event.
 */
#include "game/battle/vehicles/weapons/ShellBQ.h"

#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/core/text/StringFormat.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(ShellBQ, "ShellBQ");

// Stands in for the base Awake without calling it, so setDecalOnHit keeps its false, and this
// shell's Update leaves no marks.
void ShellBQ::Awake() {
    cachedTransform = transform();
}

// Without the catalogue's record the template's speed and range stay, and the gap is told.
void ShellBQ::Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                       GunShellInfo::ShellType shellType) {
    if (const NonConsumableInfo* flight = TankControllerBQ::ShellFlight()) {
        speed = flight->flightSpeed;
        maxDistance = flight->flightDistance;
    } else {
        engine::Debug::LogError(
            "[ShellBQ] The catalogue has no non-consumable 1: the template's flight stays.");
    }
    // Comes last because it switches the shell on; the flight's speed and range must be in place
    // by then.
    Shell::Activate(owner, damage, hitMask, victimId, shellType);
}

// Only the immediate display is held back for an immortal victim: ApplyHit has already reported
// the damage to the batch when it asks this.
bool ShellBQ::ShowsLocalDamage(const VehicleController& victim) const {
    const auto* animal = dynamic_cast<const TankControllerBQ*>(&victim);
    return animal == nullptr || !animal->IsImmortal();
}

void ShellBQ::Update() {
    if (flightDistance > maxDistance) {
        // Explosion takes its place from the hit, so the shell's own position is written there.
        // Starting from an empty hit drops the collider and normal of the last cast, which would
        // otherwise choose the effect's rotation.
        hit = engine::RaycastHit{};
        hit.point = cachedTransform->position();
        Explosion(false, nullptr);
        return;
    }
    // Looked up by id in every frame, so a vehicle that has left the registry is no longer
    // followed and the shell flies straight on.
    VehicleController* homing = victimId == -1 ? nullptr : VehicleOf(victimId);
    deltaPos = (ownerSpeed + speed) * engine::Time::deltaTime();
    const VariablesCollectionData* tuning = variablesCD.get();
    // Added to the position in world axes: the offset does not turn with the shell. Without the
    // tuning collection the radius is SHELL_RADIUS, 0.05.
    const engine::Vector3 offset =
        tuning ? tuning->Item(VariablesCollectionVector3Enum::ShellSphereCollisionOffset) : engine::Vector3();
    const float radius =
        tuning ? tuning->Item(VariablesCollectionFloatEnum::ShellSphereCollisionRadius, SHELL_RADIUS)
               : SHELL_RADIUS;
    const bool struck = engine::Physics::SphereCast(cachedTransform->position() + offset, radius,
                                                    cachedTransform->forward(), hit, deltaPos, hitMask);
    // A hit that CheckHit rejects is treated like no hit, and the shell passes through. Copies
    // that are not local turn to the target before the step, so they move along the new heading.
    if (!struck || !CheckHit(hitMask, hit)) {
        if (!IsLocal() && homing != nullptr)
            cachedTransform->LookAt(homing->TargetPoint());
        cachedTransform->Translate(cachedTransform->forward() * deltaPos, false);
        flightDistance += deltaPos;
        return;
    }
    LogHit();
    if (CrashScenery(hit))
        return;
    // Remains null on copies that are not local, so their explosion is placed at the hit point, as
    // for scenery.
    VehicleController* victim = nullptr;
    if (IsLocal()) {
        VehicleController::TryGetHitTarget(hit, victim);
        VehicleController* shooter = VehicleOf(ownerId);
        if (victim != nullptr && shooter != nullptr && !VehicleController::AreFriends(victim, shooter))
            ApplyHit(*victim, *shooter);
    }
    Explosion(victim != nullptr, victim);
}

// A player's shot names what it struck, root first.
void ShellBQ::LogHit() const {
    const VehicleController* shooter = VehicleOf(ownerId);
    if (shooter == nullptr || shooter->IsBot() || hit.collider == nullptr)
        return;
    // Collected from the collider upwards and then read backwards, which gives for example
    // "[Tank]/[Turret]/[Plate]"; the last name gets no slash.
    std::vector<const engine::Transform*> line;
    for (const engine::Transform* node = hit.collider->transform(); node != nullptr; node = node->parent())
        line.push_back(node);
    std::string path;
    for (auto node = line.rbegin(); node != line.rend(); ++node)
        path += "[" + (*node)->gameObject()->name() + "]" + (node + 1 == line.rend() ? "" : "/");
    engine::Debug::LogWarning(core::Format("<color=white>[{0}][Hit] object={1}</color>", "ShellBQ", path));
}

void ShellBQ::PlayExplosionSound(engine::Vector3 position, bool hitsVehicle) {
    const SoundsCollectionData* sounds = SoundsCD();
    // Silent without a collection, where the base class would fall back to the blow clip.
    if (sounds == nullptr)
        return;
    const engine::Transform* camera = VehicleLinks::battleCamera();
    const float distance = camera ? engine::Vector3::Distance(camera->position(), position) : 0;
    SoundEventsKit kit =
        sounds->Kit(hitsVehicle ? SoundsCollectionEnum::HitVehicle : SoundsCollectionEnum::Explosion);
    if (kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, distance).IsNotEmpty())
        AudioDispatcher::Player3d(position).Play(kit, engine::Time::time());
}

void ShellBQ::PlayEffect(bool hitsVehicle, engine::Vector3 position, engine::Quaternion rotation,
                         VehicleController*) {
    const PrefabsCollectionData* effects = PrefabsCD();
    const PrefabsCollectionEnum kind =
        hitsVehicle ? PrefabsCollectionEnum::Hit : PrefabsCollectionEnum::Explosion;
    // An effect missing from the collection is simply not shown; the template's own hit effects
    // are not used here. The victim is ignored, so the effect does not follow its body.
    if (PrefabsCollectionData::Has(effects, kind))
        EffectPoolDispatcher::GetFromPool(effects->Item(kind), position, rotation);
}

void ShellBQ::Fields(engine::FieldVisitor& f) {
    // Without this call the speed, range, sounds and effects set on the template would not be
    // visited.
    Shell::Fields(f);
    f("variablesCD", variablesCD);
}
