#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "game/battle/bots/AircraftBotAI.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/core/bus/fwd.h"

// A bot space ship: the ship with its player's input replaced by a space-ship brain. The master's copy flies
// with the full brain, its speed set by the brain's throttle, and heads for the map's centre when it leaves
// the playable box; every other copy holds a dummy brain, replays the master's state and follows its speed. A
// new master makes a full brain of its own.
class SpaceshipBotController final : public SpaceshipController {
public:
    // Its effects are a bot's (BotEffects).
    SpaceshipBotController();

    SpaceshipBotAI* SpaceshipBot() const { return spaceshipBotAI.get(); }

    bool FireButtonPressed() override;
    float XAxisControl() override;
    float YAxisControl() override;
    float ThrottleLevelInputAxis() override;
    // Replaces the ship's frame step while the ship is in play: the brain and the speed on the owner, the
    // replay elsewhere, and the engine jets while the speed changes. A copy replays also out of play.
    void Update() override;
    void OnDestroy() override;
    // The bot start on the owner: a fresh full brain, its out-of-map check, started and registered.
    void ReanimateBot() override;
    // On the owner, every checkOutOfMapDelay seconds: a bot outside the playable box flying away from the
    // centre is sent to the centre. No warning, notice or forced respawn.
    engine::Routine CheckOutOfMap() override;

    // After the ship's spawn: the full brain on the owner, the dummy elsewhere.
    void JoinBattle();
    // The brain of the bot's owner hears of the damage this bot took.
    void OnBotTakesDamage(EventInfo_U& info);

private:
    std::unique_ptr<SpaceshipBotAI> spaceshipBotAI;
    bool joined = false;
    bool hearsDamage = false;
};
