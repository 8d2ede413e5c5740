/*
 * Turns a help call into a JSON payload and back, and gives it a hash and a readable text. The
 * payload constructor takes its fields through Read, which tolerates absent and mistyped values,
 * and ToPayload writes them under the same keys. SenderArea and the OnExpired handlers stay out of
 * the payload, since they belong to the receiving side.
 */
#include "game/chat/HelpCall.h"

#include <functional>
#include <utility>

#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"

namespace HV::HelpCall {

namespace {

// Checks the JSON type before converting, so a malformed payload gives the fallback instead of an
// exception. T picks the check at compile time: for int32_t both "40" and 40.5 give the fallback,
// while double also takes whole numbers, so 1700 reads as 1700.0.
template <class T>
T Read(const core::JsonNode& payload, const char* key, T fallback = T{}) {
    if (!payload.is_object())
        return fallback;
    auto found = payload.find(key);
    if (found == payload.end())
        return fallback;
    if constexpr (std::is_same_v<T, std::string>)
        return found->is_string() ? found->get<std::string>() : fallback;
    else if constexpr (std::is_same_v<T, bool>)
        return found->is_boolean() ? found->get<bool>() : fallback;
    else if constexpr (std::is_same_v<T, double>)
        return found->is_number() ? found->get<double>() : fallback;
    else
        return found->is_number_integer() ? found->get<T>() : fallback;
}

}  // namespace

// A payload that is no object gives a call with default fields, among them an ExpirationTime of 0.
HelpCall::HelpCall(const core::JsonNode& payload)
    : VehicleGroup(Read<int32_t>(payload, "vehicleGroup")),
      RoomName(Read<std::string>(payload, "roomName")),
      MapId(Read<int32_t>(payload, "mapId")),
      VehicleId(Read<int32_t>(payload, "vehicleId")),
      ExpirationTime(Read<double>(payload, "expirationTime")),
      PlayerId(Read<int32_t>(payload, "playerId")),
      PlayerNickName(Read<std::string>(payload, "playerNickName")),
      GameMode(Read<int32_t>(payload, "gameMode")),
      TeamId(Read<int32_t>(payload, "teamId")),
      SocialPlatform(Read<int32_t>(payload, "socialPlatform")),
      SocialUid(Read<std::string>(payload, "socialUid")),
      IsVip(Read<bool>(payload, "isVip")),
      Score(Read<int32_t>(payload, "score")) {}

// The int32_t parameters do not follow the order of the members (mapId stands before vehicleGroup
// here), and the compiler accepts swapped ones, so a new caller has to go by this list.
HelpCall::HelpCall(std::string roomName, int32_t mapId, int32_t vehicleGroup, int32_t vehicleId,
                   double expirationTime, int32_t playerId, std::string playerNickName, int32_t gameMode,
                   int32_t teamId, int32_t socialPlatform, std::string socialUid, bool isVip, int32_t score)
    : VehicleGroup(vehicleGroup),
      RoomName(std::move(roomName)),
      MapId(mapId),
      VehicleId(vehicleId),
      ExpirationTime(expirationTime),
      PlayerId(playerId),
      PlayerNickName(std::move(playerNickName)),
      GameMode(gameMode),
      TeamId(teamId),
      SocialPlatform(socialPlatform),
      SocialUid(std::move(socialUid)),
      IsVip(isVip),
      Score(score) {}

// Uses the same two fields as operator==, so equal calls hash alike even when their expiration
// times differ. The sum wraps at 32 bits: a string hash of 0xFFFFFFFF with player 2 gives 1.
std::size_t HelpCall::Hash() const {
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(std::hash<std::string>{}(RoomName)) +
                                      static_cast<std::uint32_t>(PlayerId));
}

core::JsonNode HelpCall::ToPayload() const {
    return core::JsonNode{{"HelpCall", ""},
                          {"roomName", RoomName},
                          {"mapId", MapId},
                          {"vehicleGroup", VehicleGroup},
                          {"vehicleId", VehicleId},
                          {"expirationTime", ExpirationTime},
                          {"gameMode", GameMode},
                          {"playerId", PlayerId},
                          {"playerNickName", PlayerNickName},
                          {"teamId", TeamId},
                          {"socialPlatform", SocialPlatform},
                          {"socialUid", SocialUid},
                          {"isVip", IsVip},
                          {"score", Score}};
}

std::string HelpCall::ToString() const {
    return core::Format("VehicleGroup={0}, RoomName={1}, MapId={2}, VehicleId={3}", VehicleGroup, RoomName,
                        MapId, VehicleId) +
           core::Format("ExpirationTime={0}, PlayerId={1}, Player Nickname={2}", ExpirationTime, PlayerId,
                        PlayerNickName);
}

}  // namespace HV::HelpCall
