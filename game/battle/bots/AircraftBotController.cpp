/*
 * Puts a warplane brain in the place of a player's controls. Update holds everything back until
 * the aircraft's spawn has ended, then joins the battle in that same frame and steps the brain
 * from then on. The input overrides only pass on what the current brain answers, so replacing the
 * brain changes who flies without touching the controller. The brain is owned here and may be
 * absent, and for that reason each use of its answers tests it first.
 */
#include "game/battle/bots/AircraftBotController.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/DummyFlightBotAIs.h"
#include "game/battle/bots/FlightBotParts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(AircraftBotController, "AircraftBotController");

namespace {

// A gap between wanted and current speed below this counts as none when accelerationDirection is
// chosen.
constexpr float NEAR_ZERO = 0.000001F;

}  // namespace

AircraftBotController::AircraftBotController() {
    UsePart(std::make_unique<BotEffects>(*this));
}

void AircraftBotController::JoinBattle() {
    if (IsMine())
        ReanimateBot();
    else
        FlightBotParts::ReplaceBrain(
            *this, aircraftBotAI,
            FlightBotParts::Initialised<AircraftBotAI>(std::make_unique<DummyAircraftBotAi>(*this)));
    // JoinBattle may run again to swap the brain, but a second subscription would deliver each hit
    // twice.
    if (hearsDamage)
        return;
    hearsDamage = true;
    Dispatcher::Subscribe<EventId::TankTakesDamage, &AircraftBotController::OnBotTakesDamage>(
        this, TankBotParts::DAMAGE_PRIORITY);
}

void AircraftBotController::ReanimateBot() {
    FlightBotParts::ReplaceBrain(*this, aircraftBotAI,
                                 FlightBotParts::Initialised(std::make_unique<AircraftBotAI>(*this)));
    StartCoroutine(CheckOutOfMap());
    VehicleController::ReanimateBot();
    // The dispatcher gets a plain pointer; ownership stays with aircraftBotAI.
    BotDispatcher::RegisterBotAI(aircraftBotAI.get());
}

void AircraftBotController::OnDestroy() {
    FlightBotParts::DropBrain(*this, aircraftBotAI);
    // The bus holds a pointer to this controller, so the subscription must end before the object
    // does.
    if (hearsDamage)
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &AircraftBotController::OnBotTakesDamage>(this);
    hearsDamage = false;
    AircraftController::OnDestroy();
}

void AircraftBotController::Update() {
    // The aircraft's whole spawn first: its aim distance and cone are set at its end.
    if (!joined) {
        if (!FlightBotParts::SpawnEnded(*this))
            return;
        joined = true;
        JoinBattle();
    }
    if (PhotonView() == nullptr || !aircraftBotAI)
        return;
    if (IsMine()) {
        // The brain steps first, so the throttle read next belongs to this frame.
        aircraftBotAI->MyBotUpdate();
        SetMyAircraftSpeed(aircraftBotAI->ThrottleLevelInputLevelInputAxis());
    } else {
        aircraftBotAI->OthersBotUpdate();
        SetOthersAircraftSpeed();
    }
}

void AircraftBotController::SetMyAircraftSpeed(float throttle) {
    // With minSpeed 20, a top speed of 60 and throttle 0.5 the wanted speed is 40. From 30, with
    // acceleration 10 and a frame of 0.02 s, currentSpeed becomes 30.2 and the direction is 1. A
    // throttle of 1.5 counts as 1.
    requiredSpeed = engine::Mathf::Lerp(minSpeed, MaxSpeed(), std::clamp(throttle, 0.0F, 1.0F));
    const float change = requiredSpeed - currentSpeed;
    accelerationDirection = std::fabs(change) < NEAR_ZERO ? 0.0F : (change < 0 ? -1.0F : 1.0F);
    currentSpeed =
        engine::Mathf::MoveTowards(currentSpeed, requiredSpeed, acceleration * engine::Time::deltaTime());
}

void AircraftBotController::SetOthersAircraftSpeed() {
    FlightBotParts::FollowReceivedSpeed(*this);
}

engine::Routine AircraftBotController::CheckOutOfMap() {
    while (true) {
        co_yield engine::WaitForSeconds(checkOutOfMapDelay);
        // The aircraft may have gone during the wait, so this test comes before its position is
        // looked at.
        if (IsDestroyed() || gameObject() == nullptr)
            co_return;
        // A check started before the master role left this client must not turn the copy.
        if (FlightBotParts::FliesOutOfMap(*this) && IsMine() && !IsFireLesson())
            StartCoroutine(RotateToMapCenter());
    }
}

bool AircraftBotController::FireButtonPressed() {
    return aircraftBotAI && aircraftBotAI->FireButtonPressed();
}

float AircraftBotController::XAxisControl() {
    return aircraftBotAI ? aircraftBotAI->XAxisControl() : 0.0F;
}

float AircraftBotController::YAxisControl() {
    return aircraftBotAI ? aircraftBotAI->YAxisControl() : 0.0F;
}

// BotAI::CheckIfFireNeed asks this of its vehicle before it starts or keeps up a burst.
bool AircraftBotController::IsRequirePrimaryFire() {
    return FireButtonPressed();
}

float AircraftBotController::ThrottleLevelInputAxis() {
    return aircraftBotAI ? aircraftBotAI->ThrottleLevelInputLevelInputAxis() : 0.0F;
}

void AircraftBotController::OnBotTakesDamage(EventInfo_U& info) {
    // The brain is looked up at each event, so a replacement hears damage without subscribing
    // anew.
    TankBotParts::HearDamage(*this, aircraftBotAI.get(), info);
}
