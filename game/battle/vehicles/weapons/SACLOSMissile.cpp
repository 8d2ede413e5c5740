/*
 * Flies guided missiles from launch to explosion. Activate takes the shooter, the damage and the
 * victim; from then on each Update moves the missile, looks for contacts around a point ahead of
 * its nose, lets flares try to divert it, and ends in a strike, another explosion or the distance
 * limit. SACLOSMissileRQ keeps the loop of SACLOSMissile and overrides its steps, while
 * SACLOSMissileSL has a loop of its own on top of Shell. Only the shooter's copy sends damage; the
 * RQ copies are kept in step by ShellStateChanged and ShellExploded notices.
 */
#include "game/battle/vehicles/weapons/SACLOSMissile.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/FlareSL.h"
#include "game/battle/vehicles/weapons/GuidedItems.h"
#include "game/battle/vehicles/weapons/IFlare.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/OrderedMap.h"

ENGINE_REGISTER_COMPONENT(SACLOSMissile, "SACLOSMissile");
ENGINE_REGISTER_COMPONENT(SACLOSMissileRQ, "SACLOSMissileRQ");
ENGINE_REGISTER_COMPONENT(SACLOSMissileSL, "SACLOSMissileSL");

namespace {

constexpr const char* NO_TARGET = "Cannot guide missile. Target is null!";
constexpr const char* OUT_OF_MAP = "OutOfMap";
constexpr int DRAW_VALUES = 100;
constexpr float DRAW_STEP = 0.01F;

// Gives null both when the table is not loaded and when the id is absent. The pointer leads into
// the table itself, so callers read it at once and do not own it.
const NonConsumableInfo* NonConsumableById(int id) {
    if (!GameData::nonConsumableInfos)
        return nullptr;
    auto found = GameData::nonConsumableInfos->find(id);
    return found == GameData::nonConsumableInfos->end() ? nullptr : &found->second;
}

// Walks the table and takes the first record with this name, so with duplicate names the order of
// the table decides.
const NonConsumableInfo* NonConsumableNamed(const std::string& name) {
    if (!GameData::nonConsumableInfos)
        return nullptr;
    for (const auto& [id, info] : *GameData::nonConsumableInfos)
        if (info.name == name)
            return &info;
    return nullptr;
}

// The flare draw: a whole number 0..99 from the client's generator, as hundredths.
float DrawHundredths() {
    return static_cast<float>(MiscTools::random->Next(0, DRAW_VALUES)) * DRAW_STEP;
}

void SendLaunched(int victimId, bool launched) {
    EventInfo_IB info(victimId, launched);
    Dispatcher::Send<EventId::SACLOSLaunched>(info);
}

// Where the shooter's client knows a vehicle to be: its own copy where it is, another's where the stream last
// put it; averaged with where it is shown.
engine::Vector3 CorrectPosition(const VehicleController& vehicle) {
    return vehicle.IsMine() ? vehicle.transform()->position() : vehicle.correctPosition;
}

engine::Vector3 AveragedCorrectPosition(const VehicleController& vehicle) {
    const engine::Vector3 shown = vehicle.transform()->position();
    // A remote vehicle known at z 10 but shown at z 14 gives z 12.
    return vehicle.IsMine() ? shown : (vehicle.correctPosition + shown) * 0.5F;
}

// A missile sitting exactly on its aim point has no direction to normalize, so it keeps the
// fallback heading.
engine::Vector3 DirectionOr(engine::Vector3 toward, engine::Vector3 fallback) {
    return toward.sqrMagnitude() > 0 ? toward.normalized() : fallback;
}

// Compares the distance flown with what is left now, not with the whole route: 30 flown with 60
// left gives 0.5, and the value is already 1 when both are equal. Nothing left counts as 1, which
// also avoids dividing by zero.
float Progress(float flown, float remaining) {
    return remaining > 0 ? std::clamp(flown / remaining, 0.0F, 1.0F) : 1.0F;
}

VehicleController* VehicleOfCollider(const engine::Collider& collider) {
    return collider.GetComponentInParent<VehicleController>();
}

// A flare whose releaser is gone belongs to nobody, so it still counts as a foreign flare.
bool IsOwnedBy(const IFlare& flare, int playerId) {
    const VehicleController* releaser = flare.Owner();
    return releaser != nullptr && releaser->PlayerId() == playerId;
}

// Whether one of the touched colliders belongs to the aimed vehicle.
bool TouchesTarget(const std::vector<engine::Collider*>& touched, const VehicleController* aimed) {
    if (aimed == nullptr)
        return false;
    for (const engine::Collider* collider : touched)
        if (VehicleOfCollider(*collider) == aimed)
            return true;
    return false;
}

// Only the shooter's copy tells the damage, so that a hit counts once.
void SendTargetDamage(bool local, VehicleController* struck, int damage, int ownerId,
                      GunShellInfo::ShellType shellType) {
    if (local && struck != nullptr)
        BattleItem::SendItemDamage(*struck, struck->CalcDamage(damage, false), ownerId, shellType);
}

}  // namespace

