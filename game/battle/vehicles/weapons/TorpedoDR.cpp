/*
 * Launches a ship's torpedo, steers it at a set height towards its target and explodes it on
 * contact or when it has flown too far. Each frame moves it first, then looks for contact with an
 * overlap sphere, sends damage and only then explodes. The contact found is kept in `victim` and
 * `hitObject`, which later decide the explosion's sound and whether a damage acknowledgement is
 * accepted. Contact with something other than a vehicle is passed to all clients by RPC, so their
 * copies end together.
 */
#include "game/battle/vehicles/weapons/TorpedoDR.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/battle/vehicles/weapons/GuidedItems.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/Layer.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(TorpedoDR, "TorpedoDR");

namespace {

// Zones of the map and of props are triggers: nothing a torpedo strikes.
constexpr auto SOLIDS = engine::QueryTriggerInteraction::Ignore;

}  // namespace

void TorpedoDR::Awake() {
    ShipGuidedItem::Awake();
    if (auto* view = gameObject()->GetComponent<engine::rooms::NetworkView>()) {
        // The handler holds a Ref instead of `this`, so a call that comes after the torpedo is
        // destroyed does nothing.
        engine::Ref<TorpedoDR> self(this);
        view->RegisterRpc(EXPLODE_METHOD,
                          [self](const engine::rooms::Array&, const engine::rooms::MessageInfo& info) {
                              if (TorpedoDR* torpedo = self.get())
                                  torpedo->OnExplodePhoton(info.Sender);
                          });
    }
}

void TorpedoDR::OnInstantiate(double timestamp) {
    // The steps run in this order and stop at the first that fails. The code below uses
    // `ownerShip` without a check and relies on TakeShipOwner having succeeded.
    if (!BeginLaunch(timestamp) || !TakeShipOwner() || !ArmLaunch())
        return;
    GuidedItems::PlaySound(soundsCD.get(), SoundsCollectionEnum::Shot, cachedTransform->position(),
                           ownerShip->GetShotEffectPoint(*this)->position());
    AnnounceShot();
    // Only a torpedo aimed at this client's own vehicle raises the alarm. One that has already
    // exploded must not, as its explosion, which would clear the alarm, is past.
    if (VehicleController* aimed = target.get(); aimed != nullptr && aimed->IsMain() && !isExploded) {
        alarmAdd(*cachedTransform, *aimed->transform());
        inAlarm = true;
    }
}

engine::Vector3 TorpedoDR::TargetPosition() {
    // The base call is made for its effect on `lastTargetPosition`, whose height is then replaced
    // so that the torpedo keeps its running level. Once the target is gone the last point stays,
    // and the torpedo flies on towards it.
    if (target) {
        ShipGuidedItem::TargetPosition();
        lastTargetPosition.y = offsetYPos;
    }
    return lastTargetPosition;
}

// The offset is added along the world's axes and does not turn with the torpedo.
engine::Vector3 TorpedoDR::SphereDetonationPosition() const {
    return cachedTransform->position() + offsetSphereDetonation;
}

void TorpedoDR::SetPosition() {
    ShipController* ship = ownerShip.get();
    if (ship == nullptr)
        return;
    const engine::Transform* turret = ship->Turret();
    // Repeat brings the yaw into 0 to 360, so -90 becomes 270. A yaw of 90 then launches at
    // LAUNCH_YAW and one of 270 at the mirrored angle, 360 - LAUNCH_YAW. A ship without a turret
    // counts as 0.
    const float turretYaw = turret ? engine::Mathf::Repeat(turret->localEulerAngles().y, 360) : 0;
    PlaceAt(ship->GetShotPoint(*this), engine::Vector3(SIDE_OFFSET, offsetYPos, 0),
            engine::Quaternion::Euler(0, turretYaw < 180 ? LAUNCH_YAW : 360 - LAUNCH_YAW, 0));
}

void TorpedoDR::Move() {
    Steer(MIN_DISTANCE_TO_TARGET, true);
    if (flightDistance > FlightRange())
        Explode();
}

