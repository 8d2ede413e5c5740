/*
 * Drives the lock-on through Idle, Locking and Locked, one `StepLock` per frame. The base class
 * finds `target`; this class remembers it as `lockedTarget`, counts down while the two stay the
 * same, then holds a point on the vehicle and hands it to the kind's `TurnToLocked`. State changes
 * go through `SetLockingState`, which does the announcing, and `ResetAutoaim` is the common way
 * back to Idle.
 */
#include "game/battle/vehicles/aiming/LockOnAimingController.h"

#include <utility>

#include "engine/app/SystemInfo.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"

namespace {

constexpr int TANK_KILLED_PRIORITY = 3;

}  // namespace

LockOnAimingController::LockOnAimingController(VehicleController& owner, Setup setup)
    : AimingController(owner, std::move(setup)), isBot(owner.IsBot()) {
    if (owner.IsMain()) {
        Dispatcher::Subscribe<EventId::TankKilled, &LockOnAimingController::OnMyTankRespawned>(
            this, TANK_KILLED_PRIORITY);
        // Remembered so that the destructor leaves the bus without asking the owner again.
        subscribed = true;
    }
}

// The bus calls a plain object without asking whether it lives, so a replaced controller must leave it.
LockOnAimingController::~LockOnAimingController() {
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::TankKilled, &LockOnAimingController::OnMyTankRespawned>(this);
}

void LockOnAimingController::SetLockingState(LockingStates value) {
    if (value == lockingState)
        return;
    const LockingStates old = lockingState;
    // Stored before anything is sent, so a listener that asks for the state sees the new one.
    lockingState = value;
    if (value == LockingStates::Locked) {
        const VehicleController* locked = lockedTarget.get();
        // `lockedTarget` must be set before the state becomes Locked, or the announcement carries
        // id 0.
        const int lockedId = locked != nullptr ? locked->PlayerId() : 0;
        engine::Debug::Log(core::Format("Target {0} locked", lockedId));
        EventInfo_IB changed(lockedId, true);
        Dispatcher::Send<EventId::TargetLockChanged>(changed);
    }
    if (old == LockingStates::Locked) {
        engine::Debug::Log("Target lost");
        EventInfo_IB changed(0, false);
        Dispatcher::Send<EventId::TargetLockChanged>(changed);
    }
}

void LockOnAimingController::ResetAutoaim() {
    // The state goes first: listeners to the loss can still read `LockedTarget()` while the event
    // is sent.
    SetLockingState(LockingStates::Idle);
    lockedTarget.Reset();
}

void LockOnAimingController::OnMyTankRespawned(EventInfo_III& info) {
    // The event arrives for other players' vehicles too; those leave the lock alone.
    if (info.int1 != BattleRegistry::MyPlayerId())
        return;
    ResetAutoaim();
    if (const auto& hide = AimingHooks::Current().hideGunSight)
        hide();
}

bool LockOnAimingController::IsAutoAiming() {
    return engine::SystemInfo::deviceType() == engine::DeviceType::Handheld &&
           ProfileInfo::AutoAimingType() == AutoAimingType::DefaultAutoAiming;
}

void LockOnAimingController::StepLock() {
    if (!IsAutoAiming()) {
        // Switching the option off in the middle of a lock drops it on the next step.
        if (lockingState != LockingStates::Idle)
            ResetAutoaim();
        return;
    }
    switch (lockingState) {
        case LockingStates::Idle:
            if (target) {
                // The frame that takes the target uses up no time. With 0.5 s and frames of 0.125
                // s, the lock falls on the fourth frame after it.
                lockingElapsed = lockingTime;
                lockedTarget = target;
                SetLockingState(LockingStates::Locking);
            }
            break;
        case LockingStates::Locking:
            // The first test matters when both references are empty: they would compare equal and
            // the count would go on for no vehicle.
            if (lockedTarget && target.get() == lockedTarget.get()) {
                lockingElapsed -= engine::Time::deltaTime();
                if (lockingElapsed <= 0) {
                    // Kept in the target's own space, so the point moves and turns with the
                    // vehicle.
                    lockedTargetPosition = lockedTarget->transform()->InverseTransformPoint(targetPosition);
                    KeepLockedPoint(lockedTargetPosition);
                    SetLockingState(LockingStates::Locked);
                }
            } else {
                ResetAutoaim();
            }
            break;
        // `target` is no longer compared here, so a locked vehicle may leave the sight without
        // losing the lock.
        case LockingStates::Locked:
            if (!lockedTarget) {
                ResetAutoaim();
                break;
            }
            TurnToLocked(lockedTarget->transform()->TransformPoint(lockedTargetPosition));
            break;
    }
    // Checked after the switch, so it covers a target taken in this very frame as well as a locked
    // one.
    if (lockedTarget && !lockedTarget->IsAvailable())
        ResetAutoaim();
}
