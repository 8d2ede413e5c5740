#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/EnumNames.h"
#include "game/core/json/fwd.h"
#include "game/data/League.h"

namespace HV::Models {

// A clan as the game server sends it.
class Clan {
public:
    // The player's rank in the clan.
    enum class Rank : int32_t { None = 0, Commander = 1, Fighter = 2 };

    int32_t id = 0;
    std::string name;
    std::string slogan;
    std::string image;
    int32_t place = 0;
    int32_t score = 0;
    int32_t membersCount = 0;
    League league = League::None;
    League lastLeague = League::None;
    Rank playerRank = Rank::None;

    // "id", "name", "slogan", "place", "score", "membersCount", "image", "league", "lastLeague" and "rank"
    // (a rank name in any letter case or its number; None otherwise).
    static Clan Create(const JsonPrefs& prefs);

    // The player's rank does not count, in equality and in the hash.
    friend bool operator==(const Clan& a, const Clan& b);
    size_t GetHashCode() const;
};

constexpr auto EnumNameTable(Clan::Rank) {
    using enum Clan::Rank;
    return std::to_array<engine::EnumEntry<Clan::Rank>>(
        {{None, "None"}, {Commander, "Commander"}, {Fighter, "Fighter"}});
}

}  // namespace HV::Models