// The mask argument is ignored here, since the mask is built from the shooter. State is reset
// before the aim is taken, because taking the aim can already explode the missile.
void SACLOSMissile::Activate(VehicleController& owner, int damage, int, int victimId,
                             GunShellInfo::ShellType shellType) {
    SetIsMisguided(false);
    ownerId = owner.PlayerId();
    gameObject()->SetActive(true);
    this->owner = VehicleOf(ownerId);
    this->damage = damage;
    this->victimId = victimId;
    this->shellType = shellType;
    // Takes the shooter's own layer out of the mask, so the missile does not touch its launcher at
    // the start: an own layer of 9 clears bit 9. The remainder keeps the shift within 32 bits.
    hitMask = owner.HitMask() & ~(1 << (owner.OwnLayer() % 32));
    target = victimId == -1 ? nullptr : VehicleOf(victimId);
    isLockedTargetAvailability = false;
    hitObject = HitObject::None;
    flightProgress = 0;
    beforeFirstStep = true;
    initialPosition = cachedTransform->position();
    // Cleared before SetTargetPosition, which may explode the missile; clearing it afterwards
    // could hide that explosion from Update.
    isExploded = false;
    SetTargetPosition();
    if (IsLocal() && !BotOwns()) {
        EventInfo_I shot(static_cast<int>(shellType));
        Dispatcher::Send<EventId::MyTankShots>(shot);
    }
    // Without a target it has exploded and is back in its pool: its end is told, not a flight after it.
    if (IsLocal() && gameObject()->activeSelf()) {
        EventInfo_BIIII state(true, victimId, ownerId, static_cast<int>(shellType), id);
        Dispatcher::Send<EventId::ShellStateChanged>(state, Dispatcher::EventTargetType::ToAll);
    }
}

void SACLOSMissile::Disactivate() {
    if (IsLocal()) {
        EventInfo_BIIII state(false, victimId, ownerId, static_cast<int>(shellType), id);
        Dispatcher::Send<EventId::ShellStateChanged>(state, Dispatcher::EventTargetType::ToAll);
    }
    Shell::Disactivate();
}

// The aim point is kept in the target's own space, so it moves and turns with the vehicle. Once
// the target is gone, the last point computed stays the aim.
engine::Vector3 SACLOSMissile::TargetPosition() {
    if (const VehicleController* aimed = target.get())
        lastTargetPosition = aimed->transform()->TransformPoint(aimPointLocalToTarget);
    return lastTargetPosition;
}

engine::Vector3 SACLOSMissile::SphereDetonationPosition() const {
    return cachedTransform->position() + cachedTransform->forward() * offsetSphereDetonation;
}

// Compares the two points recorded at launch, so the answer does not change as the missile closes
// in.
bool SACLOSMissile::TargetIsFarEnough() const {
    return engine::Vector3::Distance(initialPosition, initialTargetPosition) > MinDistanceToTarget();
}

// A long launch flies straight until accelerationDistance is used up and only then turns to the
// aim; a short launch aims from the first step.
engine::Vector3 SACLOSMissile::TargetDirection() {
    const engine::Vector3 forward = cachedTransform->forward();
    if (flightDistance < accelerationDistance && TargetIsFarEnough())
        return forward;
    return DirectionOr(TargetPosition() - cachedTransform->position(), forward);
}

void SACLOSMissile::SetTargetPosition() {
    if (!target) {
        engine::Debug::LogError(NO_TARGET);
        Explosion(SphereDetonationPosition(), false, nullptr);
        return;
    }
    initialTargetPosition = TargetPosition();
}

// Tells whether the planned step would end farther from the aim than the missile is now. With 3
// units left, a step of 8 straight ahead ends 5 beyond, and 5 > 3 shortens it; a step of 5 ends 2
// beyond and is left alone. A missile that no longer steers may fly past.
bool SACLOSMissile::CheckIfCanSlipThrough(float distance, float distanceAfter) {
    return distanceAfter > distance && targetIsAvailable && !IsMisguided();
}

float SACLOSMissile::StepSpeed() {
    // With a minimum of 20, a maximum of 60 and progress 0.5 this gives 40, plus the owner's
    // speed.
    return minSpeed + (maxSpeed - minSpeed) * flightProgress + OwnerSpeed();
}

