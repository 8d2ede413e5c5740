#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/battle/base/CrewData.h"
#include "game/battle/base/DecorData.h"
#include "game/data/SocialPlatform.h"
#include "game/data/VehicleInfo.h"

// The battle record of one vehicle (a player's or a bot's): identity, appearance and the fighting values it
// starts with. The spawning client builds it; each client keeps its own copy read from the room.
class TankData {
public:
    static constexpr std::uint8_t TYPE_CODE = 84;
    // Fields 1 to 24 and the decoration count, with four empty strings.
    static constexpr std::size_t FIXED_SIZE = 100;

    std::int32_t playerId = 0;
    std::string playerName;
    std::int32_t playerLevel = 0;
    bool newbie = false;
    SocialPlatform socialPlatform = SocialPlatform::Undefined;
    std::string socialUID;
    std::string country;
    std::int32_t patternId = 0;
    std::int32_t decalId = 0;
    std::int32_t maxArmor = 0;
    std::int32_t armor = 0;
    std::int32_t attack = 0;
    std::int32_t rocketAttack = 0;
    float speed = 0;
    float rof = 0;
    float flareRof = 0;
    std::int32_t teamId = 0;
    bool hideMyFlag = false;
    std::int32_t profileId = 0;
    bool vip = false;
    std::string clanName;
    std::int32_t regeneration = 0;
    float takenDamageRatio = 0;
    std::int32_t shield = 0;
    std::int32_t initMaxArmor = 0;
    std::int32_t initAttack = 0;
    float initSpeed = 0;
    float initRof = 0;
    std::optional<DecorData> decorData;
    std::optional<CrewData> crewData;
    // Not in the room form: the owner's account (ProfileInfo::Account), from its player property; empty for
    // a bot or a peer that names none.
    std::string account;

    TankData() = default;
    // The fighting values come from the vehicle's real parameters; each of Armor, Damage, RocketDamage,
    // Speed, RoF and IRCMRoF must be there (std::out_of_range otherwise). Integers are truncated toward zero.
    TankData(std::string playerName, std::int32_t playerLevel, std::string country, bool newbie,
             SocialPlatform socialPlatform, std::string socialUID,
             const std::map<VehicleInfo::VehicleParameter, float>& hangarParameters, std::int32_t patternId,
             std::int32_t decalId, std::int32_t teamId, bool hideMyFlag, std::int32_t profileId, bool vip,
             std::string clanName, std::int32_t regeneration, std::int32_t shield, float takenDamageRatio);

    void SetInitData();
    void SetDecorData(std::optional<DecorData> value) { decorData = std::move(value); }

    std::string ToString() const;

    // The record's room form; the crew block is written only while crews are enabled.
    static std::vector<std::uint8_t> Serialize(const TankData& data, bool crewsEnabled);
    // None when a fixed field or a count runs past the end, or a string or decoration count is negative.
    // A string whose bytes run past the end is logged and read as empty, and reading goes on after its count.
    static std::optional<TankData> Deserialize(std::span<const std::uint8_t> bytes, bool crewsEnabled);
    // With crews enabled as the server options say, which every member of a room shares.
    static std::vector<std::uint8_t> Serialize(const TankData& data);
    static std::optional<TankData> Deserialize(std::span<const std::uint8_t> bytes);

    friend bool operator==(const TankData&, const TankData&) = default;
};
