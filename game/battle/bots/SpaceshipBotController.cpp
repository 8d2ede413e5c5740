/*
 * Lets a brain object pilot a space ship: the input overrides read their fire button, axes and
 * throttle from the brain instead of a player. Update waits for the spawn to end and then runs
 * JoinBattle, which installs the brain and subscribes to damage. After that a frame steps the
 * brain first and sets the ship's speed second. The brain pointer can be empty, so its readers
 * test it, and OnDestroy undoes the brain and the subscription before the base class cleans up.
 */
#include "game/battle/bots/SpaceshipBotController.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/DummyFlightBotAIs.h"
#include "game/battle/bots/FlightBotParts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(SpaceshipBotController, "SpaceshipBotController");

SpaceshipBotController::SpaceshipBotController() {
    UsePart(std::make_unique<BotEffects>(*this));
}

void SpaceshipBotController::JoinBattle() {
    if (IsMine())
        ReanimateBot();
    else
        FlightBotParts::ReplaceBrain(
            *this, spaceshipBotAI,
            FlightBotParts::Initialised<SpaceshipBotAI>(std::make_unique<DummySpaceshipBotAI>(*this)));
    // A repeated call may replace the brain, but the subscription must stay single.
    if (hearsDamage)
        return;
    hearsDamage = true;
    Dispatcher::Subscribe<EventId::TankTakesDamage, &SpaceshipBotController::OnBotTakesDamage>(
        this, TankBotParts::DAMAGE_PRIORITY);
}

void SpaceshipBotController::ReanimateBot() {
    FlightBotParts::ReplaceBrain(*this, spaceshipBotAI,
                                 FlightBotParts::Initialised(std::make_unique<SpaceshipBotAI>(*this)));
    StartCoroutine(CheckOutOfMap());
    VehicleController::ReanimateBot();
    // Registration takes a raw pointer to the brain, so it has to follow the replacement above.
    BotDispatcher::RegisterBotAI(spaceshipBotAI.get());
}

void SpaceshipBotController::OnDestroy() {
    FlightBotParts::DropBrain(*this, spaceshipBotAI);
    if (hearsDamage)
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &SpaceshipBotController::OnBotTakesDamage>(this);
    hearsDamage = false;
    SpaceshipController::OnDestroy();
}

void SpaceshipBotController::Update() {
    // The ship's whole spawn first: its effect groups are gathered at its end.
    if (!joined) {
        if (!FlightBotParts::SpawnEnded(*this))
            return;
        joined = true;
        JoinBattle();
    }
    // This test also covers the unchecked uses of the brain further down.
    if (PhotonView() == nullptr || !spaceshipBotAI)
        return;
    // A copy learns only from the replay that the ship is in play again.
    if (!IsMine())
        spaceshipBotAI->OthersBotUpdate();
    // Tested after the replay, so that a ship the replay brings back moves in this same frame.
    if (!IsAvailable())
        return;
    if (IsMine()) {
        spaceshipBotAI->MyBotUpdate();
        SetMyShipSpeed(spaceshipBotAI->ThrottleLevelInputLevelInputAxis());
    } else {
        SetOthersShipsSpeed();
    }
    // The absolute value makes braking draw the jets as well as speeding up.
    if (std::fabs(accelerationDirection) >= NEGLIGIBLE)
        DrawEngineJets();
}

engine::Routine SpaceshipBotController::CheckOutOfMap() {
    while (true) {
        co_yield engine::WaitForSeconds(checkOutOfMapDelay);
        if (IsDestroyed() || gameObject() == nullptr)
            co_return;
        // A check started before the master role left this client must not steer the copy.
        const BattleHost* battle = BattleRegistry::Host();
        // Ownership and brain can change during the wait, so both are tested afresh after it.
        if (FlightBotParts::FliesOutOfMap(*this) && IsMine() && spaceshipBotAI && battle != nullptr)
            spaceshipBotAI->positionToMove = battle->MapCenterPos();
    }
}

bool SpaceshipBotController::FireButtonPressed() {
    // Without a brain the button counts as released, and the axes below rest at zero.
    return spaceshipBotAI && spaceshipBotAI->FireButtonPressed();
}

float SpaceshipBotController::XAxisControl() {
    return spaceshipBotAI ? spaceshipBotAI->XAxisControl() : 0.0F;
}

float SpaceshipBotController::YAxisControl() {
    return spaceshipBotAI ? spaceshipBotAI->YAxisControl() : 0.0F;
}

float SpaceshipBotController::ThrottleLevelInputAxis() {
    return spaceshipBotAI ? spaceshipBotAI->ThrottleLevelInputLevelInputAxis() : 0.0F;
}

void SpaceshipBotController::OnBotTakesDamage(EventInfo_U& info) {
    TankBotParts::HearDamage(*this, spaceshipBotAI.get(), info);
}