// Returns whether the aim was too close, judged by the distance before the step. Update uses the
// result to count a strike even without a contact.
bool SACLOSMissile::Move() {
    const engine::Vector3 position = cachedTransform->position();
    const engine::Vector3 aim = TargetPosition();
    const float distance = engine::Vector3::Distance(position, aim);
    // The launch is announced on the first step, and the flag remembers that it was, so that
    // OnDestroy can withdraw it if the missile goes without exploding.
    if (beforeFirstStep) {
        beforeFirstStep = false;
        if (!IsMain()) {
            SendLaunched(victimId, true);
            isSendEventSaclosLaunched = true;
        }
    }
    flightProgress = Progress(flightDistance, distance);
    if (!isLockedTargetAvailability) {
        const VehicleController* aimed = target.get();
        targetIsAvailable = aimed != nullptr && aimed->IsAvailable();
        // Once the target is lost the missile never steers again.
        isLockedTargetAvailability = !targetIsAvailable;
    }
    engine::Vector3 step(0, 0, StepSpeed() * engine::Time::deltaTime());
    // Asked for once per step, because the RQ override does more than compute: it also advances
    // the fall of a misguided missile and may send a notice that the target left the cone.
    const engine::Quaternion turned = GetResultRotation(TargetDirection());
    const engine::Quaternion current = cachedTransform->rotation();
    if (CheckIfCanSlipThrough(distance, engine::Vector3::Distance(position + current * step, aim)))
        step = engine::Quaternion::Inverse(current) * (TargetDirection() * distance);
    cachedTransform->SetRotation(turned);
    cachedTransform->Translate(step);
    flightDistance += step.magnitude();
    return IsTooClose(distance);
}

// Turns the missile by no more than the rate allows in this frame. With rates of 30 to 90 and
// progress 0.5 the rate is 60, so a frame of 0.02 s turns it by at most 1.2. Without an available
// target the rate is 0 and the heading stays.
engine::Quaternion SACLOSMissile::TurnTowards(engine::Vector3 direction) const {
    const engine::Quaternion current = cachedTransform->rotation();
    if (direction.sqrMagnitude() == 0)
        return current;
    const float rate =
        targetIsAvailable ? rotationMinSpeed + (rotationMaxSpeed - rotationMinSpeed) * flightProgress : 0;
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    const engine::Quaternion turned =
        engine::Quaternion::RotateTowards(current, look, rate * engine::Time::deltaTime());
    if (TargetIsFarEnough())
        return turned;
    // A short launch at a live target snaps the heading onto it.
    return targetIsAvailable ? look : turned;
}

// The place where a derived missile changes its steering; here the wanted direction is followed as
// it comes.
engine::Quaternion SACLOSMissile::GetResultRotation(engine::Vector3 direction) {
    return TurnTowards(direction);
}

// Runs every frame, in a fixed order: scenery, then flares, then vehicles. A flare that loses its
// draw is therefore drawn again on the next frame while it is still in touch.
SACLOSMissile::HitObject SACLOSMissile::CheckHitting() {
    hit = engine::RaycastHit{};
    const std::vector<engine::Collider*> touched =
        GuidedItems::Contacts<IFlare>(SphereDetonationPosition(), HITTING_DISTANCE, hitMask);
    if (touched.empty())
        return HitObject::None;
    std::vector<IFlare*> flares;
    for (const engine::Collider* collider : touched) {
        IFlare* flare = collider->GetComponent<IFlare>();
        // One collider that is neither a flare nor part of a vehicle settles the matter. This
        // comes before the misguided test below, so a diverted missile still ends on scenery.
        if (flare == nullptr && VehicleOfCollider(*collider) == nullptr)
            return HitObject::Other;
        // A flare may be touched through several colliders; it is listed once.
        if (flare != nullptr && std::find(flares.begin(), flares.end(), flare) == flares.end())
            flares.push_back(flare);
    }
    if (IsMisguided())
        return HitObject::None;
    if (flares.size() == 1 && IsOwnedBy(*flares.front(), ownerId))
        return HitObject::None;
    // Only the strongest foreign flare takes part: 0.2 and 0.6 give a single draw with 0.6. A
    // value still at -1 means there was no foreign flare to consider.
    float best = -1;
    for (const IFlare* flare : flares)
        if (flare->InterceptionProbability() > best && !IsOwnedBy(*flare, ownerId))
            best = flare->InterceptionProbability();
    if (best != -1) {
        if (LogsFlareDraws())
            engine::Debug::LogError(core::Format("Missile: {0} / Flare: {1}", interceptionProbability, best));
        const float drawn = DrawHundredths();
        const float chance = best * interceptionProbability;
        if (LogsFlareDraws())
            engine::Debug::LogError(
                core::Format("interceptionProbability: {0} / randomValue: {1}", chance, drawn));
        // A flare of 0.9 against a missile of 0.5 has a chance of 0.45, so a draw of 0.30 diverts
        // the missile and 0.70 does not. The draw is at most 0.99, so a chance of 1 succeeds every
        // time.
        if (chance >= drawn) {
            if (LogsFlareDraws())
                engine::Debug::LogError("Rocket has intercepted!!!");
            SetIsMisguided(true);
            EventInfo_BIIII state(false, victimId, ownerId, static_cast<int>(shellType), id);
            Dispatcher::Send<EventId::ShellStateChanged>(state);
            return HitObject::Flare;
        }
    }
    return VehicleContact(touched);
}

