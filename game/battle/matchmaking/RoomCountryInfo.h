#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Matchmaking {

// One team's entry of the room's "cntr" list: the country the team is formed for and its member count.
struct RoomCountryInfo {
    static constexpr std::uint8_t TYPE_CODE = 82;
    static constexpr std::size_t SERIALIZED_SIZE = 10;
    static constexpr std::size_t MAX_NAME_BYTES = 2;

    // Empty while the team is shared, "**" for a team of regular countries, or a special country's code.
    std::string countryName;
    std::int32_t players = 0;

    RoomCountryInfo() = default;
    RoomCountryInfo(std::string countryName, std::int32_t players)
        : countryName(std::move(countryName)), players(players) {}
    RoomCountryInfo(const RoomCountryInfo& other, std::int32_t playerCountDelta)
        : countryName(other.countryName), players(other.players + playerCountDelta) {}

    bool IsShared() const { return countryName.empty(); }
    // A shared team takes any country; a formed one the players whose team it would be formed for.
    bool DoesForCountry(const std::string& countryCode) const;
    std::string ToString() const;

    // Players (big-endian), the name's byte count (little-endian), the name padded with zeros to two bytes.
    // None for a name of more than two UTF-8 bytes, which the form cannot hold.
    static std::optional<std::vector<std::uint8_t>> Serialize(const RoomCountryInfo& info);
    // None when the bytes are too few, the name's byte count is outside 0 to 2 or the name is not UTF-8.
    static std::optional<RoomCountryInfo> Deserialize(std::span<const std::uint8_t> bytes);

    friend bool operator==(const RoomCountryInfo&, const RoomCountryInfo&) = default;
};

}  // namespace Matchmaking
