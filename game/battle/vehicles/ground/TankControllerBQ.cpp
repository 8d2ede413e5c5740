/*
 * Adapts the tank base to a title whose tuning comes from a variables collection and whose inner
 * transforms come from a register in the vehicle's parameters. The constructor hands over parts
 * for spawn, health, stream, damage, effects and weapons, each given the tank to work on. The
 * owner's copy is driven in FixedUpdate, while Stream::MoveClone places a copy from buffered
 * states. Both the stream and the turret use anglePrimaryFire, a shot held back until the turret
 * has come round. The shot subscription starts at the end of the spawn and stops in OnDestroy.
 */
#include "game/battle/vehicles/ground/TankControllerBQ.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/BattleAnalytics.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/VehicleHealth.h"
#include "game/battle/vehicles/VehicleStream.h"
#include "game/battle/vehicles/aiming/AimingControllerBQ.h"
#include "game/battle/vehicles/ground/TankBQParts.h"
#include "game/battle/vehicles/ground/TankSpawn.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/battle/vehicles/weapons/RayController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameDataOptions.h"
#include "game/data/MapId.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(TankControllerBQ, "TankControllerBQ");

namespace {

constexpr int NON_CONSUMABLE_SHELL_ID = 1;

}  // namespace

// After the tank base's spawn, which gathers the legs the ground check reads: the copies' shots heard, the
// body's heading taken, immortal for a while, and the local player's vehicle in play at once.
class TankControllerBQ::Spawn : public TankSpawn {
public:
    explicit Spawn(TankControllerBQ& tank) : TankSpawn(tank), tank(tank) {}

protected:
    engine::Routine Routine() override {
        // The registered turret goes into the base's field first, so the base routine already
        // finds it there.
        tank.turret = tank.Turret();
        co_yield TankSpawn::Routine();
        // The tank can be destroyed while the base routine is being waited for. Going on would
        // subscribe a tank whose OnDestroy has already run, and nothing would unsubscribe it.
        if (tank.IsDestroyed())
            co_return;
        tank.SubscribeShots();
        // Taken after the base spawn, so that it matches the heading the tank ended up with;
        // Respawn takes it again.
        tank.vehicleAngle = tank.transform()->eulerAngles().y;
        tank.transmissionController = tank.GetComponent<TransmissionController>();
        // Sets the length as well as starting the timer. Respawn only starts it, so it relies on
        // the length given here.
        tank.timerImmortal.SetStartTime(GameDataOptions::immortalityTime).Start();
        // A copy shown by MoveClone takes its availability from the newest state instead.
        if (tank.IsMain())
            tank.SetIsAvailable(true);
        if (!tank.IsBot()) {
            EventInfo_I joined(tank.PlayerId());
            Dispatcher::Send<EventId::TankJoinedBattle>(joined);
        }
        tank.Spawned();
    }

private:
    TankControllerBQ& tank;
};

// The title's speed: the base's times the template's ratio.
class TankControllerBQ::Health : public VehicleHealth {
public:
    explicit Health(TankControllerBQ& tank) : VehicleHealth(tank), tank(tank) {}
    // A base speed of 8 and a ratio of 1.25 give 10. Without tuning the ratio is 1 and the base
    // speed stands.
    float MaxSpeed() const override { return VehicleHealth::MaxSpeed() * tank.RatioSpeed(); }

private:
    TankControllerBQ& tank;
};

// A copy is shown between the owner's states, its turret turned to the owner's pending shot until it can
// fire it itself.
class TankControllerBQ::Stream : public VehicleStream {
public:
    explicit Stream(TankControllerBQ& tank) : VehicleStream(tank), tank(tank) {}
    void MoveClone() override;

private:
    TankControllerBQ& tank;
};