// Touching a vehicle other than the aimed one does not count here; the RQ override is less strict.
SACLOSMissile::HitObject SACLOSMissile::VehicleContact(const std::vector<engine::Collider*>& touched) {
    return TouchesTarget(touched, target.get()) ? HitObject::Target : HitObject::None;
}

void SACLOSMissile::SendDamage() {
    SendTargetDamage(IsLocal(), target.get(), damage, ownerId, shellType);
}

void SACLOSMissile::Update() {
    if (isExploded)
        return;
    const bool tooClose = Move();
    hitObject = CheckHitting();
    // Closeness overrules whatever the contact check found, unless the missile is misguided; that
    // test keeps a diverted missile from striking its old target.
    if (tooClose && !IsMisguided())
        hitObject = HitObject::Target;
    if (hitObject == HitObject::Target) {
        OnTargetStruck();
        SendDamage();
    }
    // Running out of distance also explodes the missile, but as a miss: no victim is passed on and
    // no damage was sent.
    if (IsExplodableHitObject() || flightDistance > maxDistance) {
        const bool struck = hitObject == HitObject::Target;
        Explosion(SphereDetonationPosition(), struck, struck ? target.get() : nullptr);
        // Cleared because the end is announced right here; otherwise OnDestroy would announce it a
        // second time.
        isSendEventSaclosLaunched = false;
        SendLaunched(victimId, false);
    }
}

// Withdraws the launch notice for a missile destroyed in mid-flight, before the base cleans up.
void SACLOSMissile::OnDestroy() {
    if (isSendEventSaclosLaunched) {
        isSendEventSaclosLaunched = false;
        SendLaunched(victimId, false);
    }
    Shell::OnDestroy();
}

void SACLOSMissile::Fields(engine::FieldVisitor& f) {
    Shell::Fields(f);
    f("offsetSphereDetonation", offsetSphereDetonation);
    f("minSpeed", minSpeed);
    f("maxSpeed", maxSpeed);
    f("rotationMinSpeed", rotationMinSpeed);
    f("rotationMaxSpeed", rotationMaxSpeed);
    f("accelerationDistance", accelerationDistance);
    // Names the record from which SACLOSMissileRQ takes its flight values when it has no
    // consumable.
    f("shellNonConsumableName", shellNonConsumableName);
}

// SACLOSMissileRQ

void SACLOSMissileRQ::Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                               GunShellInfo::ShellType shellType) {
    missileDistortion = 0;
    SACLOSMissile::Activate(owner, damage, hitMask, victimId, shellType);
    const VehicleController* aimed = target.get();
    // The base launch may already have exploded a missile without a target, so such a missile must
    // not subscribe to anything.
    if (aimed == nullptr || !gameObject()->activeSelf())
        return;
    // Remembers the original victim, because VehicleContact may later put another vehicle into
    // target; StepSpeed still measures against this one.
    helicopterTarget = target;
    targetInAttackRange = true;
    targetIsAvailable = true;
    const engine::Vector3 direction = TargetDirection();
    // The missile starts out facing its target instead of turning towards it step by step.
    cachedTransform->SetRotation(engine::Quaternion::LookRotation(direction));
    // The attack cone starts at the shooter's known position, not at the missile, and its axis
    // runs from there to where the target was known to be at launch.
    initialPosition = CorrectPosition(owner);
    forwardInitialPosition = (CorrectPosition(*aimed) - initialPosition).normalized();
    const int outOfMap = engine::LayerMask::NameToLayer(OUT_OF_MAP);
    // Drops the mask built by the base and uses the caller's, widened by the out-of-map layer if
    // that layer exists: layer 12 adds bit 12. The shooter itself is passed over in
    // VehicleContact.
    this->hitMask = outOfMap >= 0 ? hitMask | (1 << (outOfMap % 32)) : hitMask;
    // A missile launched again while still subscribed would otherwise receive each notice twice.
    Unsubscribe();
    Dispatcher::Subscribe<EventId::ShellStateChanged, &SACLOSMissileRQ::OnShellStateChanged>(this,
                                                                                             EVENT_PRIORITY);
    // The shooter's copy sends this notice itself, so only the other copies listen for it.
    if (!IsLocal())
        Dispatcher::Subscribe<EventId::ShellExploded, &SACLOSMissileRQ::OnShellExploded>(this,
                                                                                         EVENT_PRIORITY);
    subscribed = true;
    timeToExplode = TIME_TO_EXPLODE;
    isExploding = false;
}

