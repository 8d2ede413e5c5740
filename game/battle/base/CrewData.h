#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/battle/base/DecorData.h"
#include "game/data/fwd.h"

// A crew in battle: its id, level and installed decorations.
struct CrewData {
    std::int32_t id = 1;
    std::int32_t level = 1;
    std::optional<DecorData> decorations;

    CrewData() = default;
    CrewData(std::int32_t id, std::int32_t level, std::optional<DecorData> decorations)
        : id(id), level(level), decorations(std::move(decorations)) {}
    // The installed crew as the battle record carries it.
    explicit CrewData(const CrewUpgrades& upgrades);

    // Only while crews are enabled: appends big-endian id and level (1 and 1 for no crew), then the crew's
    // decorations.
    static void Serialize(const std::optional<CrewData>& record, std::vector<std::uint8_t>& buffer,
                          bool crewsEnabled);
    // Only while crews are enabled and more than 11 bytes remain: reads id, level and decorations into
    // `record` (a new one when none); otherwise leaves it. False for a negative decoration count.
    static bool Deserialize(std::optional<CrewData>& record, core::ByteReader& reader, bool crewsEnabled);

    friend bool operator==(const CrewData&, const CrewData&) = default;
};
