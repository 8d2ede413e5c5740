/*
 * Runs a bot car on top of the player car's own physics and frame update. Spawned scales mass and
 * handling, joins the brain and subscribes to damage events; Update eases the steering axes
 * towards the brain's wishes, lets the base car move, and then asks the brain for new decisions.
 * Collisions with tall obstacles put the brain into a timed reverse. OnDestroy undoes the brain
 * and the subscription before the base class cleans up.
 */
#include "game/battle/bots/TankBotControllerGH.h"

#include <utility>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/TankBotAIGH.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/battle/vehicles/ground/WheelGH.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(TankBotControllerGH, "TankBotControllerGH");

TankBotControllerGH::TankBotControllerGH() {
    UsePart(std::make_unique<BotEffects>(*this));
}

void TankBotControllerGH::Spawned() {
    // Sets the baseline, so the first Update does not take the initial owner for a change.
    m_lastIsMine = IsMine();
    if (engine::Rigidbody* body = CachedRigidbody())
        body->SetMass(body->mass() * MASS_FACTOR);
    engineTorque *= TUNING_FACTOR;
    rotationSpeedQualifier *= TUNING_FACTOR;
    stabilitySpeed *= TUNING_FACTOR;
    TankBotParts::JoinWithBrain(*this, tankBotAI);
    // A second run of Spawned stops here, which keeps one subscription per bot and one reaction
    // per hit.
    if (hearsDamage)
        return;
    hearsDamage = true;
    Dispatcher::Subscribe<EventId::TankTakesDamage, &TankBotControllerGH::OnBotTakesDamage>(
        this, TankBotParts::DAMAGE_PRIORITY);
}

void TankBotControllerGH::ReanimateBot() {
    auto brain = std::make_unique<TankBotAIGH>(*this);
    TankBotParts::ReplaceBrain(*this, tankBotAI,
                               brain->Init(TankBotParts::Personality(*this)) ? std::move(brain) : nullptr);
    // The bot start weighs a bot down for the tank titles' pushing; a car on springs would sit on its axles.
    engine::Rigidbody* body = CachedRigidbody();
    // Read before the base call and written back after it, so the mass that Spawned scaled
    // survives. The 0 for a missing body is never applied.
    const float mass = body != nullptr ? body->mass() : 0;
    VehicleController::ReanimateBot();
    if (body != nullptr)
        body->SetMass(mass);
    BotDispatcher::RegisterBotAI(tankBotAI.get());
}

void TankBotControllerGH::OnDestroy() {
    TankBotParts::DropBrain(*this, tankBotAI);
    // A bot destroyed before it spawned has not subscribed, and the flag tells the two cases
    // apart.
    if (hearsDamage)
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &TankBotControllerGH::OnBotTakesDamage>(this);
    hearsDamage = false;
    TankControllerGH::OnDestroy();
}

void TankBotControllerGH::Update() {
    if (!IsInitialized())
        return;
    if (tankBotAI) {
        const float frameTime = engine::Time::deltaTime();
        // The axis moves by at most rate times frame time and does not overshoot: at a rate of 2
        // per second, a frame of 0.02 seconds allows a step of 0.04. This runs before the base
        // update, so the car sees the values of this frame.
        xAxisControl =
            engine::Mathf::MoveTowards(xAxisControl, tankBotAI->XAxisControl(), X_AXIS_RATE * frameTime);
        yAxisControl =
            engine::Mathf::MoveTowards(yAxisControl, tankBotAI->YAxisControl(), Y_AXIS_RATE * frameTime);
    }
    // The car's own frame update also reloads the guns, runs the timed effects and moves a copy after the
    // owner's state, for the bot as for a player's car; the brain adds only its decisions.
    TankControllerGH::Update();
    if (PhotonView() == nullptr || !IsAvailable())
        return;
    // The brain decides after the car has moved, so a new wish for the axes is picked up in the
    // next frame.
    if (IsMine() && tankBotAI)
        tankBotAI->MyBotUpdate();
    // An unavailable car returns above, so a change of owner in that time is noticed once the car
    // is available again.
    if (IsMine() != m_lastIsMine) {
        m_lastIsMine = IsMine();
        OwnershipChanged();
    }
}

void TankBotControllerGH::OwnershipChanged() {
    for (const AxleInfo& axle : axleInfos)
        for (const engine::Ref<WheelGH>& wheel : {axle.leftWheel, axle.rightWheel})
            if (WheelGH* own = wheel.get())
                own->OnNowImMaster();
}

bool TankBotControllerGH::FireButtonPressed() {
    return tankBotAI && tankBotAI->FireButtonPressed();
}

float TankBotControllerGH::TurretAxisControl() {
    return tankBotAI ? tankBotAI->TurretAxisControl() : 0.0F;
}

void TankBotControllerGH::TurretRotation() {
    if (tankBotAI)
        TankBotParts::TurnTurret(*this, *tankBotAI, nullptr);
}

bool TankBotControllerGH::PrimaryFire() {
    auto weapon = weapons.find(primaryShellInfo.type);
    // The end test has to come first: a shell type without a weapon gives no entry to ask for
    // readiness.
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    weapon->second.RegisterShot();
    DoPrimaryFireAsync();
    return true;
}

void TankBotControllerGH::DoPrimaryFireAsync() {
    // A copy passes false whatever it aims at; only the owner with its target aimed passes true.
    FireShell(TargetAimed() && IsMine());
}

void TankBotControllerGH::OnCollisionEnter(const engine::Collision& collision) {
    // Comes before the filters, so contacts with vehicles are heard too.
    PlayCollisionSound(collision);
    if (collision.gameObject == nullptr ||
        MiscTools::CheckIfLayerInMask(BattleRegistry::CommonVehicleMask(), collision.gameObject->layer()))
        return;
    auto* brain = dynamic_cast<TankBotAIGH*>(tankBotAI.get());
    // Contacts during a reverse are ignored, so a second bump does not start another timer that
    // would end a later reverse early.
    if (brain == nullptr || brain->Path.corners().empty() || brain->isReverseMoved)
        return;
    // The height that matters is the obstacle's top above the car's origin: a top at 5 and a car
    // at 2 give 3. Without a collider the object's own position serves as the top.
    const float top = collision.collider != nullptr ? collision.collider->bounds().max().y
                                                    : collision.gameObject->transform()->position().y;
    // ReverseApply is reached only for an obstacle that is tall enough, and the timer starts only
    // if it returns true.
    if (top - transform()->position().y > OBSTACLE_HEIGHT && brain->ReverseApply(collision))
        StartCoroutine(CancelReverseMovedLater());
}

engine::Routine TankBotControllerGH::CancelReverseMovedLater() {
    co_yield engine::WaitForSeconds(REVERSE_SECONDS);
    CancelReverseMoved();
}

void TankBotControllerGH::CancelReverseMoved() {
    // The brain is fetched anew, as it may have been dropped or replaced during the wait.
    if (auto* brain = dynamic_cast<TankBotAIGH*>(tankBotAI.get()))
        brain->isReverseMoved = false;
}

void TankBotControllerGH::OnBotTakesDamage(EventInfo_U& info) {
    TankBotParts::HearDamage(*this, tankBotAI.get(), info);
}