void SACLOSMissileRQ::Disactivate() {
    SACLOSMissile::Disactivate();
    // Done before the last notice goes out, so the missile does not react to its own message.
    Unsubscribe();
    EventInfo_BIIII state(false, victimId, ownerId, static_cast<int>(shellType), id);
    Dispatcher::Send<EventId::ShellStateChanged>(state);
}

// The flag makes repeated calls harmless, which matters because Activate, Disactivate and
// OnDestroy all come through here.
void SACLOSMissileRQ::Unsubscribe() {
    if (!subscribed)
        return;
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::ShellStateChanged, &SACLOSMissileRQ::OnShellStateChanged>(this);
    Dispatcher::Unsubscribe<EventId::ShellExploded, &SACLOSMissileRQ::OnShellExploded>(this);
}

// Takes the flight values from the consumable if the id leads to one, otherwise from the record
// named in the fields. If neither is found, the current values stay.
void SACLOSMissileRQ::InitByConsumableID(int consId) {
    const ConsumableInfo* consumable = consId > 0 ? ConsumableInfo::GetInfo(consId) : nullptr;
    if (consumable != nullptr) {
        // Damage is the shooter's parameter times the consumable's power, with the fraction cut
        // off: 150 by 1.25 is 187.5 and becomes 187. Without a shooter the earlier damage remains.
        if (const VehicleController* shooter = owner.get())
            damage = core::TruncateToInt32(
                static_cast<double>(shooter->GetParameterForCalc(consumable->powerParameter)) *
                consumable->powerValue);
        speed = consumable->flightSpeed;
        interceptionProbability = consumable->interceptionProbability;
        maxDistance = consumable->flightDistance;
        // At 90 degrees the cone is the whole half-space in front of the launch, since its cosine
        // is 0.
        attackAngle = 90;
    } else if (const NonConsumableInfo* record = NonConsumableNamed(shellNonConsumableName)) {
        speed = record->flightSpeed;
        interceptionProbability = record->interceptionProbability;
        maxDistance = record->flightDistance;
        attackAngle = record->duration;
    }
    Shell::InitByConsumableID(-1);
}

// The heading is stored only on the change to misguided, so setting it again does not restart the
// fall from a new direction.
void SACLOSMissileRQ::SetIsMisguided(bool value) {
    if (value && !isMisguided)
        fallingDirection = cachedTransform->forward();
    isMisguided = value;
}

engine::Vector3 SACLOSMissileRQ::TargetPosition() {
    if (const VehicleController* aimed = target.get())
        lastTargetPosition = aimed->transform()->position();
    return lastTargetPosition;
}

// There is no straight opening phase as in the base. A misguided missile follows its stored
// heading, bent downwards by the distortion gathered so far.
engine::Vector3 SACLOSMissileRQ::TargetDirection() {
    if (IsMisguided())
        return fallingDirection - engine::Vector3::up() * missileDistortion;
    return DirectionOr(TargetPosition() - cachedTransform->position(), cachedTransform->forward());
}

// A flare does not blow this missile up; it flies on and falls until it meets scenery or runs out
// of distance.
bool SACLOSMissileRQ::IsExplodableHitObject() const {
    return hitObject != HitObject::None && hitObject != HitObject::Flare;
}

// Decides whether the missile may still steer. Only the client that runs the shooter measures the
// cone; the other copies go by the flag that its notices set.
bool SACLOSMissileRQ::TargetInAttackRange() {
    const VehicleController* aimed = target.get();
    if (aimed == nullptr || !aimed->IsAvailable() || !targetInAttackRange)
        return false;
    const VehicleController* shooter = owner.get();
    if (shooter == nullptr || !shooter->IsMine())
        return targetInAttackRange;
    const engine::Vector3 at = CorrectPosition(*aimed);
    const bool ahead =
        engine::Vector3::Dot(cachedTransform->forward(), (at - cachedTransform->position()).normalized()) > 0;
    // With an attack angle of 60 the limit is 0.5: a target 45 degrees off the axis gives about
    // 0.71 and stays inside, one at 70 degrees gives about 0.34 and is lost.
    const bool inCone = engine::Vector3::Dot(forwardInitialPosition, (at - initialPosition).normalized()) >
                        std::cos(attackAngle * engine::Mathf::Deg2Rad);
    if (ahead && inCone)
        return true;
    EventInfo_BIIII state(false, victimId, ownerId, static_cast<int>(shellType), id);
    Dispatcher::Send<EventId::ShellStateChanged>(state, Dispatcher::EventTargetType::ToAll);
    // Lowering the flag makes later calls stop at the first test, so the notice is sent once and
    // the target is not regained by moving back into the cone.
    targetInAttackRange = false;
    return false;
}

