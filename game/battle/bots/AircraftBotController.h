#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "game/battle/bots/AircraftBotAI.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/core/bus/fwd.h"

// A bot warplane: the aircraft with its player's input replaced by a warplane brain. The master's copy flies
// with the full brain, its speed set by the brain's throttle, and turns back towards the map's centre when it
// leaves the playable box; every other copy holds a dummy brain, replays the master's state and follows its
// speed. A new master makes a full brain of its own.
class AircraftBotController final : public AircraftController {
public:
    static constexpr float STABILIZATION_INPUT_THRESHOLD = 0.2F;
    // A bot's missile lock fills three times slower than a player's.
    static constexpr float MISSILE_AIMING_DURATION_MULTIPLIER = 3.0F;

    // Its effects are a bot's (BotEffects).
    AircraftBotController();

    AircraftBotAI* AircraftBot() const { return aircraftBotAI.get(); }

    bool FireButtonPressed() override;
    float XAxisControl() override;
    float YAxisControl() override;
    bool IsRequirePrimaryFire() override;
    float ThrottleLevelInputAxis() override;
    float StabilizationInputThreshold() const override { return STABILIZATION_INPUT_THRESHOLD; }
    float MissileAimingDuration() const override {
        return AircraftController::MissileAimingDuration() * MISSILE_AIMING_DURATION_MULTIPLIER;
    }
    // Replaces the aircraft's frame step: the brain and the speed on the owner, the replay elsewhere.
    void Update() override;
    void OnDestroy() override;
    // The bot start on the owner: a fresh full brain, its out-of-map check, started and registered.
    void ReanimateBot() override;
    // On the owner, every checkOutOfMapDelay seconds: a bot outside the playable box flying away from the
    // centre turns back, except in the tutorial's fire lesson. No warning, notice or forced respawn.
    engine::Routine CheckOutOfMap() override;

    // The owner's speed step towards the speed the throttle (0..1) asks.
    void SetMyAircraftSpeed(float throttle);
    void SetOthersAircraftSpeed();

    // After the aircraft's spawn: the full brain on the owner, the dummy elsewhere.
    void JoinBattle();
    // The brain of the bot's owner hears of the damage this bot took.
    void OnBotTakesDamage(EventInfo_U& info);

private:
    std::unique_ptr<AircraftBotAI> aircraftBotAI;
    bool joined = false;
    bool hearsDamage = false;
};