// Index 0 is the newest state and higher indices are older. The copy is shown a little in the
// past, so that there are usually two states to blend between; without any state it stays where it
// is.
void TankControllerBQ::Stream::MoveClone() {
    const int count = TimestampCount();
    if (count == 0)
        return;
    const State& newest = BufferedState(0);
    const bool respawned = IsRespawned();
    // While the availability is locked, the owner's states do not change it.
    if (!tank.IsLockedAvailability())
        tank.SetIsAvailable(newest.isAvailable);
    if (respawned)
        ForgetBufferedStates();
    engine::Transform* own = tank.transform();
    engine::Transform* turretTransform = tank.Turret();
    engine::Rigidbody* body = tank.CachedRigidbody();
    // Put straight at the newest state, since blending would slide a respawned tank across the map
    // from its old place. The turret is set to face ahead, and a pending shot is not looked at in
    // this call.
    if (tank.IsExploded() || respawned) {
        own->SetPositionAndRotation(newest.pos, newest.rot);
        if (turretTransform != nullptr)
            turretTransform->SetLocalEulerAngles(engine::Vector3::zero());
        return;
    }
    // Fires once the turret is close enough to the pending angle. The angle is cleared only after
    // the shot, and clearing it is what keeps the next call from firing again.
    if (tank.anglePrimaryFire && tank.CheckAngelTurret(*tank.anglePrimaryFire)) {
        tank.FinalPrimaryFire();
        tank.anglePrimaryFire.reset();
    }
    // The moment to show: with a room time of 100.0 and a back time of 0.2 it is 99.8.
    const double time = RoomServiceTime() - tank.Tuning(VariablesCollectionFloatEnum::InterpolationBackTime,
                                                        tank.interpolationBackTime);
    if (newest.timestamp > time) {
        // Finds the first state not later than the shown time. With states at 100.0, 99.9 and 99.7
        // and a time of 99.8, i stops at 2, so the blend runs from 99.7 to 99.9 with t = 0.5.
        int i = 0;
        while (i < count && BufferedState(i).timestamp > time)
            ++i;
        // When every state is later than the shown time, i has run past the end. It is brought
        // back to the oldest, t is clamped to 0 and that oldest state is shown. A single state
        // serves as both older and newer.
        i = std::min(i, count - 1);
        const State& older = BufferedState(i);
        const State& newer = BufferedState(std::max(i - 1, 0));
        const double length = newer.timestamp - older.timestamp;
        // States with nearly the same timestamp would make the division blow up, so the older one
        // is shown as it is.
        const float t = length > MIN_STATE_GAP
                            ? std::clamp(static_cast<float>((time - older.timestamp) / length), 0.0F, 1.0F)
                            : 0.0F;
        own->SetPositionAndRotation(engine::Vector3::Lerp(older.pos, newer.pos, t),
                                    engine::Quaternion::Slerp(older.rot, newer.rot, t));
        if (body != nullptr)
            body->SetVelocity(engine::Vector3::Lerp(older.vel, newer.vel, t));
        if (turretTransform == nullptr)
            return;
        // A pending shot overrides the owner's streamed turret angle and turns the turret step by
        // step toward the shot. Otherwise the angle is blended the short way round, so 350 to 10
        // passes through 0 and not through 180.
        if (tank.anglePrimaryFire)
            tank.SetAngelTurret(*tank.anglePrimaryFire, tank.TurretRotationSpeed());
        else
            turretTransform->SetLocalEulerAngles(
                engine::Vector3(0, engine::Mathf::LerpAngle(older.tRot, newer.tRot, t), 0));
        return;
    }
    // Reached when even the newest state is not later than the shown time. The copy is set on that
    // state and not carried beyond it, so it waits there until another arrives.
    own->SetPositionAndRotation(newest.pos, newest.rot);
    if (body != nullptr)
        body->SetVelocity(newest.vel);
    if (turretTransform != nullptr) {
        // The pending angle is a world heading, so the hull's yaw is taken off: a shot at 120 with
        // the hull at 90 gives a local 30. The hull was turned just above, so its yaw is current.
        // The streamed angle is already local.
        const float yaw = tank.anglePrimaryFire ? *tank.anglePrimaryFire - own->eulerAngles().y : newest.tRot;
        turretTransform->SetLocalEulerAngles(engine::Vector3(0, yaw, 0));
    }
}

TankControllerBQ::TankControllerBQ() {
    UsePart(std::make_unique<Spawn>(*this));
    UsePart(std::make_unique<Health>(*this));
    UsePart(std::make_unique<Stream>(*this));
    UsePart(std::make_unique<TankDamageBQ>(*this));
    UsePart(std::make_unique<TankEffectsBQ>(*this));
    auto weaponsPartBQ = std::make_unique<TankWeaponsBQ>(*this);
    // The plain pointer must be taken before the move, which leaves the unique_ptr empty. It does
    // not own the part.
    weaponsBQ = weaponsPartBQ.get();
    UsePart(std::move(weaponsPartBQ));
}

