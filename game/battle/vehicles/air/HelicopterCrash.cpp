/*
 * Carries a helicopter from the start of its fall to the contact that destroys it. On the owner's
 * client SetIsCrashing announces the crash on the bus, and OnVehicleCrashing answers by freeing
 * the body, starting the Crashing coroutine and sending HelicopterKilled. The first contact during
 * the fall then sends TankKilled through CrashContact. The owner relies on the isCrashing flag,
 * while other clients' copies work the state out from armour.
 */
#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"

bool HelicopterController::IsCrashing() const {
    if (IsMine())
        return isCrashing;
    return IsAvailable() &&
           static_cast<float>(Armor()) <= MORTAL_ARMOR_RATIO * static_cast<float>(MaxArmor());
}

void HelicopterController::SetIsCrashing(bool value) {
    // The event goes out on the change from false to true, so a repeated true starts no second
    // fall. The flag must be set before sending, because OnVehicleCrashing reads it to choose
    // gravity.
    const bool began = value && !isCrashing;
    isCrashing = value;
    if (engine::Rigidbody* body = CachedRigidbody())
        body->SetUseGravity(value);
    if (began && IsMine()) {
        EventInfo_I crashing(PlayerId());
        Dispatcher::Send<EventId::VehicleCrashing>(crashing, Dispatcher::EventTargetType::ToAll);
    }
}

void HelicopterController::OnVehicleCrashing(EventInfo_I& info) {
    if (!IsMine() || !data || info.int1 != PlayerId())
        return;
    // Only this client, the helicopter's owner, starts its own fall.
    const int sender = Dispatcher::Sender();
    if (!FromThisClient(sender) && sender != OwnerId()) {
        engine::Debug::LogWarning(
            core::Format("The crash of vehicle {0} told by actor {1}, not its owner {2}, is ignored.",
                         PlayerId(), sender, OwnerId()));
        return;
    }
    if (engine::Rigidbody* body = CachedRigidbody()) {
        // The fall needs a body that forces can move and turn, so a rotation freeze left by a
        // flying contact is lifted here.
        body->SetIsKinematic(false);
        body->SetUseGravity(isCrashing);
        body->SetFreezeRotation(false);
    }
    lastPositionAlive = transform()->position();
    // A coroutine still running would add its push and spin to the new one's.
    if (crashingRoutine)
        StopCoroutine(crashingRoutine);
    crashingRoutine = StartCoroutine(Crashing());
    EventInfo_B noThreat(false);
    Dispatcher::Send<EventId::MissileThreat>(noThreat);
    EventInfo_IIV killed(PlayerId(), lastAttackerId, lastPositionAlive);
    Dispatcher::Send<EventId::HelicopterKilled>(killed, Dispatcher::EventTargetType::ToAll);
}

engine::Routine HelicopterController::Crashing() {
    float strength = 0;
    while (!IsExploded()) {
        const float frameTime = engine::Time::deltaTime();
        // Strength ramps from 0 to 1 in 1 / CRASH_SMOOTHING_RATIO seconds, so push and spin build
        // up gradually; a ratio of 0.5 would take 2 seconds.
        strength = std::min(1.0F, strength + frameTime * CRASH_SMOOTHING_RATIO);
        if (engine::Rigidbody* body = CachedRigidbody())
            body->AddForce(engine::Vector3::down() * (FALL_FORCE * frameTime * strength),
                           engine::ForceMode::VelocityChange);
        engine::Transform* own = transform();
        own->Rotate(engine::Vector3(0, frameTime * CRASHING_Y_ROTATION_QUALIFIER * strength, 0));
        const float side = XAxisAcceleration() < 0 ? -1.0F : 1.0F;
        own->Rotate(engine::Vector3(side * frameTime * CRASHING_Z_ROTATION_QUALIFIER * strength, 0, 0));
        co_yield nullptr;
    }
}

void HelicopterController::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (!IsMine())
        return;
    if (IsCrashing()) {
        CrashContact();
    } else if (engine::Rigidbody* body = CachedRigidbody()) {
        body->SetFreezeRotation(true);
    }
}

// A helicopter already touching something when its crash begins gets no new enter event, so
// lasting contacts count too.
void HelicopterController::OnCollisionStay(const engine::Collision& /*collision*/) {
    if (IsMine() && IsCrashing())
        CrashContact();
}

void HelicopterController::OnCollisionExit(const engine::Collision& /*collision*/) {
    if (!IsMine() || IsCrashing())
        return;
    if (engine::Rigidbody* body = CachedRigidbody())
        body->SetFreezeRotation(false);
}

void HelicopterController::CrashContact() {
    // The wreck's later contacts tell of no second death.
    if (!data || !IsAvailable())
        return;
    EventInfo_III killed(PlayerId(), lastAttackerId, 0);
    Dispatcher::Send<EventId::TankKilled>(killed, Dispatcher::EventTargetType::ToAll);
}
