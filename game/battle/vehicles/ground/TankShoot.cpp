/*
 * Carries a tank's shot from the client that fires it to the rest of the room. PrimaryFire checks
 * the weapon, lets ChooseShotHit settle victim, point and damage once, and sends them to all
 * clients, its own included. The handler registered in Awake filters what arrives and passes it to
 * Shoot, which plays the effects and puts a hit or a miss on the local bus. A hit point travels in
 * the victim's local space, so it lands on the same spot of another client's copy even if that
 * copy stands elsewhere.
 */
#include <algorithm>
#include <cstdint>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/roomviews/NetworkView.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

constexpr const char* CRIT_ZONE_TAG = "CritZone";
// Victim id, point and damage, in the order PrimaryFire packs them and the handler reads them;
// both sides have to change together.
constexpr std::size_t SHOOT_ARGS = 3;
// The check ray starts this far back along the shot, so that it does not start inside what it checks.
constexpr float BACK_CHECK_OFFSET = 0.1F;
constexpr float SHOT_SOUND_VOLUME = 1;

// Gives null for id 0, which stands for no victim, for an id that is not registered, and when
// there is no registry, so Shoot treats all three as a miss.
VehicleController* KnownVehicle(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr || playerId == 0)
        return nullptr;
    const auto found = vehicles->find(playerId);
    return found != vehicles->end() ? found->second.get() : nullptr;
}

}  // namespace

void TankController::Awake() {
    VehicleController::Awake();
    RegisterShootCall();
}

void TankController::RegisterShootCall() {
    engine::rooms::NetworkView* view = PhotonView();
    if (view == nullptr)
        return;
    // The handler keeps a Ref and asks it for the tank at each call, so a call that finds none
    // returns early.
    engine::Ref<TankController> self(this);
    view->RegisterRpc(
        SHOOT_METHOD, [self](const engine::rooms::Array& args, const engine::rooms::MessageInfo& info) {
            TankController* tank = self.get();
            if (tank == nullptr)
                return;
            // Only the shooter's client decides a shot: another actor's would deal damage in its name.
            if (!FromThisClient(info.Sender) && info.Sender != tank->OwnerId()) {
                engine::Debug::LogWarning(core::Format(
                    "[TankController] Dropped Shoot of vehicle {0} from actor {1}, who does not own it.",
                    tank->PlayerId(), info.Sender));
                return;
            }
            // A point that is not a finite one is no layout of a shot either.
            auto position = args.size() == SHOOT_ARGS ? BattleValues::ToVector3(args[1]) : std::nullopt;
            // The order of the tests matters: position is empty unless there are exactly three
            // arguments, so args[0] and args[2] are read only when they exist.
            if (!position || !args[0].IsInt() || !args[2].IsInt()) {
                engine::Debug::LogWarning("[TankController] Dropped a Shoot call of another layout.");
                return;
            }
            // A negative damage would heal the victim.
            tank->Shoot(args[0].AsInt(), *position, std::max(args[2].AsInt(), 0));
        });
}

// Returns false, with nothing played or sent, when the weapon is missing or not ready. The shot is
// registered right after that check, so a second call straight afterwards is refused.
bool TankController::PrimaryFire() {
    MarkActivity("PrimaryFire");
    constexpr GunShellInfo::ShellType shellType = GunShellInfo::ShellType::Usual;
    auto weapon = weapons.find(shellType);
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    weapon->second.RegisterShot();
    if (simulateFireButtonReloading)
        simulateFireButtonReloading(shellType);
    if (engine::Animation* animation = shootAnimation.get())
        animation->Play();
    ShotHit shot = ChooseShotHit();
    // Cut before sending, so the other clients receive the reduced number and need not know that
    // the shooter is a newbie. The cast drops the fraction: 7 at a ratio of 0.5 gives 3.
    if (data && data->newbie)
        shot.damage = static_cast<int>(static_cast<float>(shot.damage) * GameDataOptions::givenDamageRatio);
    if (engine::rooms::NetworkView* view = PhotonView())
        view->RPC(SHOOT_METHOD, engine::rooms::RpcTarget::All,
                  {shot.victimId, BattleValues::FromVector3(shot.position), shot.damage});
    if (IsMain()) {
        EventInfo_I shots(static_cast<int>(shellType));
        Dispatcher::Send<EventId::MyTankShots>(shots);
    }
    return true;
}