// Dropping the target also stops automatic shooting and consumable attacks. Setting one does not
// start them; it raises hasTargetAutoAim, which TurretRotationSpeed reads to choose its rate.
void TankControllerBQ::SetTargetAutoAim(TankControllerBQ* value) {
    if (value == nullptr) {
        autoShoot = false;
        autoConsumableAttack = false;
        hasTargetAutoAim = false;
    } else {
        hasTargetAutoAim = true;
    }
    targetAutoAim = value;
}

// Null both when there is no aiming controller and when it is of another kind, so callers must
// test it.
AimingControllerBQ* TankControllerBQ::GetAimingControllerBQ() const {
    return dynamic_cast<AimingControllerBQ*>(GetAimingController());
}

RocketRayController* TankControllerBQ::GetRocketRayController() const {
    const AimingControllerBQ* aiming = GetAimingControllerBQ();
    return aiming != nullptr ? aiming->GetRocketRayController() : nullptr;
}

// The default covers a missing collection and is also handed to the lookup itself, so callers need
// not test for either.
float TankControllerBQ::Tuning(VariablesCollectionFloatEnum key, float defaultValue) const {
    const VariablesCollectionData* tuning = VariablesCD();
    return tuning != nullptr ? tuning->Item(key, defaultValue) : defaultValue;
}

// The fallback is 1 because this value multiplies a speed; the getters below fall back to 0.
float TankControllerBQ::RatioSpeed() const {
    return Tuning(VariablesCollectionFloatEnum::RatioSpeed, 1);
}

float TankControllerBQ::AngleToMove() const {
    return Tuning(VariablesCollectionFloatEnum::MinAngleToMove, 0);
}

float TankControllerBQ::MinDeltaAngleToRot() const {
    return Tuning(VariablesCollectionFloatEnum::MinDeltaAngleToRot, 0);
}

float TankControllerBQ::DistanceAutoShot() const {
    return Tuning(VariablesCollectionFloatEnum::DistanceAutoShot, 0);
}

float TankControllerBQ::MinDeltaAngleFromAutoShoot() const {
    return Tuning(VariablesCollectionFloatEnum::MinDeltaAngleFromAutoShoot, 0);
}

engine::Vector3 TankControllerBQ::CenterOfMassTuning() const {
    const VariablesCollectionData* tuning = VariablesCD();
    return tuning != nullptr ? tuning->Item(VariablesCollectionVector3Enum::CenterOfMass) : engine::Vector3();
}

float TankControllerBQ::RotationSpeed() const {
    return IsBot() ? Tuning(VariablesCollectionFloatEnum::BotRotationSpeedQualifier, 0)
                   : Tuning(VariablesCollectionFloatEnum::RotationSpeedQualifier, 0);
}

// Gives the turn for the current frame, not a rate: 90 per second at a frame time of 0.02 gives
// 1.8. Use it once per frame and do not multiply it by the frame time again.
float TankControllerBQ::TurretRotationSpeed() const {
    const float perSecond = hasTargetAutoAim
                                ? Tuning(VariablesCollectionFloatEnum::TurretRotationSpeedAutoShoot, 0)
                                : Tuning(VariablesCollectionFloatEnum::TurretRotationSpeedQualifier, 0);
    return engine::Time::deltaTime() * perSecond;
}

// Points into the live catalogue, so use the result at once rather than keeping it. Null when the
// catalogue is not loaded or lacks the entry.
const NonConsumableInfo* TankControllerBQ::ShellFlight() {
    const auto& catalogue = GameData::nonConsumableInfos.live();
    if (catalogue) {
        auto found = catalogue->find(NON_CONSUMABLE_SHELL_ID);
        if (found != catalogue->end())
            return &found->second;
    }
    return nullptr;
}

float TankControllerBQ::MaxAimDistance() const {
    if (const NonConsumableInfo* flight = ShellFlight())
        return flight->flightDistance;
    engine::Debug::LogError("[TankControllerBQ] The catalogue has no non-consumable 1: no aiming distance.");
    return 0;
}

// The transform getters below go through here, so before the vehicle has parameters they return
// null rather than fail.
engine::Transform* TankControllerBQ::Registered(InnerTransformEnum kind) const {
    const ::VehicleParameters* parameters = VehicleParameters();
    return parameters != nullptr ? (*parameters)[kind] : nullptr;
}

engine::Transform* TankControllerBQ::Turret() const {
    return Registered(InnerTransformEnum::Review);
}

