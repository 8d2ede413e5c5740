#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/battle/base/PlayerDisconnectInfo.h"

class PlayerStat;

// What a vehicle's spawn and the matchmaking ask of the keeper of the battle's connection: whether this is
// the battle's first connect, the own statistics row, the values and the players' places kept over a
// reconnect, and a forced disconnect.
class BattleReconnect {
public:
    virtual bool FirstConnect() const = 0;
    virtual const std::optional<PlayerStat>& MyLastPlayerStat() const = 0;
    virtual bool GetStoredValue(const std::string& valueName, std::any& value) const = 0;
    virtual void StoreValue(const std::string& valueName, std::any value) = 0;
    virtual void ForcedDisconnect(std::function<void()> afterDisconnectCallback = {}) = 0;
    // The held place of a profile id; none when no place is held.
    virtual std::optional<Disconnect::PlayerDisconnectInfo> GetDisconnectInfoForPlayer(
        std::int32_t profileId) const = 0;

protected:
    ~BattleReconnect() = default;
};
