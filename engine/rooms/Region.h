#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

namespace engine::rooms {

// The regions a room service can run in; each name is the region's code on the wire.
enum class RegionCode : std::uint8_t { Eu, Us, Usw, Asia, Jp, Au, Sa, Kr, In, Ru };

constexpr auto EnumNameTable(RegionCode) {
    using enum RegionCode;
    return std::to_array<engine::EnumEntry<RegionCode>>({
        {Eu, "eu"},
        {Us, "us"},
        {Usw, "usw"},
        {Asia, "asia"},
        {Jp, "jp"},
        {Au, "au"},
        {Sa, "sa"},
        {Kr, "kr"},
        {In, "in"},
        {Ru, "ru"},
    });
}

// The connection protocols the service speaks; the transport here carries datagrams only.
enum class ConnectionProtocol : std::uint8_t { Udp };

constexpr auto EnumNameTable(ConnectionProtocol) {
    return std::to_array<engine::EnumEntry<ConnectionProtocol>>({{ConnectionProtocol::Udp, "Udp"}});
}

struct Region {
    RegionCode Code = RegionCode::Eu;
    // Round trip in milliseconds: as the server states it in its region list, then as last measured.
    int Ping = 0;
};

}  // namespace engine::rooms