engine::Transform* TankControllerBQ::ShotPoint() const {
    return Registered(InnerTransformEnum::ShotPoint);
}

engine::Transform* TankControllerBQ::CannonEnd() const {
    return Registered(InnerTransformEnum::CannonEnd);
}

engine::Transform* TankControllerBQ::LookPoint() {
    return Registered(InnerTransformEnum::LookPoint);
}

// Without parameters the value is dropped silently and LookPoint stays null.
void TankControllerBQ::SetLookPoint(engine::Transform* value) {
    if (::VehicleParameters* parameters = VehicleParameters())
        parameters->Set(InnerTransformEnum::LookPoint, value);
}

engine::Transform* TankControllerBQ::CameraEndPoint() {
    return Registered(InnerTransformEnum::CameraEndPoint);
}

void TankControllerBQ::SetCameraEndPoint(engine::Transform* value) {
    if (::VehicleParameters* parameters = VehicleParameters())
        parameters->Set(InnerTransformEnum::CameraEndPoint, value);
}

engine::Transform* TankControllerBQ::TurretAddition() const {
    return Registered(InnerTransformEnum::TurretAddition);
}

engine::Transform* TankControllerBQ::RocketCannon() const {
    return Registered(InnerTransformEnum::RocketCannon);
}

void TankControllerBQ::SetEngineNoise(float t) {
    // Uses find so that a tank without an engine sound does not gain an empty entry. The source is
    // tested too, as an entry may have none.
    auto engineSource = audioSources.find(SoundsCollectionEnum::Engine);
    if (engineSource == audioSources.end() || !engineSource->second.source)
        return;
    // The range given is 0 to 1, while the base's MovePlayer can hand over more, as it does when
    // turning at full speed.
    engineSource->second.ApplySoundRange(SoundRangeType::Pitch, t, 0, 1);
    engineSource->second.ApplySoundRange(SoundRangeType::Volume, t, 0, 1);
}

// Returns false just on a copy that is not the owner's, so a bonus is credited once and not by
// every client. The player's own tank plays the general pick-up sound first and then the one for
// the kind.
bool TankControllerBQ::TakeBonus(BonusItem::BonusType type, int amount) {
    if (!IsMine())
        return false;
    const bool main = IsMain();
    if (main)
        AudioDispatcher::PlayClip(UIBattleSoundEnum::BonusPickUp, true);
    using BonusItem::BonusType;
    std::optional<UIBattleSoundEnum> sound;
    switch (type) {
        case BonusType::Silver:
            TakeSilverBonus(amount);
            sound = UIBattleSoundEnum::Bonus_Silver;
            break;
        case BonusType::Gold:
            TakeGoldBonus(amount);
            sound = UIBattleSoundEnum::Bonus_Gold;
            break;
        case BonusType::Experience:
            TakeExperienceBonus(amount);
            sound = UIBattleSoundEnum::Bonus_Experience;
            break;
        case BonusType::Fuel:
            TakeFuelBonus();
            sound = UIBattleSoundEnum::Bonus_Fuel;
            break;
        // This kind and the three after it only choose a sound here; no amount is credited in this
        // method.
        case BonusType::Reload:
            sound = UIBattleSoundEnum::Bonus_Reload;
            break;
        case BonusType::Boost:
            sound = UIBattleSoundEnum::Bonus_Speed;
            break;
        case BonusType::Attack:
            sound = UIBattleSoundEnum::Bonus_Attack;
            break;
        case BonusType::Health:
            sound = UIBattleSoundEnum::Bonus_Health;
            break;
        default:
            break;
    }
    if (main && sound)
        AudioDispatcher::PlayClip(*sound, true);
    // Bots take bonuses like players, but their pick-ups are kept out of the analytics.
    if (IsBot())
        return true;
    // With no battle host to ask, the report names the loading scene as its map.
    const BattleHost* battle = BattleRegistry::Host();
    BattleAnalytics::ReportPickedUpBonus(std::string(engine::EnumName(type)),
                                         battle ? battle->CurrentMap() : MapId::LoadingScene);
    return true;
}

void TankControllerBQ::PlayExplosionEffect() {
    const PrefabsCollectionData* effects = PrefabsCD();
    if (!PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Explosion))
        return;
    const engine::Transform* own = transform();
    EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Explosion), own->position(),
                                      own->rotation());
}