engine::Quaternion SACLOSMissileRQ::GetResultRotation(engine::Vector3 direction) {
    if (IsMisguided()) {
        // The fall speeds up as it goes. From 0 the first frame adds exactly the frame time, 0.02
        // for 0.02 s; once the distortion equals the constant, the same frame adds twice that.
        missileDistortion += (missileDistortion + FALLING_MISSILE_DIRECTION_DISTORTION_VALUE) *
                             engine::Time::deltaTime() / FALLING_MISSILE_DIRECTION_DISTORTION_VALUE;
        return TurnTowards(fallingDirection - engine::Vector3::up() * missileDistortion);
    }
    if (TargetInAttackRange())
        return TurnTowards(direction);
    // Out of range the missile keeps its heading and flies straight on.
    return cachedTransform->rotation();
}

bool SACLOSMissileRQ::CheckIfCanSlipThrough(float distance, float distanceAfter) {
    // The cone is tested only after the base check passes. A missile that has lost its target
    // keeps its full step and may pass it.
    return SACLOSMissile::CheckIfCanSlipThrough(distance, distanceAfter) && TargetInAttackRange();
}

float SACLOSMissileRQ::StepSpeed() {
    float velocity = speed + OwnerSpeed();
    const engine::Vector3 position = cachedTransform->position();
    if (const VehicleController* hunted = helicopterTarget.get(); IsLocal() && hunted != nullptr) {
        // The shooter sees its target late: it closes in at the pace the other copies see.
        const float toKnown = engine::Vector3::Distance(position, CorrectPosition(*hunted));
        // Scales the speed by the ratio of the two distances: 90 to the averaged position and 100
        // to the known one give 0.9 of the speed. A known distance of 0 leaves the speed as it is.
        if (toKnown > 0)
            velocity *= engine::Vector3::Distance(position, AveragedCorrectPosition(*hunted)) / toKnown;
        return velocity;
    }
    // After the shooter has reported the strike, this copy must cover the rest in the time left.
    // With 50 units to go, an owner speed of 10 and 0.5 s remaining it needs (50 - 10) / 0.5 = 80.
    // The floor of 0.01 s keeps the divisor positive once the time has run out, and the speed
    // never drops below its normal value.
    if (isExploding) {
        timeToExplode -= engine::Time::deltaTime();
        velocity = std::max(speed, (engine::Vector3::Distance(position, TargetPosition()) - OwnerSpeed()) /
                                       std::max(0.01F, timeToExplode));
    }
    return velocity;
}

bool SACLOSMissileRQ::IsTooClose(float distance) const {
    const VehicleController* aimed = target.get();
    // With a minimum distance of 10 the strike counts from under 5 units, and only while the
    // target is available.
    return distance < MinDistanceToTarget() * 0.5F && aimed != nullptr && aimed->IsAvailable();
}

SACLOSMissile::HitObject SACLOSMissileRQ::VehicleContact(const std::vector<engine::Collider*>& touched) {
    for (const engine::Collider* collider : touched) {
        VehicleController* vehicle = VehicleOfCollider(*collider);
        if (vehicle != nullptr && vehicle != owner.get()) {
            // The vehicle actually touched becomes the target, so that damage and explosion go to
            // it and not to the one aimed at.
            target = vehicle;
            return HitObject::Target;
        }
    }
    return HitObject::None;
}

// Tells the other copies that the shooter's missile has struck, which sets off their final
// approach in OnShellExploded.
void SACLOSMissileRQ::OnTargetStruck() {
    if (!IsLocal())
        return;
    EventInfo_II exploded(static_cast<int>(shellType), id);
    Dispatcher::Send<EventId::ShellExploded>(exploded, Dispatcher::EventTargetType::ToAll);
}

// Accepts a notice sent by this client or by the actor that runs the shooter. If the shooter can
// no longer be found, notices from other actors are dropped with a warning.
bool SACLOSMissileRQ::FromShooter() const {
    const int sender = Dispatcher::Sender();
    if (Dispatcher::IsThisClient(sender))
        return true;
    const VehicleController* shooter = owner.get();
    if (shooter != nullptr && shooter->OwnerId() == sender)
        return true;
    engine::Debug::LogWarning(core::Format(
        "[SACLOSMissileRQ] Actor {0} does not run the shooter {1} of shell {2}: its notice is dropped",
        sender, ownerId, id));
    return false;
}

