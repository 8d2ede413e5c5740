#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/EnumNames.h"

enum class WorldRegion : std::int32_t {
    Debug = -1,
    Europe = 0,
    Asia = 1,
};

constexpr auto EnumNameTable(WorldRegion) {
    using enum WorldRegion;
    return std::to_array<engine::EnumEntry<WorldRegion>>({
        {Debug, "Debug"},
        {Europe, "Europe"},
        {Asia, "Asia"},
    });
}

namespace Http {

// One game server of a title: where a region's players are served and their partition of the room service.
struct Server {
    WorldRegion region = WorldRegion::Debug;
    std::string protocol;
    std::string domain;
    std::string photonPostfix;

    Server(WorldRegion region, std::string protocol, std::string domain, std::string photonPostfix)
        : region(region),
          protocol(std::move(protocol)),
          domain(std::move(domain)),
          photonPostfix(std::move(photonPostfix)) {}

    std::string Url() const { return protocol + "://" + domain; }
};

}  // namespace Http
