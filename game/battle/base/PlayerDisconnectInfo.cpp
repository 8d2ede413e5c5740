/*
 * Packs a held place into three four-byte fields and unpacks it again; the bytes carry no field
 * names, so both functions must keep the same order.
 */
#include "game/battle/base/PlayerDisconnectInfo.h"

#include "game/core/bus/ByteStream.h"

namespace Disconnect {

std::vector<std::uint8_t> PlayerDisconnectInfo::Serialize(const PlayerDisconnectInfo& info) {
    std::vector<std::uint8_t> bytes(SIZE);
    core::ByteWriter w(bytes);
    w.WriteInt32BE(info.InnerId);
    w.WriteFloatBE(info.ReconnectTill);
    w.WriteInt32BE(info.TeamId);
    return bytes;
}

std::optional<PlayerDisconnectInfo> PlayerDisconnectInfo::Deserialize(std::span<const std::uint8_t> bytes) {
    // A longer input is refused as well, so trailing bytes are not silently dropped.
    if (bytes.size() != SIZE)
        return std::nullopt;
    core::ByteReader r(bytes);
    auto innerId = r.ReadInt32BE();
    auto till = r.ReadFloatBE();
    auto teamId = r.ReadInt32BE();
    if (!innerId || !till || !teamId)
        return std::nullopt;
    return PlayerDisconnectInfo(*innerId, *till, *teamId);
}

}  // namespace Disconnect
