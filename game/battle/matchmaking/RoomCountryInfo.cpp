/*
 * Matches a player's country against a team's entry and converts the entry to and from its fixed
 * ten-byte form. Serialize and Deserialize must keep the same field order and mixed byte orders,
 * because peers read what the other writes. Both report bad input as an empty optional.
 */
#include "game/battle/matchmaking/RoomCountryInfo.h"

#include "game/battle/matchmaking/MatchMaker.h"

#include "game/core/bus/ByteStream.h"
#include "game/core/text/StringFormat.h"

namespace Matchmaking {

bool RoomCountryInfo::DoesForCountry(const std::string& countryCode) const {
    return IsShared() || countryName == MatchMaker::GetCorrectCountryForTeam(countryCode);
}

std::string RoomCountryInfo::ToString() const {
    return core::Format("RoomCountryInfo (country='{0}', players={1})", countryName, players);
}

std::optional<std::vector<std::uint8_t>> RoomCountryInfo::Serialize(const RoomCountryInfo& info) {
    if (info.countryName.size() > MAX_NAME_BYTES)
        return std::nullopt;
    // The zero fill supplies the padding: 4 bytes of players, 4 of length and 2 of name, so "x"
    // leaves the last byte 0.
    std::vector<std::uint8_t> bytes(SERIALIZED_SIZE, 0);
    core::ByteWriter writer(bytes);
    writer.WriteInt32BE(info.players);
    writer.WriteInt32LE(static_cast<std::int32_t>(info.countryName.size()));
    writer.WriteUtf8(info.countryName);
    return bytes;
}

std::optional<RoomCountryInfo> RoomCountryInfo::Deserialize(std::span<const std::uint8_t> bytes) {
    core::ByteReader reader(bytes);
    const std::optional<std::int32_t> players = reader.ReadInt32BE();
    const std::optional<std::int32_t> length = reader.ReadInt32LE();
    // The length comes from a peer, so its range is checked before it is used to read the name.
    if (!players || !length || *length < 0 || *length > static_cast<std::int32_t>(MAX_NAME_BYTES))
        return std::nullopt;
    std::optional<std::string> name = reader.ReadUtf8(*length);
    // Malformed UTF-8 reads as replacement characters, a name that could not be written back.
    if (!name || name->size() > MAX_NAME_BYTES)
        return std::nullopt;
    return RoomCountryInfo(std::move(*name), *players);
}

}  // namespace Matchmaking
