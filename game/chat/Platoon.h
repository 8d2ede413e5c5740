#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/json/JsonFwd.h"
#include "game/core/json/fwd.h"
#include "game/data/ProfileInfo.h"
#include "game/social/Player.h"

namespace HV::Platoons::Models {

// A team battle a player set up on one map for a while, as the server lists it; missing keys read as 0.
class Platoon {
public:
    Platoon() = default;
    explicit Platoon(const JsonPrefs& dictionary);

    // A platoon whose map name names a map; none, with an error line, otherwise.
    static std::optional<Platoon> Create(const JsonPrefs& dictionary);
    static std::optional<Platoon> Create(const core::JsonNode& dictionary);

    // Also the room property "pl" of the platoon's room.
    int ID = 0;
    // The level group of the platoon's room.
    int RoomLevel = 0;
    // The name of a MapId value.
    std::string MapName;
    std::int64_t CreateTime = 0;
    std::int64_t ExpirationTime = 0;
    // The creator; default values when the record named none.
    HV::Models::Player Player;

    std::string ToString() const;
    core::JsonNode ToJson() const;

    // The creation time does not count.
    friend bool operator==(const Platoon& a, const Platoon& b) {
        return a.ID == b.ID && a.RoomLevel == b.RoomLevel && a.MapName == b.MapName &&
               a.ExpirationTime == b.ExpirationTime && a.Player.Id() == b.Player.Id();
    }
};

struct PlatoonHash {
    std::size_t operator()(const Platoon& platoon) const;
};

// The options' "Platoons" section.
class PlatoonSettings {
public:
    static bool Enabled();
    static std::int64_t LifeTime();
    static int RoomLevel();
    // The price of creating a platoon.
    static const std::optional<ProfileInfo::Price>& Price();

    // A missing section reads as an empty one; a missing or non-object "price" keeps the last price.
    static void Load(const core::JsonNode* section);
};

}  // namespace HV::Platoons::Models