void SACLOSMissileRQ::OnShellStateChanged(EventInfo_BIIII& info) {
    const VehicleController* shooter = owner.get();
    // Skips notices about other shells, and any that arrive during the final approach, where they
    // could stop the steering. The shooter's own client measures the range itself and needs no
    // telling.
    if (isExploding || info.int4 != id || info.int2 != ownerId || (shooter != nullptr && shooter->IsMine()))
        return;
    if (FromShooter())
        targetInAttackRange = info.bool1;
}

void SACLOSMissileRQ::OnShellExploded(EventInfo_II& info) {
    if (info.int2 != id || info.int1 != static_cast<int>(shellType) || !FromShooter())
        return;
    // Steering is allowed again even if the target had been reported lost, because the shooter's
    // copy did reach it.
    targetInAttackRange = true;
    isExploding = true;
    if (const VehicleController* aimed = target.get())
        speed = std::max(
            speed, engine::Vector3::Distance(cachedTransform->position(), aimed->transform()->position()) -
                       OwnerSpeed());
}

void SACLOSMissileRQ::OnDestroy() {
    // The handlers are bound to this object, so they must be gone before it is.
    Unsubscribe();
    SACLOSMissile::OnDestroy();
}

void SACLOSMissileRQ::Fields(engine::FieldVisitor& f) {
    SACLOSMissile::Fields(f);
    // Replaced by InitByConsumableID whenever a consumable or a named record is found.
    f("attackAngle", attackAngle);
}

// SACLOSMissileSL

void SACLOSMissileSL::Activate(VehicleController& owner, int damage, int, int victimId,
                               GunShellInfo::ShellType shellType) {
    ownerId = owner.PlayerId();
    this->damage = damage;
    this->victimId = victimId;
    this->shellType = shellType;
    hitMask = owner.HitMask() & ~(1 << (owner.OwnLayer() % 32));
    target = victimId == -1 ? nullptr : VehicleOf(victimId);
    isLockedTargetAvailability = false;
    hitObject = SACLOSMissile::HitObject::None;
    flightProgress = 0;
    beforeFirstStep = true;
    initialPosition = cachedTransform->position();
    isExploded = false;
    // Shown before its aim is taken: without a target it explodes back into its pool and stays there.
    gameObject()->SetActive(true);
    SetTargetPosition();
    if (IsLocal() && !BotOwns()) {
        EventInfo_I shot(static_cast<int>(shellType));
        Dispatcher::Send<EventId::MyTankShots>(shot);
    }
}

// Aims relative to the target's shot point if it has one, otherwise relative to the vehicle
// itself, and keeps the last point when the target is gone.
engine::Vector3 SACLOSMissileSL::TargetPosition() {
    if (const VehicleController* aimed = target.get()) {
        const engine::Transform* point = aimed->ShotPoint();
        lastTargetPosition =
            (point != nullptr ? point : aimed->transform())->TransformPoint(aimPointLocalToTarget);
    }
    return lastTargetPosition;
}

engine::Vector3 SACLOSMissileSL::SphereDetonationPosition() const {
    return cachedTransform->position() + cachedTransform->forward() * offsetSphereDetonation;
}

void SACLOSMissileSL::SetTargetPosition() {
    if (!target) {
        engine::Debug::LogError(NO_TARGET);
        // Explodes where the missile stands, not at the detonation point ahead of it.
        Explosion(cachedTransform->position(), false, nullptr);
        return;
    }
    initialTargetPosition = TargetPosition();
}