TorpedoDR::HitObject TorpedoDR::CheckHitting() {
    using Halvo::Constants::Layer;
    // Cleared on every check, or Update would send damage again for a vehicle struck in an earlier
    // frame.
    victim = nullptr;
    // The listed layers are the ones to ignore; the inversion lets the sphere meet all others.
    hitMask = ~MiscTools::GetLayerMask(
        {Layer::WATER, Layer::IGNORE_SHOOT, Layer::BONUS, Layer::TRAP, Layer::PARALLEL_WORLD});
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(SphereDetonationPosition(), HITTING_DISTANCE, hitMask, SOLIDS);
    if (colliders.empty())
        return HitObject::None;
    // Other is returned only if no collider belongs to a vehicle. A ship touched together with
    // terrain is treated as a ship.
    if (std::none_of(colliders.begin(), colliders.end(), [](engine::Collider* collider) {
            return collider->GetComponentInParent<VehicleController>() != nullptr;
        }))
        return HitObject::Other;
    const VehicleController* aimed = target.get();
    victim = GuidedItems::ChooseVictim(GuidedItems::VehiclesOf(colliders, ownerId, true), aimed,
                                       cachedTransform->position());
    // Vehicles were touched, but the choice left none to hit, so the torpedo flies on instead of
    // exploding.
    if (!victim)
        return HitObject::None;
    return victim.get() == aimed ? HitObject::Target : HitObject::Ship;
}

void TorpedoDR::Update() {
    if (!FliesThisFrame())
        return;
    // A target that has exploded is dropped, and its alarm must end with it, although the torpedo
    // itself keeps flying.
    if (ForgetExplodedTarget())
        LeaveAlarm();
    Move();
    hitObject = CheckHitting();
    // Damage goes out before the explosion below, while the torpedo is still live and `victim` is
    // that of this frame.
    if (VehicleController* struck = victim.get())
        SendDamage(*struck);
    if (hitObject == HitObject::Other) {
        // The owner's client explodes every copy; another client's contact ends only its own.
        if (!GuidedItems::CallOnAll(*this, owner.get(), EXPLODE_METHOD))
            Explode();
    } else if (hitObject != HitObject::None || flightDistance > OUT_OF_MAP_DISTANCE) {
        Explode();
    }
    if (isExploded)
        LogOutcome(engine::EnumName(hitObject));
}

// Accepts the call only from the actor that runs the torpedo's owner; others are logged and
// dropped, and the torpedo flies on.
void TorpedoDR::OnExplodePhoton(int sender) {
    if (!BattleItemRemoval::SenderRunsOwner(*this, sender)) {
        engine::Debug::LogWarning(
            core::Format("[TorpedoDR] Dropped \"{0}\" from actor {1}, who does not run the torpedo's owner.",
                         EXPLODE_METHOD, sender));
        return;
    }
    Explode();
}

// Reached from Update, the explosion and OnDestroy. The flag lets only the first call after the
// alarm was raised remove it.
void TorpedoDR::LeaveAlarm() {
    if (!inAlarm)
        return;
    inAlarm = false;
    alarmRemove(*cachedTransform);
}

void TorpedoDR::PlayExplosion() {
    LeaveAlarm();
    PlayExplosionEffects();
    PlayExplosionSound();
}

void TorpedoDR::PlayExplosionEffects() {
    // Without the prefab collection only the visual effect is skipped; the sound is still played
    // by the caller.
    const PrefabsCollectionData* effects = prefabsCD.get();
    if (effects == nullptr)
        return;
    engine::Vector3 surface = cachedTransform->position();
    // The effect starts from height 0, whatever the torpedo's own height, and is then shifted back
    // by the detonation offset: an offset of (0, 0, 2) puts it 2 m lower in z.
    surface.y = 0;
    EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Hit),
                                      surface - offsetSphereDetonation, cachedTransform->rotation());
}

void TorpedoDR::PlayExplosionSound() {
    switch (hitObject) {
        case HitObject::Target:
        case HitObject::Ship:
            PlaySoundHere(SoundsCollectionEnum::HitVehicle);
            break;
        case HitObject::Other:
            PlaySoundHere(SoundsCollectionEnum::HitTerrain);
            break;
        // An end without contact, such as at the limit of the range, has no sound.
        default:
            break;
    }
}

bool TorpedoDR::TakesDamageAcknowledgement() const {
    return hitObject == HitObject::Target || hitObject == HitObject::Ship;
}

void TorpedoDR::OnDestroy() {
    // Covers a torpedo removed without an explosion, whose alarm would otherwise stay on. It comes
    // before the base clean-up because it still uses `cachedTransform`.
    LeaveAlarm();
    ShipGuidedItem::OnDestroy();
}

void TorpedoDR::Fields(engine::FieldVisitor& f) {
    ShipGuidedItem::Fields(f);
    // The strings are the keys under which the values are stored, so renaming one cuts it off from
    // existing data.
    f("offsetSphereDetonation", offsetSphereDetonation);
    f("offsetYPos", offsetYPos);
}
