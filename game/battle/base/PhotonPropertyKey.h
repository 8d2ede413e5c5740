#pragma once

#include <string_view>

// The room's custom property keys.
namespace Halvo::Constants::PhotonPropertyKey {

inline constexpr std::string_view ROOM_LEVEL = "lv";
inline constexpr std::string_view MAP_ID = "mp";
inline constexpr std::string_view GAME_MODE = "gm";
inline constexpr std::string_view COUNTRY_INFO = "cntr";
inline constexpr std::string_view CREATION_TIME = "ct";
inline constexpr std::string_view NEXT_BONUS_REFRESH_TIME = "nbr";
inline constexpr std::string_view MAP_BONUS_COUNT = "bc";
inline constexpr std::string_view CURRENT_EFFECT_ID = "eid";
inline constexpr std::string_view LAST_MASTER_ID = "lm";
inline constexpr std::string_view PLATOON_ID = "pl";
inline constexpr std::string_view PLATOON_MEMBERS_COUNT = "plc";
inline constexpr std::string_view BOT_COUNT = "bcn";
inline constexpr std::string_view RESERVED_PLACES_ARRAY = "bs";
inline constexpr std::string_view RESERVED_PLACES_COUNT = "rp";
// A player's: its account (ProfileInfo::Account), which its profile id alone does not tell across servers.
inline constexpr std::string_view ACCOUNT = "acc";

}  // namespace Halvo::Constants::PhotonPropertyKey
