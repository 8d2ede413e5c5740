/*
 * Runs a mine that spares nobody: once its trigger is switched on, the first touch reported on the
 * owner's client sets it off, whatever touched it. Activation opens the trigger, both trigger
 * callbacks lead to Explode, and Explode latches `exploded` before it collects the victims and
 * passes them to MakeDamage. That sends each victim its damage, shows the blast and finally
 * removes the mine.
 */
#include "game/battle/vehicles/weapons/LandmineNR.h"

#include <algorithm>
#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"

ENGINE_REGISTER_COMPONENT(LandmineNR, "LandmineNR");

void LandmineNR::Activation() {
    // The trigger itself holds back early touches: Explode does not ask about `activated`, so
    // switching this on sooner would make the mine live sooner.
    if (engine::SphereCollider* sphere = sphereCollider.get())
        sphere->SetEnabled(true);
    engine::Debug::Log(core::Format("[LandmineNR] Armed mine {0} of player {1}, trigger radius {2:F1} m.",
                                    ViewId(), instantiationData->OwnerId, consumableInfo->activationRadius));
}

void LandmineNR::OnTriggerEnter(engine::Collider* other) {
    Explode(other);
}

// Stay leads to the same place as Enter, and whichever arrives first counts, because `exploded`
// stops the other.
void LandmineNR::OnTriggerStay(engine::Collider* other) {
    Explode(other);
}

void LandmineNR::Explode(engine::Collider* other) {
    // The trigger's other touches of the same step arrive after it was switched off.
    if (!IsSetUp() || !IsOwnedHere() || exploded)
        return;
    exploded = true;
    if (engine::SphereCollider* sphere = sphereCollider.get())
        sphere->SetEnabled(false);
    // A collider that belongs to no vehicle still sets the mine off; `touching` is then null and
    // the victims are found by distance alone.
    const VehicleController* touching = other ? other->GetComponentInParent<VehicleController>() : nullptr;
    MakeDamage(CollectVictims(touching));
}

std::vector<VehicleController*> LandmineNR::CollectVictims(const VehicleController* touching) const {
    std::vector<VehicleController*> victims;
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return victims;
    const engine::Vector3 position = transform()->position();
    const float radius = consumableInfo->radius;
    for (const auto& [id, ref] : *vehicles) {
        VehicleController* vehicle = ref.get();
        // The null check must come first: it protects the distance test and keeps a null
        // `touching` from matching an empty entry. No side is asked about, so the layer and its
        // friends can be hit.
        if (vehicle != nullptr &&
            (vehicle == touching ||
             (vehicle->transform()->position() - position).sqrMagnitude() < radius * radius))
            victims.push_back(vehicle);
    }
    return victims;
}

void LandmineNR::MakeDamage(const std::vector<VehicleController*>& vehicles) {
    std::string victimsText;
    for (VehicleController* victim : vehicles) {
        const std::int32_t power = CalcPower(victim);
        SendItemDamage(*victim, power, instantiationData->OwnerId, GunShellInfo::ShellType::Landmine);
        victimsText += core::Format("{0}player {1} takes {2}", victimsText.empty() ? "" : ", ",
                                    victim->PlayerId(), power);
    }
    PlayEffects();
    engine::Debug::Log(core::Format("[LandmineNR] Blast of mine {0} of player {1}, radius {2:F1} m: {3}.",
                                    ViewId(), instantiationData->OwnerId, consumableInfo->radius,
                                    victimsText.empty() ? "no victims" : victimsText));
    // Comes after the effects and the log, which still need the mine's data.
    AnnounceAndRemove();
}