// A target held by the aiming controller wins and needs no ray; otherwise a ray from the shot
// point looks for one. A point returned with victim id 0 is in world space, but Shoot does not
// read it and casts a ray of its own.
TankController::ShotHit TankController::ChooseShotHit() {
    const int attack = data ? data->attack : 0;
    if (const AimingController* aiming = GetAimingController()) {
        if (VehicleController* target = aiming->Target()) {
            // Local to the victim: on an unrotated tank at z 20, a world hit at z 18 is sent as z
            // -2, and Shoot turns it back through its own copy's transform.
            return {target->PlayerId(), target->transform()->InverseTransformPoint(aiming->TargetPosition()),
                    target->CalcDamage(attack, aiming->CritZoneAimed())};
        }
    }
    const engine::Transform* shotPoint = ShotPoint();
    const engine::Transform* cannonEnd = CannonEnd();
    if (shotPoint == nullptr || cannonEnd == nullptr)
        return {};
    const engine::Vector3 origin = shotPoint->position();
    const engine::Vector3 direction =
        TargetAimed() ? (TargetPosition() - origin).normalized() : cannonEnd->forward();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, MaxAimDistance(), HitMask()))
        return {};
    VehicleController* candidate = nullptr;
    bool critical = false;
    if (hit.collider->CompareTag(CRIT_ZONE_TAG)) {
        candidate = hit.collider->GetComponentInParent<VehicleController>();
        critical = true;
    } else if (MiscTools::CheckIfLayerInMask(HitMask(), hit.collider->gameObject()->layer())) {
        candidate = hit.collider->GetComponentInParent<VehicleController>();
    }
    if (candidate == nullptr)
        return {0, hit.point, 0};
    // The shot counts only when nothing of the battle stands between the hit and the gun.
    engine::RaycastHit back;
    // A ray back that meets nothing turns the hit into a miss. It can meet the shooter's own
    // collider: from a shot point at z 1.5 to a hit at z 18 the distance is 16.5, so the ray runs
    // from 17.9 down to 1.4 and crosses a hull front at z 2.
    if (!engine::Physics::Raycast(hit.point - direction * BACK_CHECK_OFFSET, -direction, back, hit.distance,
                                  BattleRegistry::HitMask()))
        return {0, hit.point, 0};
    return {candidate->PlayerId(), candidate->transform()->InverseTransformPoint(hit.point),
            candidate->CalcDamage(attack, critical)};
}

void TankController::Shoot(int victimId, engine::Vector3 position, int damage) {
    if (!IsAvailable())
        return;
    engine::Transform* cannonEnd = CannonEnd();
    if (IsVisible())
        DrawShoot();
    const engine::Vector3 muzzle = cannonEnd != nullptr ? cannonEnd->position() : transform()->position();
    AudioDispatcher::PlayClipAtPosition(shotSound.get(), muzzle, SHOT_SOUND_VOLUME, nullptr);

    VehicleController* victim = KnownVehicle(victimId);
    engine::Vector3 impact;
    if (victim != nullptr) {
        impact = victim->transform()->TransformPoint(position);
    } else {
        // Sent before the ray, so the miss is told even when the ray finds nothing and the method
        // returns without an impact effect or sound.
        EventInfo_II missed(PlayerId(), 0);
        Dispatcher::Send<EventId::TankShotMissed>(missed);
        const engine::Transform* shotPoint = ShotPoint();
        engine::RaycastHit hit;
        if (shotPoint == nullptr || cannonEnd == nullptr ||
            !engine::Physics::Raycast(shotPoint->position(), cannonEnd->forward(), hit, MaxAimDistance(),
                                      HitMask()))
            return;
        impact = hit.point;
    }
    // The exact point is kept for the hit sound and the damage event; on the owner's client the
    // effect is then pulled towards the muzzle by up to shotCorrection.
    const engine::Vector3 hitPoint = impact;
    if (IsMine() && cannonEnd != nullptr)
        impact = engine::Vector3::MoveTowards(impact, cannonEnd->position(), shotCorrection);
    // Separate effects are used only when both prefabs are set; with either missing, hitPrefab
    // serves hits and misses alike.
    const bool both = tankHitPrefab && terrainHitPrefab;
    const engine::GameObject* effect =
        both ? (victim != nullptr ? tankHitPrefab.get() : terrainHitPrefab.get()) : hitPrefab.get();
    if (effect != nullptr)
        EffectPoolDispatcher::GetFromPool(effect, impact, engine::Quaternion::identity());
    if (victim == nullptr) {
        MissedShootSoundPlay(impact);
        return;
    }
    AudioDispatcher::PlayClipAtPosition(blowSound.get(), hitPoint, SHOT_SOUND_VOLUME, nullptr);
    // Friends and unavailable victims still get the effect and sound above, but no damage event.
    if (!victim->IsAvailable() || AreFriends(this, victim))
        return;
    EventInfo_U taken(engine::rooms::Array{victimId, damage, PlayerId(),
                                           static_cast<std::int32_t>(GunShellInfo::ShellType::Usual), 1,
                                           BattleValues::FromVector3(hitPoint)});
    Dispatcher::Send<EventId::TankTakesDamage>(taken);
    if (victim->IsMine())
        victim->SetArmor();
}

void TankController::DrawShoot() {
    const engine::GameObject* effect = shotPrefab.get();
    if (effect == nullptr)
        return;
    const bool keepRotation = GameData::IsGame(Game::CinderVale);
    // Records live points rather than list entries: a list whose references all give null still
    // falls back to the cannon end.
    bool anyPoint = false;
    for (const engine::Ref<engine::Transform>& point : shootEffectPoints) {
        if (engine::Transform* at = point.get()) {
            anyPoint = true;
            EffectPoolDispatcher::GetFromPool(effect, at->position(), at->rotation(), true, at, keepRotation);
        }
    }
    if (anyPoint)
        return;
    engine::Transform* cannonEnd = CannonEnd();
    if (cannonEnd == nullptr)
        return;
    EffectPoolDispatcher::GetFromPool(effect, cannonEnd->position(), cannonEnd->rotation(),
                                      !GameData::IsGame(Game::NovaRidge), cannonEnd, keepRotation);
}
