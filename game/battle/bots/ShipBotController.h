#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/routine/Routine.h"
#include "game/battle/bots/BotBehaviourType.h"
#include "game/battle/bots/ShipBotAI.h"
#include "game/battle/vehicles/ship/ShipController.h"

// A bot ship: the title's ship with its player's input replaced by a ship brain. Every client holds a brain
// for it; the master's is started and drives the ship, the others replay the master's stream. A new master
// makes a brain of its own, and the one it replaces stops.
class ShipBotController final : public ShipController {
public:
    static constexpr float SMOOTH_TILT_CHANGE = 0.00001F;
    // Seconds after a hand-over during which the copy holds still before it follows the new owner.
    static constexpr float FREEZE_AFTER_HAND_OVER = 1;
    static constexpr float CONSUMABLE_COOL_DOWN_EXTRA = 5;

    // Its effects and spawn are a bot's (BotEffects, ShipBotSpawn).
    ShipBotController();

    float tiltAngleZ = 0;
    float tiltAngleX = 0;
    HV::Bots::BotBehaviourType botBehaviourType;
    // Consumable and super-weapon ids with their uses left in this life.
    std::map<std::int32_t, std::int32_t> consumablesDic;
    bool consumablesCooling = false;
    // Seconds during which the clone replay is skipped.
    float FreezMoveClone = 0;

    ShipBotAI* ShipBot() const { return shipBotAI.get(); }

    float TurretRotationSpeedQualifier() const override;
    bool FireButtonPressed() override;
    float TurretAxisControl() override;
    float XAxisControl() override;
    float YAxisControl() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // On the owner only a reloaded gun fires; a copy replays the owner's salvo.
    bool PrimaryFire() override;
    void OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) override;
    // The bot start on the master: a fresh brain, started with the common bot start, the template's mass
    // kept.
    void ReanimateBot() override;
    void OurVehicleTakeDamage(int attackerId) override;
    // Turns the main turret towards the brain's target.
    void TurretRotation() override;
    // A bot turns at its normal rate whatever the local camera does.
    float ZoomRotationSpeed() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void MotionAnimation() override;
    float CalcYAxisAcceleration() override;
    float CalcXAxisAcceleration() override;

    // After the ship's spawn: the brain (started on the master), the loadout of its personality and its
    // arrival.
    void JoinBattle();
    void TryToUseConsumable(int attackerId);
    using VehicleController::UseConsumable;
    void UseConsumable(BattleConsumable& consumable);
    // The consumable waiting for the guns to bear; -1 for none.
    int ConsumableAtack() const { return consumableAtack; }

private:
    // A brain for this ship with the spawn record's personality; none, with the reason logged, when it
    // cannot start.
    std::unique_ptr<ShipBotAI> MakeBrain();
    void ReplaceBrain(std::unique_ptr<ShipBotAI> brain);
    engine::Routine DelayedConsumableAttempt(int attackerId, float delay);
    engine::Routine CoolDown(float seconds);

    std::unique_ptr<ShipBotAI> shipBotAI;
    // This client runs the bot's brain: its spawn ended here on the master, or this client became master
    // since. Only such a copy misses a brain it should have; a copy gone while it spawned had none to miss.
    bool brainRunsHere = false;
    engine::Coroutine cooldownRoutine;
    int consumableAtack = -1;
};
