#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Disconnect {

// A place the master holds in the room for a player whose link dropped: the player's profile id, the
// room-service time until which it is held and the player's team. Room custom type 68, 12 bytes big-endian.
struct PlayerDisconnectInfo {
    static constexpr std::uint8_t TYPE_CODE = 68;
    static constexpr std::size_t SIZE = 12;

    std::int32_t InnerId = 0;
    float ReconnectTill = 0;
    std::int32_t TeamId = 0;

    PlayerDisconnectInfo() = default;
    PlayerDisconnectInfo(std::int32_t innerId, float reconnectTill, std::int32_t teamId)
        : InnerId(innerId), ReconnectTill(reconnectTill), TeamId(teamId) {}

    static std::vector<std::uint8_t> Serialize(const PlayerDisconnectInfo& info);
    // None unless the bytes are exactly the record's size.
    static std::optional<PlayerDisconnectInfo> Deserialize(std::span<const std::uint8_t> bytes);

    friend bool operator==(const PlayerDisconnectInfo&, const PlayerDisconnectInfo&) = default;
};

}  // namespace Disconnect
