#pragma once

#include <cstdint>

#include "engine/rooms/Value.h"

class VehicleController;

// What the vehicles and the statistics ask of the battle above them: its clock and its end, the players'
// properties, the score and the gold rush. The battle controller answers while it holds the battle's registry
// open.
class BattleHost {
public:
    virtual std::int32_t TimeRemaining() const = 0;
    virtual float TimeInBattlePhoton() const = 0;
    // The battle has ended on this client.
    virtual bool Finished() const = 0;
    virtual void ProlongGameForFree(float addTime) = 0;
    virtual void EndBattleForInactivity() = 0;
    virtual void OnPlayerPropertiesChanged(int playerId, const engine::rooms::StringTable& properties) = 0;
    virtual void ScoreInto(VehicleController& vehicle, std::int32_t amount) = 0;
    virtual std::int32_t GoldRushStake() const = 0;
    // The game server answered the battle's start.
    virtual bool BattleOptionsReceived() const = 0;
    virtual void PermitGoldRushAward() = 0;

protected:
    ~BattleHost() = default;
};