// Does in one piece what SACLOSMissile spreads over overridable steps. Speed does not depend on
// progress here; progress only quickens the turning.
void SACLOSMissileSL::Move() {
    const engine::Vector3 position = cachedTransform->position();
    const engine::Vector3 forward = cachedTransform->forward();
    const engine::Vector3 aim = TargetPosition();
    const float distance = engine::Vector3::Distance(position, aim);
    if (beforeFirstStep) {
        beforeFirstStep = false;
        if (!IsMain()) {
            SendLaunched(victimId, true);
            isSendEventSaclosLaunched = true;
        }
    }
    flightProgress = Progress(flightDistance, distance);
    if (!isLockedTargetAvailability) {
        const VehicleController* aimed = target.get();
        targetIsAvailable = aimed != nullptr && aimed->IsAvailable();
        // Once the target has been unavailable for a single step it stays lost, and the turning
        // rate is 0 from then on.
        isLockedTargetAvailability = !targetIsAvailable;
    }
    const NonConsumableInfo* record = NonConsumableById(MISSILE_RECORD_ID);
    // The record's speed comes first, and the missile's own serves only when the record is not
    // found.
    const float velocity = OwnerSpeed() + (record != nullptr ? record->flightSpeed : speed);
    engine::Vector3 step(0, 0, velocity * engine::Time::deltaTime());
    const bool farLaunch =
        engine::Vector3::Distance(initialPosition, initialTargetPosition) > MIN_DISTANCE_TO_TARGET;
    const engine::Vector3 direction =
        farLaunch && flightDistance < accelerationDistance ? forward : DirectionOr(aim - position, forward);
    const float rate =
        targetIsAvailable ? rotationMinSpeed + (rotationMaxSpeed - rotationMinSpeed) * flightProgress : 0;
    const engine::Quaternion current = cachedTransform->rotation();
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    const engine::Quaternion turned =
        engine::Quaternion::RotateTowards(current, look, rate * engine::Time::deltaTime());
    // Shortens a step that would carry the missile past its aim, but only while the target is
    // available.
    if (targetIsAvailable && engine::Vector3::Distance(position + current * step, aim) > distance)
        step = engine::Quaternion::Inverse(current) * (direction * distance);
    // A short launch at an available target faces the aim at once; otherwise the limited turn
    // applies.
    cachedTransform->SetRotation(farLaunch || !targetIsAvailable ? turned : look);
    cachedTransform->Translate(step);
    flightDistance += step.magnitude();
}

SACLOSMissile::HitObject SACLOSMissileSL::CheckHitting() {
    using HitObject = SACLOSMissile::HitObject;
    hit = engine::RaycastHit{};
    const std::vector<engine::Collider*> touched =
        GuidedItems::Contacts<FlareSL>(SphereDetonationPosition(), HITTING_DISTANCE, hitMask);
    if (touched.empty())
        return HitObject::None;
    std::vector<FlareSL*> flares;
    bool vehicle = false;
    for (const engine::Collider* collider : touched) {
        FlareSL* flare = collider->GetComponent<FlareSL>();
        if (flare != nullptr && std::find(flares.begin(), flares.end(), flare) == flares.end())
            flares.push_back(flare);
        vehicle = vehicle || VehicleOfCollider(*collider) != nullptr;
    }
    // Scenery counts only when neither a flare nor a vehicle is touched along with it, whereas
    // SACLOSMissile stops at the first such collider.
    if (flares.empty() && !vehicle)
        return HitObject::Other;
    if (flares.size() == 1 && IsOwnedBy(*flares.front(), ownerId))
        return HitObject::None;
    float best = -1;
    for (const FlareSL* flare : flares)
        best = std::max(best, flare->InterceptionProbability());
    if (best != -1) {
        const NonConsumableInfo* record = NonConsumableById(MISSILE_RECORD_ID);
        const float missile = record != nullptr ? record->interceptionProbability : 0;
        // A successful flare is reported as a hit, and Update explodes the missile on it instead
        // of letting it fly on misguided.
        if (best * missile >= DrawHundredths())
            return HitObject::Flare;
    }
    return TouchesTarget(touched, target.get()) ? HitObject::Target : HitObject::None;
}

void SACLOSMissileSL::SendDamage() {
    SendTargetDamage(IsLocal(), target.get(), damage, ownerId, shellType);
}

void SACLOSMissileSL::Update() {
    if (isExploded)
        return;
    Move();
    hitObject = CheckHitting();
    const bool struck = hitObject == SACLOSMissile::HitObject::Target;
    if (struck)
        SendDamage();
    // Every kind of contact ends the flight, as does the distance limit; only a struck target is
    // handed to the explosion as the victim.
    if (hitObject != SACLOSMissile::HitObject::None || flightDistance > maxDistance) {
        Explosion(cachedTransform->position(), struck, struck ? target.get() : nullptr);
        isSendEventSaclosLaunched = false;
        SendLaunched(victimId, false);
    }
}

void SACLOSMissileSL::OnDestroy() {
    Shell::OnDestroy();
    // The flag is still raised only if the launch was announced and no explosion followed, so the
    // end is not announced twice.
    if (isSendEventSaclosLaunched) {
        isSendEventSaclosLaunched = false;
        SendLaunched(victimId, false);
    }
}

void SACLOSMissileSL::Fields(engine::FieldVisitor& f) {
    Shell::Fields(f);
    f("offsetSphereDetonation", offsetSphereDetonation);
    f("minSpeed", minSpeed);
    f("maxSpeed", maxSpeed);
    f("rotationMinSpeed", rotationMinSpeed);
    f("rotationMaxSpeed", rotationMaxSpeed);
    f("accelerationDistance", accelerationDistance);
}
