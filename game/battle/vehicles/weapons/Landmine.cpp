/*
 * Runs a mine from its laying to its blast. Setup sizes the trigger, settles the mine in place
 * and, on the owning client, starts the arming timer; from then on a vehicle touching the trigger
 * sets it off. Only the owning client decides the blast and sends the damage, then asks the room
 * to remove the mine. The other clients play the effects as their copy is destroyed, if the
 * removal came from the owner.
 */
#include "game/battle/vehicles/weapons/Landmine.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/decals/Decal.h"

ENGINE_REGISTER_COMPONENT(Landmine, "Landmine");

namespace {

// The ground ray starts a little above the mine, so one lying exactly on the surface, or slightly
// in it, still meets the ground from above.
constexpr float TERRAIN_CAST_LIFT = 0.5F;
constexpr float TERRAIN_CAST_LENGTH = 100;

std::string PositionText(engine::Vector3 p) {
    return core::Format("({0:F1}, {1:F1}, {2:F1})", p.x, p.y, p.z);
}

}  // namespace

void Landmine::Awake() {
    engine::rooms::NetworkView* view = View();
    if (view == nullptr)
        return;
    // The handler is kept by the view and may be called when the mine is gone, so it holds a Ref
    // and tests it instead of using a bare this.
    engine::Ref<Landmine> self(this);
    view->RegisterRpc(
        DESTROY_METHOD, [self](const engine::rooms::Array&, const engine::rooms::MessageInfo& info) {
            if (!self)
                return;
            // The message names no owner that could be compared, so the sender itself is checked;
            // a refused removal leaves the mine in place.
            if (!BattleItemRemoval::SenderRunsOwner(*self, info.Sender)) {
                engine::Debug::LogWarning(core::Format(
                    "[Landmine] Dropped a removal of mine {0} from actor {1}, who did not lay it.",
                    self->viewId, info.Sender));
                return;
            }
            // Must be set before Destroy, since OnDestroy reads it to tell a blast from any other
            // end of the object.
            self->removedByOwner = true;
            engine::Object::Destroy(self->gameObject());
        });
}

void Landmine::OnInstantiate(double timestamp) {
    // The base class goes first because it decides whether the item is set up; without that there
    // is no record or consumable info to read below.
    BattleItem::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    const engine::rooms::NetworkView* view = View();
    viewId = view ? view->ViewID() : 0;
    ownedHere = view != nullptr && view->IsMine();
    // Has to be found before ApplyParameters, which sets its radius.
    sphereCollider = gameObject()->GetComponentInChildren<engine::SphereCollider>(true);
    ApplyParameters();
    PutCorrectly();
    if (!ownedHere)
        engine::Debug::Log(core::Format("[Landmine] Mine {0} of player {1} floats at {2}.", viewId,
                                        instantiationData->OwnerId, PositionText(transform()->position())));
}

// Uses activationRadius, the distance at which the mine is set off; the blast reaches as far as
// the separate radius used in CollectVictims. The timer starts only on the owning client, so
// copies elsewhere are not armed by it.
void Landmine::ApplyParameters() {
    if (engine::SphereCollider* sphere = sphereCollider.get())
        sphere->SetRadius(consumableInfo->activationRadius);
    if (IsOwnedHere())
        Invoke(
            "Activation", [this] { Activation(); }, consumableInfo->activationTime);
}

// How the mine settles depends on the title: some leave it where it spawned, one shifts it behind
// the ship, and the rest lay it on the terrain.
void Landmine::PutCorrectly() {
    if (GameData::IsGame(Game::RotorQuarrel | Game::CloudDuelist | Game::OrbitLynx | Game::SkyLancer))
        return;
    engine::Transform* self = transform();
    if (GameData::IsGame(Game::DeepReign)) {
        const ::VehicleParameters* parameters = owner ? owner->VehicleParameters() : nullptr;
        engine::Vector3 position = self->position();
        // Extents are half sizes, so this moves the mine back by half the ship's length: at z =
        // 100, facing +z with extents.z of 30, it ends at z = 70. Without an owner or its
        // parameters it stays put.
        if (parameters != nullptr)
            position -= self->forward() * parameters->boundsBody.extents().z;
        self->SetPosition(position);
        return;
    }
    engine::RaycastHit hit;
    // The lift follows the mine's own up but the ray goes straight down in the world: an upright
    // mine at height 10 casts from 10.5 down to -89.5. If no terrain is met, position and rotation
    // stay as they were.
    if (engine::Physics::Raycast(self->position() + self->up() * TERRAIN_CAST_LIFT, engine::Vector3(0, -1, 0),
                                 hit, TERRAIN_CAST_LENGTH, BattleRegistry::TerrainLayerMask())) {
        self->SetPosition(hit.point);
        // The tilt from the mine's up to the ground's normal is applied on top of the present
        // rotation, so the mine leans with the slope and keeps its heading as far as the slope
        // allows.
        self->SetRotation(engine::Quaternion::FromToRotation(self->up(), hit.normal) * self->rotation());
    }
}

