/*
 * Flies an aircraft's missile from its owner's shot point toward a locked target, which flares can
 * draw it away from. OnInstantiate launches it and, if there is a target, announces the launch
 * under that player's id. Each flying frame Update calls Move, then CheckHitting, and explodes on
 * a contact or beyond a distance limit. Move also sets flightProgress, which TurnRate reads, so
 * progress must be computed before the turn. The launch notice is closed when Update sees the
 * explosion, or in OnDestroy if it is still open.
 */
#include "game/battle/vehicles/weapons/ATGWMissileSL.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/FlareSL.h"
#include "game/battle/vehicles/weapons/GuidedItems.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(ATGWMissileSL, "ATGWMissileSL");

namespace {

constexpr int DRAW_VALUES = 100;
constexpr float DRAW_STEP = 0.01F;

}  // namespace

void ATGWMissileSL::OnInstantiate(double timestamp) {
    if (!BeginLaunch(timestamp))
        return;
    // Without its owner there is no shot point to leave from nor mask to strike with.
    if (!owner) {
        Explode();
        return;
    }
    if (!ArmLaunch())
        return;
    engine::Transform* self = transform();
    EffectPoolDispatcher::GetFromPool(shotEffect.get(), self->position(), self->rotation(),
                                      shotPoint.get() != nullptr, shotPoint.get());
    AudioDispatcher::PlayRandomClipAtPosition(shotSounds, self->position());
    AnnounceShot();
    if (const VehicleController* aimed = target.get()) {
        // The id is kept because the target may be gone by the time the closing notice has to name
        // it.
        targetPlayerId = aimed->PlayerId();
        EventInfo_IB launched(targetPlayerId, true);
        Dispatcher::Send<EventId::SACLOSLaunched>(launched);
        isSendEventSaclosLaunched = true;
    }
}

void ATGWMissileSL::SetPosition() {
    engine::Transform* point = owner ? owner->GetShotPoint(*this) : nullptr;
    if (point != nullptr)
        PlaceAt(point, engine::Vector3::zero(), engine::Quaternion::identity());
}

engine::Vector3 ATGWMissileSL::TargetPosition() {
    // While the target exists each call refreshes the remembered point, so after its loss the
    // missile still has the last aim point to work with. A target without a shot point is aimed at
    // through its own transform.
    if (const VehicleController* aimed = target.get()) {
        const engine::Transform* point = aimed->ShotPoint();
        lastTargetPosition =
            (point != nullptr ? point : aimed->transform())->TransformPoint(aimPointLocalToTarget);
    }
    return lastTargetPosition;
}

engine::Vector3 ATGWMissileSL::SphereDetonationPosition() const {
    return cachedTransform->position() + cachedTransform->forward() * offsetSphereDetonation;
}

float ATGWMissileSL::TurnRate() const {
    // Linear in the progress: with the default limits 0 and 200, a progress of 0.25 gives 50.
    return rotationMinSpeed + (rotationMaxSpeed - rotationMinSpeed) * flightProgress;
}

float ATGWMissileSL::Speed() const {
    const float flight = consumableInfo != nullptr ? consumableInfo->flightSpeed : 0;
    // The owner's speed is read anew on each call, so the missile's pace follows it. Its absolute
    // value is taken, so an owner moving backwards adds speed too; a lost owner adds nothing.
    return flight + (owner ? std::abs(owner->CurrentSpeed()) : 0);
}

// The step onto the aim point keeps a live target from being overshot.
void ATGWMissileSL::Move() {
    const engine::Vector3 position = cachedTransform->position();
    const engine::Vector3 forward = cachedTransform->forward();
    const engine::Vector3 aim = TargetPosition();
    const engine::Vector3 toAim = aim - position;
    const float distance = toAim.magnitude();
    engine::Vector3 direction = distance > 0 ? toAim / distance : forward;
    // The ratio of distance flown to distance left: 50 m flown with 200 m left gives 0.25, and 100
    // with 100 already gives 1. The turn rate thus peaks about half way. At distance 0 the
    // division is avoided.
    flightProgress = distance > 0 ? std::clamp(flightDistance / distance, 0.0F, 1.0F) : 1.0F;
    // Measured between the launch positions, not the current ones, so closing in on the target
    // doesn't turn a far launch into a near one.
    const bool farLaunch =
        engine::Vector3::Distance(initialPosition, initialTargetPosition) > MIN_DISTANCE_TO_TARGET;
    const VehicleController* aimed = target.get();
    const bool targetAlive = aimed != nullptr && aimed->IsAvailable();
    // A far launch runs straight for its first accelerationDistance before it steers.
    if (farLaunch && flightDistance < accelerationDistance)
        direction = forward;
    engine::Vector3 step = engine::Vector3::forward() * (Speed() * engine::Time::deltaTime());
    const engine::Quaternion current = cachedTransform->rotation();
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    // A near launch at a live target faces it at once. Otherwise the turn is limited, and without
    // a live target the rate is 0, so the missile keeps its heading.
    const engine::Quaternion turned =
        farLaunch || !targetAlive
            ? engine::Quaternion::RotateTowards(current, look,
                                                (targetAlive ? TurnRate() : 0) * engine::Time::deltaTime())
            : look;
    // If the step would end farther from the aim than it began, it is cut to the distance left.
    // With 1 m to go, a 3 m step would end 2 m past, so it becomes 1 m.
    if (targetAlive && engine::Vector3::Distance(position + current * step, aim) > distance)
        step = engine::Quaternion::Inverse(current) * (direction * distance);
    cachedTransform->SetRotation(turned);
    cachedTransform->Translate(step);
    flightDistance += step.magnitude();
    // With a catalogue range of 400 the flight ends past 1200. Without catalogue data this limit
    // is skipped and the one in Update remains.
    if (consumableInfo != nullptr && flightDistance > RANGE_FACTOR * consumableInfo->flightDistance)
        Explode();
}