// Silent while the object is inactive, or when the collection or its explosion kit is missing.
void TankControllerBQ::PlayExplosionSound() {
    const SoundsCollectionData* sounds = SoundsCD();
    if (!gameObject()->activeInHierarchy() || sounds == nullptr)
        return;
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Explosion);
    if (kit.IsNotEmpty())
        AudioDispatcher::Player3d(transform()->position()).Play(kit, engine::Time::time());
}

// Every available copy with a network view animates its running gear, but the owner's alone is
// driven. The drive comes first, so the animation follows it in the same step.
void TankControllerBQ::FixedUpdate() {
    if (PhotonView() == nullptr || !IsAvailable())
        return;
    if (IsMine())
        MovePlayer();
    AnimateClone();
}

void TankControllerBQ::AnimateClone() {
    // Half the forward speed, sign included: 6 gives 3 and backing at 4 gives -2.
    if (TransmissionController* transmission = transmissionController.get())
        transmission->Spin(LocalVelocity().z * 0.5F);
}

void TankControllerBQ::Update() {
    // Until the tank is initialized, neither the base update nor the immortality timer runs, so no
    // protected time is used up early.
    if (!IsInitialized())
        return;
    TankController::Update();
    timerImmortal.Tick(engine::Time::deltaTime());
    ConsumableAttack();
}

// The subscription is tied to the tank's life: left in place, the dispatcher would still call a
// destroyed tank. It does nothing if the spawn never got as far as subscribing.
void TankControllerBQ::OnDestroy() {
    TankController::OnDestroy();
    UnsubscribeShots();
}

void TankControllerBQ::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    TankController::Respawn(position, rotation, restoreLife);
    // Read after the base has respawned the tank, so it is the new heading and not the one it died
    // with.
    vehicleAngle = transform()->eulerAngles().y;
    timerImmortal.Start();
}

void TankControllerBQ::ReanimateBot() {
    if (VehicleBrain* brain = Brain())
        brain->StartBot();
}

// Plays the sound alone; unlike the base's version it does not call NotePress.
void TankControllerBQ::OnCollisionEnter(const engine::Collision& collision) {
    PlayCollisionSound(collision);
}

void TankControllerBQ::PlayCollisionSound(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    const float now = engine::Time::time();
    if (other == nullptr || !player3dCollision.isCoolDown(now))
        return;
    // Moves the sound to the first contact point. A collision without contacts keeps the position
    // set before.
    if (!collision.contacts.empty())
        player3dCollision.SetPosition(collision.contacts[0].point);
    const SoundsCollectionData* sounds = SoundsCD();
    // Tests the other object's layer as one bit of the mask: layer 9 is bit 512.
    if (sounds == nullptr || (BattleRegistry::CommonVehicleMask() & (1 << other->layer())) == 0)
        return;
    const VehicleController* vehicle = other->GetComponentInParent<VehicleController>();
    // Both vehicles in a crash get their own callback, so the one with the lower id plays for the
    // pair: of 3 and 7, tank 3 sounds and tank 7 stays silent.
    if (vehicle == nullptr || id >= vehicle->id)
        return;
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Collision);
    kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, 0);
    player3dCollision.Play(kit, now);
}

// Acts only when the event names this tank and the kill check also accepts it as the victim. It
// then drops the target, with the automatic fire that goes with it, and hides the rocket arc and
// the aiming ray.
void TankControllerBQ::OnTankKilledForMain(EventInfo_III& info) {
    if (!data || info.int1 != PlayerId() ||
        VehicleController::AcceptedKillVictim(info, Dispatcher::Sender(), false) != this)
        return;
    SetTargetAutoAim(nullptr);
    if (RocketRayController* arc = GetRocketRayController())
        arc->Off();
    if (AimingControllerBQ* aiming = GetAimingControllerBQ())
        aiming->SetVisiblePrimaryRay(false);
}

// The flag makes a repeated call harmless, so one announced burst is not handled twice;
// UnsubscribeShots clears it, which lets the tank subscribe again.
void TankControllerBQ::SubscribeShots() {
    if (subscribed)
        return;
    subscribed = true;
    Dispatcher::Subscribe<EventId::StartBurstFireCustom, &TankControllerBQ::OnStartBurstFire>(this, 3);
}

void TankControllerBQ::UnsubscribeShots() {
    if (!subscribed)
        return;
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::StartBurstFireCustom, &TankControllerBQ::OnStartBurstFire>(this);
}

void TankControllerBQ::Fields(engine::FieldVisitor& f) {
    TankController::Fields(f);
}
