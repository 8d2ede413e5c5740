#pragma once

#include <cstdint>
#include <string>

namespace HV::HelpCall {

// Another player's call for help into a battle.
struct HelpCall {
    // The team the caller asks players to join.
    int TeamId = 0;
    std::string RoomName{};
    int32_t MapId = 0;
    int32_t VehicleGroup = 0;
    int32_t VehicleId = 0;
    // Unix seconds.
    int64_t ExpirationTime = 0;
    int32_t PlayerId = 0;
    std::string NickName{};
    int32_t GameMode = 0;
    // Empty for a player without a social account.
    std::string SocialPlatform{};
    std::string SocialUserId{};
    bool IsVip = false;
    int32_t Score = 0;
};

}  // namespace HV::HelpCall
