#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "game/battle/bots/TankBotAI.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"

class EventInfo_U;

// The wheeled title's bot: its armoured car with the player's input replaced by the wheeled brain, whose
// axes it eases in as a driver would. The master's copy drives with the full brain and is made heavier,
// stronger and steadier than a player's car; every other copy replays the master's state with a dummy
// brain, its wheel colliders off. A bump on something taller than a kerb while following a path starts
// a detour, given up after a few seconds at the latest.
class TankBotControllerGH final : public TankControllerGH {
public:
    // The most the eased axes move a second.
    static constexpr float X_AXIS_RATE = 0.5F;
    static constexpr float Y_AXIS_RATE = 1;
    static constexpr float MASS_FACTOR = 2.5F;
    static constexpr float TUNING_FACTOR = 1.5F;
    // How far the top of what the car bumped must stand above its position to be worth a detour.
    static constexpr float OBSTACLE_HEIGHT = 0.2F;
    static constexpr float REVERSE_SECONDS = 5;

    // Its effects are a bot's (BotEffects).
    TankBotControllerGH();

    TankBotAI* TankBot() const { return tankBotAI.get(); }
    // The eased axes.
    float xAxisControl = 0;
    float yAxisControl = 0;

    bool FireButtonPressed() override;
    float XAxisControl() override { return xAxisControl; }
    float YAxisControl() override { return yAxisControl; }
    float TurretAxisControl() override;
    // A bot turns as fast zoomed or not: the camera is the master's player's.
    float ZoomRotationSpeed() override { return RotationSpeed(); }
    void Update() override;
    void OnDestroy() override;
    bool PrimaryFire() override;
    // The bot start on the owner: a fresh wheeled brain, started and registered, the car keeping its mass.
    void ReanimateBot() override;
    // Towards the brain's target, without an arc.
    void TurretRotation() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // The wheel colliders follow who owns the car.
    void OwnershipChanged();
    void CancelReverseMoved();
    // The brain of the bot's owner hears of the damage this bot took.
    void OnBotTakesDamage(EventInfo_U& info);

protected:
    // The owner's shell aims at an aimed target.
    void DoPrimaryFireAsync() override;
    // The bot's tuning, the full brain on the owner and the dummy elsewhere.
    void Spawned() override;

private:
    engine::Routine CancelReverseMovedLater();

    std::unique_ptr<TankBotAI> tankBotAI;
    bool m_lastIsMine = false;
    bool hearsDamage = false;
};
