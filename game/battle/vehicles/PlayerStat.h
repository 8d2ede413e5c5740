#pragma once

#include <cstdint>
#include <string>

// One row of battle statistics per player of the room, human or bot. The battle controller's player table
// and the vehicle share the row; score, kills and deaths mirror the room properties "sc", "kl" and "dt".
class PlayerStat {
public:
    std::int32_t playerId = 0;
    std::int32_t teamId = 0;
    std::string playerName;
    std::string clanName;
    std::int32_t playerLevel = 0;
    std::int32_t deaths = 0;
    std::int32_t kills = 0;
    std::int32_t score = 0;
    float inactivityTime = 0;
    bool vip = false;
    std::int32_t profileId = 0;
    // The record's account, which tells players of two servers apart where the profile id does not.
    std::string account;
    bool isBot = false;
    bool hideMyFlag = false;
    std::string countryCode;

    PlayerStat() = default;
    PlayerStat(std::int32_t playerId, std::int32_t teamId, std::int32_t playerLevel, std::string playerName,
               std::string countryCode, bool vip, std::int32_t profileId, std::string clanName, bool isBot);

    // Whether the row's flag stays hidden for this client; a vehicle still in the battle renews the cached
    // choice from its record.
    bool IsHidingFlag();
    // The vehicle's record country while it is in the battle, the cached one after.
    const std::string& CountryCode();
};