ATGWMissileSL::HitObject ATGWMissileSL::CheckHitting() {
    victim = nullptr;
    const engine::Vector3 center = SphereDetonationPosition();
    const std::vector<engine::Collider*> touched =
        GuidedItems::Contacts<FlareSL>(center, HITTING_DISTANCE, hitMask);
    if (touched.empty())
        return HitObject::None;
    std::vector<FlareSL*> flares;
    bool vehicle = false;
    for (const engine::Collider* collider : touched) {
        FlareSL* flare = collider->GetComponent<FlareSL>();
        // Several colliders can belong to one flare; listing it once keeps the count of flares
        // below true.
        if (flare != nullptr && std::find(flares.begin(), flares.end(), flare) == flares.end())
            flares.push_back(flare);
        vehicle = vehicle || collider->GetComponentInParent<VehicleController>() != nullptr;
    }
    if (flares.empty() && !vehicle)
        return HitObject::Other;
    // A single flare dropped by the missile's own owner doesn't stop it. This exit comes before
    // both the draw and the choice of a victim.
    if (flares.size() == 1 && flares.front()->Owner() != nullptr &&
        flares.front()->Owner()->PlayerId() == ownerId)
        return HitObject::None;
    // One draw is made per check, however many flares are touched, using the most effective of
    // them. With 0.8 for the flare and 0.5 for the missile the product is 0.4, so a draw of 37, or
    // 0.37, diverts it. A failed draw goes on to the vehicles.
    if (!flares.empty()) {
        float best = -1;
        for (const FlareSL* flare : flares)
            best = std::max(best, flare->InterceptionProbability());
        const float missile = consumableInfo != nullptr ? consumableInfo->interceptionProbability : 0;
        const float drawn = static_cast<float>(MiscTools::random->Next(0, DRAW_VALUES)) * DRAW_STEP;
        if (best * missile >= drawn)
            return HitObject::Flare;
    }
    const VehicleController* aimed = target.get();
    victim = GuidedItems::ChooseVictim(GuidedItems::VehiclesOf(touched, ownerId, false), aimed,
                                       cachedTransform->position());
    // Reached with a flare that failed to divert the missile and no vehicle to strike, or with the
    // owner's own aircraft; the flight goes on.
    if (!victim)
        return HitObject::None;
    return victim.get() == aimed ? HitObject::Target : HitObject::Flight;
}

// Another aircraft met on the way is a victim of the hit test alone: the missile explodes on it harmlessly.
void ATGWMissileSL::Update() {
    if (!FliesThisFrame())
        return;
    Move();
    // Move may have ended the flight by range. The contact check is skipped then, so an expired
    // missile deals no damage.
    if (isExploded) {
        EndLaunchedNotice();
        return;
    }
    hitObject = CheckHitting();
    // Target means that the victim is the aimed vehicle, so reading target here gives the one
    // struck.
    if (hitObject == HitObject::Target)
        if (VehicleController* struck = target.get())
            SendDamage(*struck);
    if (hitObject != HitObject::None || flightDistance > OUT_OF_MAP_DISTANCE) {
        Explode();
        EndLaunchedNotice();
    }
}

void ATGWMissileSL::EndLaunchedNotice() {
    // Clearing the flag keeps OnDestroy from sending the closing notice a second time.
    isSendEventSaclosLaunched = false;
    EventInfo_IB ended(targetPlayerId, false);
    Dispatcher::Send<EventId::SACLOSLaunched>(ended);
}

void ATGWMissileSL::PlayExplosionEffects() {
    engine::Transform* self = transform();
    EffectPoolDispatcher::GetFromPool(defaultExplosionEffect.get(), self->position(), self->rotation());
    AudioDispatcher::PlayRandomClipAtPosition(explosionSounds, self->position());
}

void ATGWMissileSL::OnDestroy() {
    // A missile removed in mid-flight hasn't closed its notice in Update; without this, listeners
    // would go on treating it as launched.
    if (isSendEventSaclosLaunched)
        EndLaunchedNotice();
    GuidedItem<SuperWeapon>::OnDestroy();
}

void ATGWMissileSL::Fields(engine::FieldVisitor& f) {
    f("defaultExplosionEffect", defaultExplosionEffect);
    f("shotEffect", shotEffect);
    f("shotSounds", shotSounds);
    f("explosionSounds", explosionSounds);
    f("offsetSphereDetonation", offsetSphereDetonation);
    f("rotationMinSpeed", rotationMinSpeed);
    f("rotationMaxSpeed", rotationMaxSpeed);
    f("accelerationDistance", accelerationDistance);
}