// Rules out no vehicle, not even the one that laid the mine.
bool Landmine::CheckVictimAvailability(const VehicleController&) {
    return true;
}

void Landmine::Activation() {
    activated = true;
    engine::Debug::Log(core::Format(
        "[Landmine] Armed mine {0} of player {1} at {2}, trigger radius {3:F1} m.", viewId,
        instantiationData->OwnerId, PositionText(transform()->position()), consumableInfo->activationRadius));
}

void Landmine::OnTriggerEnter(engine::Collider* other) {
    CheckForExplode(other);
}

// Needed beside OnTriggerEnter: a vehicle already inside when the timer arms the mine causes no
// new enter call, and would otherwise not set it off.
void Landmine::OnTriggerStay(engine::Collider* other) {
    CheckForExplode(other);
}

// Gathers vehicles by blast radius, whether or not they touched the trigger. A vehicle can have
// several colliders in the sphere, so each one found is looked up in the list first; without this
// it would take the damage once per collider.
std::vector<VehicleController*> Landmine::CollectVictims() const {
    std::vector<VehicleController*> victims;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(
             transform()->position(), consumableInfo->radius, BattleRegistry::CommonVehicleMask())) {
        VehicleController* vehicle = collider->GetComponentInParent<VehicleController>();
        if (vehicle != nullptr && CheckVictimAvailability(*vehicle) &&
            std::find(victims.begin(), victims.end(), vehicle) == victims.end())
            victims.push_back(vehicle);
    }
    return victims;
}

// Called repeatedly while something stays in the trigger, so every condition is tested before
// anything happens. Colliders that belong to no vehicle do not set the mine off.
void Landmine::CheckForExplode(engine::Collider* collider) {
    if (!IsSetUp() || !IsOwnedHere() || !activated || exploded || collider == nullptr ||
        collider->GetComponentInParent<VehicleController>() == nullptr)
        return;
    PlayEffects();
    std::string victimsText;
    for (VehicleController* victim : CollectVictims()) {
        // Power is worked out for each victim separately, and the same number goes into the damage
        // message and the log.
        const std::int32_t power = CalcPower(victim);
        SendItemDamage(*victim, power, instantiationData->OwnerId, GunShellInfo::ShellType::Landmine);
        victimsText += core::Format("{0}player {1} takes {2}", victimsText.empty() ? "" : ", ",
                                    victim->PlayerId(), power);
    }
    // Set before the removal is sent, so trigger calls that arrive while the mine still exists
    // cannot cause a second blast.
    exploded = true;
    engine::Debug::Log(
        core::Format("[Landmine] Blast of mine {0} of player {1} at {2}, radius {3:F1} m: {4}.", viewId,
                     instantiationData->OwnerId, PositionText(transform()->position()),
                     consumableInfo->radius, victimsText.empty() ? "no victims" : victimsText));
    AnnounceAndRemove();
}

void Landmine::AnnounceAndRemove() {
    EventInfo_I destroyed(viewId);
    Dispatcher::Send<EventId::CachedBattleConsumableDestroyed>(destroyed);
    DestroyOverRoom();
}

// The call goes to all clients including this one, so here too the mine is normally destroyed by
// the handler registered in Awake. The direct Destroy is for when there is no view or the call
// could not be sent.
void Landmine::DestroyOverRoom() {
    engine::rooms::NetworkView* view = View();
    // Offline, or with the link gone, there is nobody else to tell.
    if (view == nullptr || !view->RPC(DESTROY_METHOD, engine::rooms::RpcTarget::All, {}))
        engine::Object::Destroy(gameObject());
}

void Landmine::PlayEffects() {
    const engine::Vector3 position = transform()->position();
    EffectPoolDispatcher::GetFromPool(explosionEffect.get(), position, engine::Quaternion::identity());
    AudioDispatcher::PlayClipAtPosition(explosionSound.get(), position);
    if (explodeDecal)
        HV::DecalSystem::FadeAndDestroy(explodeDecal->Build(),
                                        static_cast<float>(GameData::meshDamageFadeOut));
}

// Mines that were never set up end silently, with no effects and no event.
void Landmine::OnDestroy() {
    if (!IsSetUp())
        return;
    // The owning client already played the effects in CheckForExplode, so only the others do it
    // here. A copy that disappears without the owner's removal message shows no explosion.
    if (!IsOwnedHere() && removedByOwner) {
        PlayEffects();
        engine::Debug::Log(core::Format("[Landmine] Mine {0} of player {1} blew up on its owner's client.",
                                        viewId, instantiationData->OwnerId));
    }
    EventInfo_I destroyed(viewId);
    Dispatcher::Send<EventId::CachedBattleConsumableDestroyed>(destroyed);
}

void Landmine::Fields(engine::FieldVisitor& f) {
    f("explosionEffect", explosionEffect);
    f("explosionSound", explosionSound);
    f("explodeDecal", explodeDecal);
}
